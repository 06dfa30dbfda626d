#include "MenuDescription.h"

#include <tinyxml.h>

#include "TemplateKeywords.h"
#include "TemplateNumbers.h"
#include "popups/ContexMenuWnd.h"
#include "skins/ResourceManager.h"

namespace {

CString AttributeText(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text ? CString(text) : CString();
}

// Style names compare exactly; any other text is a plain item.
DWORD MenuItemStyle(const CString& style) {
    if (style == "check") return MENU_STYLE_CHECK;
    if (style == "radio") return MENU_STYLE_RADIO;
    if (style == "icon") return MENU_STYLE_ICON;
    return MENU_STYLE_PLAIN;
}

// The group of an ungrouped radio item: one per parent item (named after
// its id, or its address when it has none) and one for the top level of the
// menu (named after the menu's address).
CString DefaultRadioGroup(CMenuItemData* pParentItem, CContexMenuWnd* menu) {
    CString name;
    if (!pParentItem)
        name.Format("%p_grp_0", static_cast<void*>(menu));
    else if (!pParentItem->GetID().IsEmpty())
        name.Format("%s_grp_0", static_cast<const char*>(pParentItem->GetID()));
    else
        name.Format("%p_grp_0", static_cast<void*>(pParentItem));
    return name;
}

void AddMenuItem(TiXmlElement* element, CMenuItemData* pParentItem, CContexMenuWnd* menu,
                 const MenuReadingRules& rules) {
    const DWORD style = MenuItemStyle(AttributeText(element, "style"));
    CString group = AttributeText(element, "group");
    if (style == MENU_STYLE_RADIO && group.IsEmpty()) group = DefaultRadioGroup(pParentItem, menu);
    int userData = 0;
    ReadIntAttribute(element, "userdata", userData);
    const CString icon = AttributeText(element, "icon");
    const CString text = AttributeText(element, "text");
    const CString id = AttributeText(element, "id");

    CMenuItemData* item =
        pParentItem ? pParentItem->AddSubMenu(id, text, style, icon, group, static_cast<DWORD>(userData))
                    : menu->AddSubMenu(id, text, style, icon, group, static_cast<DWORD>(userData));
    if (item) {
        if (style == MENU_STYLE_ICON && rules.resources) item->SetIcon(rules.resources->GetAppImage(icon));
        if (style == MENU_STYLE_CHECK && AttributeIsKeyword(element, rules.checkedAttribute, "true"))
            item->SetSelected(TRUE);
    }
    // The children of an item that could not be added land at the top level.
    AddMenuDescriptionItems(element, item, menu, rules);
}

}  // namespace

void AddMenuDescriptionItems(TiXmlElement* element, CMenuItemData* pParentItem,
                             CContexMenuWnd* menu, const MenuReadingRules& rules) {
    for (TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const CString tag(child->Value());
        if (tag.CompareNoCase("menuitem") == 0) {
            AddMenuItem(child, pParentItem, menu, rules);
        } else if (tag.CompareNoCase("separator") == 0) {
            const CString id = rules.separatorIds ? AttributeText(child, "id") : CString();
            if (pParentItem)
                pParentItem->AddSeparator(id);
            else
                menu->AddSeparator(id);
        }
    }
}

// The pointer is cleared first, so that nothing reached while the window goes
// finds a menu being destroyed.
void ReleaseContextMenu(CContexMenuWnd*& menu) {
    CContexMenuWnd* released = menu;
    menu = nullptr;
    if (!released) return;
    if (::IsWindow(released->m_hWnd)) released->DestroyWindow();
    delete released;
}

bool RenewContextMenu(CContexMenuWnd*& menu, CWnd* parent) {
    ReleaseContextMenu(menu);
    menu = new CContexMenuWnd;
    return menu->CreateContextMenu(parent) != FALSE;
}

bool HasMenuWindow(CContexMenuWnd* menu) { return menu && ::IsWindow(menu->m_hWnd); }

bool OpenContextMenuAt(CContexMenuWnd* menu, CWnd* owner, CPoint pt, IMenuListener* listener) {
    if (!HasMenuWindow(menu)) return false;
    owner->ClientToScreen(&pt);
    menu->TrackPopupMenu(pt.x, pt.y, listener);
    return true;
}

void ForgetMenuListener(IMenuListener* listener) {
    if (CContexMenuWnd::m_pListener == listener) CContexMenuWnd::m_pListener = nullptr;
}
