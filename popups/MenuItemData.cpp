/*
 * Keeps the state of one pop-up menu item and builds its sub-menu only when something is first
 * added to it. Some setters store a value and also invalidate the owner menu's window; the rest
 * only store. Adding goes through SubMenuWithWindow, which makes the sub-menu object and its
 * window, and is then handed on to that menu. The owner menu and the icon are borrowed pointers,
 * while the sub-menu is deleted by the item.
 */
#include "popups/MenuItemData.h"

#include <new>

#include "popups/ContexMenuWnd.h"

CMenuItemData::CMenuItemData(CContexMenuWnd* pMenuWnd)
    : m_pMenuWnd(pMenuWnd),
      m_pSubMenuWnd(nullptr),
      m_pIcon(nullptr),
      m_rcItem(0, 0, 0, 0),
      m_dwStyle(MENU_STYLE_PLAIN),
      m_dwUserData(0),
      m_bSeparator(FALSE),
      m_bHot(FALSE),
      m_bSelected(FALSE),
      m_bDisable(FALSE),
      m_bVisible(TRUE),
      m_bNeedDel(FALSE) {}

// Starts without a sub-menu, then takes every other field.
CMenuItemData::CMenuItemData(const CMenuItemData& other) : CMenuItemData() { *this = other; }

// The copy constructor runs through this list too, so a new field must be added here or both kinds
// of copy lose it. m_pIcon is copied as a bare pointer: both items then use the same image.
CMenuItemData& CMenuItemData::operator=(const CMenuItemData& other) {
    if (this == &other) return *this;
    m_pMenuWnd = other.m_pMenuWnd;
    m_strID = other.m_strID;
    m_strText = other.m_strText;
    m_strGroupName = other.m_strGroupName;
    m_strIconName = other.m_strIconName;
    m_pIcon = other.m_pIcon;
    m_rcItem = other.m_rcItem;
    m_dwStyle = other.m_dwStyle;
    m_dwUserData = other.m_dwUserData;
    m_bSeparator = other.m_bSeparator;
    m_bHot = other.m_bHot;
    m_bSelected = other.m_bSelected;
    m_bDisable = other.m_bDisable;
    m_bVisible = other.m_bVisible;
    m_bNeedDel = other.m_bNeedDel;
    return *this;
}

CMenuItemData::~CMenuItemData() { delete m_pSubMenuWnd; }

void CMenuItemData::RepaintOwner() const {
    // A menu object can exist before its window does, so the handle is tested as well as the
    // pointer. InvalidateRect only marks the area for a later WM_PAINT, so several changes in a
    // row can share one repaint.
    if (m_pMenuWnd != nullptr && ::IsWindow(m_pMenuWnd->GetSafeHwnd()))
        m_pMenuWnd->InvalidateRect(nullptr, FALSE);
}

void CMenuItemData::SetText(CString strText) {
    m_strText = strText;
    RepaintOwner();
}

void CMenuItemData::SetSelected(int bSelected) {
    m_bSelected = bSelected;
    RepaintOwner();
}

void CMenuItemData::SetDisable(int bDisable) {
    m_bDisable = bDisable;
    RepaintOwner();
}

void CMenuItemData::SetVisible(int bVisible) { m_bVisible = bVisible; }
void CMenuItemData::SetIcon(ATL::CImage* pIcon) { m_pIcon = pIcon; }
void CMenuItemData::SetUserData(DWORD dwUserData) { m_dwUserData = dwUserData; }
void CMenuItemData::SetNeedDel(int bNeedDel) { m_bNeedDel = bNeedDel; }

CContexMenuWnd* CMenuItemData::SubMenuWithWindow() {
    if (m_pSubMenuWnd == nullptr) m_pSubMenuWnd = new (std::nothrow) CContexMenuWnd;
    if (m_pSubMenuWnd == nullptr) return nullptr;
    // An object whose window could not be made is kept, and the next call tries the window again
    // instead of allocating a second object.
    if (!::IsWindow(m_pSubMenuWnd->GetSafeHwnd())) m_pSubMenuWnd->CreateContextMenu(m_pMenuWnd);
    return ::IsWindow(m_pSubMenuWnd->GetSafeHwnd()) ? m_pSubMenuWnd : nullptr;
}

CMenuItemData* CMenuItemData::AddSubMenu(CString strID, CString strText, DWORD dwStyle,
                                         CString strIconName, CString strGroupName,
                                         DWORD dwUserData) {
    CContexMenuWnd* pSubMenu = SubMenuWithWindow();
    if (pSubMenu == nullptr) return nullptr;
    return pSubMenu->AddSubMenu(strID, strText, dwStyle, strIconName, strGroupName, dwUserData);
}

void CMenuItemData::AddSeparator(CString strID) {
    CContexMenuWnd* pSubMenu = SubMenuWithWindow();
    if (pSubMenu != nullptr) pSubMenu->AddSeparator(strID);
}

void CMenuItemData::RemoveSubMenu(CString strID, int bRecursive) {
    if (m_pSubMenuWnd != nullptr) m_pSubMenuWnd->RemoveSubMenu(strID, bRecursive);
}

void CMenuItemData::RemoveAllSubItem() {
    delete m_pSubMenuWnd;
    // Cleared so that the destructor does not delete the menu again and a later AddSubMenu starts
    // a fresh one.
    m_pSubMenuWnd = nullptr;
}

CRect CMenuItemData::GetDelRect() const {
    if ((m_dwStyle & MENU_STYLE_DELETABLE) == 0) return CRect(0, 0, 0, 0);
    CRect rc = m_rcItem;
    // Only the left edge moves: an item spanning 0 to 200 gives a strip from 174 to 200 over its
    // full height.
    rc.left = rc.right - MENU_DELETE_AREA_WIDTH;
    return rc;
}
