// The context menus of pages and blocks, built from the "menu" descriptions
// of their templates. The two readers differ in three points: a block's
// check items start checked by "select" and a page's by "check"; a block's
// separators keep their ids and a page's have none; a block takes its icons
// from its page's resource manager.
#include <tinyxml.h>

#include "BlockWnd.h"
#include "MenuDescription.h"
#include "Page.h"
#include "TemplateKeywords.h"

int CPage::_CreateMenu(void* pMenuElement) {
    if (!pMenuElement) return FALSE;
    m_pMenuXmlElement = pMenuElement;
    if (!RenewContextMenu(m_pContextMenuWnd, this)) return FALSE;
    _CreateSubMenuItem(pMenuElement, nullptr);
    return TRUE;
}

int CPage::_CreateSubMenuItem(void* pElement, CMenuItemData* pParentItem) {
    if (!pElement || !HasMenuWindow(m_pContextMenuWnd)) return FALSE;
    const MenuReadingRules rules{"check", false, GetResourceManager()};
    AddMenuDescriptionItems(static_cast<TiXmlElement*>(pElement), pParentItem, m_pContextMenuWnd,
                            rules);
    return TRUE;
}

// The items come from the block's own description; pMenuElement gives only
// the "showpagemenu" attribute (the window's creation passes the same one).
int CBlockWnd::_CreateMenu(void* pMenuElement) {
    if (!pMenuElement) return FALSE;
    m_bShowPageMenu = AttributeIsKeyword(static_cast<TiXmlElement*>(pMenuElement), "showpagemenu", "true");
    if (!RenewContextMenu(m_pContextMenuWnd, this)) return FALSE;
    if (m_pPage && m_bShowPageMenu) _CreateSubMenuItem(m_pPage->GetMenuXmlElement(), nullptr);
    _CreateSubMenuItem(m_pMenuXmlElement, nullptr);
    return TRUE;
}

int CBlockWnd::_CreateSubMenuItem(void* pElement, CMenuItemData* pParentItem) {
    if (!pElement || !HasMenuWindow(m_pContextMenuWnd)) return FALSE;
    const MenuReadingRules rules{"select", true, m_pPage ? m_pPage->GetResourceManager() : nullptr};
    AddMenuDescriptionItems(static_cast<TiXmlElement*>(pElement), pParentItem, m_pContextMenuWnd,
                            rules);
    return TRUE;
}
