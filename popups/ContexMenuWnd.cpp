// The menu window: creation, items and radio groups, look-ups, layout,
// opening and closing, the focus rule and the shared settings. Painting and
// input are in ContexMenuPainting.cpp and ContexMenuInput.cpp.
#include "popups/ContexMenuWnd.h"

#include <algorithm>
#include <new>

namespace {

// A menu is created hidden and without size, filled with items, and measured, placed and focused
// each time TrackPopupMenu runs. The item list owns the items, while the radio groups and
// m_pHotItem only point into it, so removal has to clear those pointers before an item is deleted.
// Sub-menus are reached downwards through the items and upwards through parent windows. Closing,
// by command or by loss of focus, starts at the root, and hiding a window is what reports the end
// to the listener.
const DWORD kMenuExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
const int kDefaultItemWidth = 138;
const int kMenuInset = 2;
const int kItemHeight = 25;
const int kSeparatorHeight = 3;
const UINT kShowFlags = SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE;

}  // namespace

IMPLEMENT_DYNAMIC(CContexMenuWnd, CWnd)

BEGIN_MESSAGE_MAP(CContexMenuWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

DWORD CContexMenuWnd::s_color_background = 0;
DWORD CContexMenuWnd::s_color_background_left_sidebar = 0;
DWORD CContexMenuWnd::s_color_border = 0;
DWORD CContexMenuWnd::s_color_text = 0;
DWORD CContexMenuWnd::s_color_text_disable = 0;
DWORD CContexMenuWnd::s_color_hover = 0;
DWORD CContexMenuWnd::s_color_mark = 0;
CFont* CContexMenuWnd::s_pMenuFont = nullptr;
CFont* CContexMenuWnd::s_pMenuLinkFont = nullptr;
// One listener serves every menu: each TrackPopupMenu on an existing window replaces it, even with
// null, so callers test it before use.
IMenuListener* CContexMenuWnd::m_pListener = nullptr;

CContexMenuWnd::CContexMenuWnd()
    : m_pHotItem(nullptr),
      m_bTrackingMouse(FALSE),
      m_rcMenu(0, 0, 0, 0),
      m_nMenuItemWidth(kDefaultItemWidth),
      m_pMenuFont(nullptr),
      m_pAlive(std::make_shared<BOOL>(TRUE)) {}

// The back buffer goes with its member, the window with the base class.
CContexMenuWnd::~CContexMenuWnd() {
    *m_pAlive = FALSE;
    RemoveAllSubMenu();
    delete m_pMenuFont;
}

bool CContexMenuWnd::IsMenuWindow(CWnd* pWnd) {
    // A window without a permanent MFC object comes back from GetParent as a plain CWnd and fails
    // this test, so the cast in GetRootMenuItem is valid.
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CContexMenuWnd));
}

bool CContexMenuWnd::HasWindow() const { return ::IsWindow(GetSafeHwnd()) != FALSE; }

void CContexMenuWnd::InvalidateMenu() {
    if (HasWindow()) InvalidateRect(nullptr, FALSE);
}

int CContexMenuWnd::CreateContextMenu(CWnd* pParent) {
    // A second call keeps the existing window and ignores its pParent, so a menu's place in the
    // tree is settled by the first successful call.
    if (HasWindow()) return TRUE;
    LPCSTR className = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return CreateEx(kMenuExStyle, className, "menu", WS_POPUP, CRect(0, 0, 0, 0), pParent, 0);
}

CMenuItemData* CContexMenuWnd::AddSubMenu(CString strID, CString strText, DWORD dwStyle,
                                          CString strIconName, CString strGroupName,
                                          DWORD dwUserData) {
    CMenuItemData* pItem = new (std::nothrow) CMenuItemData(this);
    if (pItem == nullptr) return nullptr;
    pItem->m_strID = strID;
    pItem->m_strText = strText;
    pItem->m_dwStyle = dwStyle;
    pItem->m_dwUserData = dwUserData;
    if (dwStyle & MENU_STYLE_ICON) pItem->m_strIconName = strIconName;
    if (dwStyle & MENU_STYLE_RADIO) {
        pItem->m_strGroupName = strGroupName;
        auto group = m_mapRadioGroups.find(strGroupName);
        // With A, B and C added to a new group, A creates it and starts selected, while B and C
        // find it and only join.
        if (group == m_mapRadioGroups.end()) {
            pItem->m_bSelected = TRUE;
            group = m_mapRadioGroups.emplace(strGroupName, std::vector<CMenuItemData*>()).first;
        }
        group->second.push_back(pItem);
    }
    m_vecMenuItems.push_back(pItem);
    return pItem;
}

void CContexMenuWnd::AddSeparator(CString strID) {
    CMenuItemData* pItem = new (std::nothrow) CMenuItemData(this);
    if (pItem == nullptr) return;
    pItem->m_strID = strID;
    pItem->m_bSeparator = TRUE;
    m_vecMenuItems.push_back(pItem);
}

void CContexMenuWnd::ForgetItem(CMenuItemData* pItem) {
    if (m_pHotItem == pItem) m_pHotItem = nullptr;
    auto group = m_mapRadioGroups.find(pItem->m_strGroupName);
    if (group == m_mapRadioGroups.end()) return;
    std::vector<CMenuItemData*>& members = group->second;
    members.erase(std::remove(members.begin(), members.end(), pItem), members.end());
    // An emptied group must go, because AddSubMenu selects a new item only when its group is not
    // in the map.
    if (members.empty()) m_mapRadioGroups.erase(group);
}

int CContexMenuWnd::RemoveSubMenu(CString strID, int bRecursive) {
    for (auto it = m_vecMenuItems.begin(); it != m_vecMenuItems.end(); ++it) {
        CMenuItemData* pItem = *it;
        if (pItem->m_strID != strID) continue;
        m_vecMenuItems.erase(it);
        // Runs before the delete because it reads the item's group name.
        ForgetItem(pItem);
        delete pItem;
        return TRUE;
    }
    if (bRecursive) {
        for (CMenuItemData* pItem : m_vecMenuItems) {
            if (pItem->m_pSubMenuWnd != nullptr &&
                pItem->m_pSubMenuWnd->RemoveSubMenu(strID, bRecursive))
                return TRUE;
        }
    }
    return FALSE;
}

CMenuItemData* CContexMenuWnd::GetSubMenu(CString strID, int bRecursive) {
    for (CMenuItemData* pItem : m_vecMenuItems) {
        if (pItem->m_strID == strID) return pItem;
    }
    // This level is searched completely before going down. Each sub-menu is then searched to its
    // full depth before the next, so a deep match in the first sub-menu wins over a shallow one in
    // the second.
    if (bRecursive) {
        for (CMenuItemData* pItem : m_vecMenuItems) {
            if (pItem->m_pSubMenuWnd == nullptr) continue;
            if (CMenuItemData* pFound = pItem->m_pSubMenuWnd->GetSubMenu(strID, bRecursive))
                return pFound;
        }
    }
    return nullptr;
}

void CContexMenuWnd::RemoveAllSubMenu() {
    // Taken out of the list first, so that nothing reached while the items
    // and their sub-menus go sees them.
    std::vector<CMenuItemData*> items;
    items.swap(m_vecMenuItems);
    m_mapRadioGroups.clear();
    m_pHotItem = nullptr;
    for (CMenuItemData* pItem : items) delete pItem;
}

DWORD CContexMenuWnd::GetMenuItemCount() const {
    return static_cast<DWORD>(m_vecMenuItems.size());
}

CSize CContexMenuWnd::_CalcMenuWndSize() {
    // Item, separator, item gives rows 2 to 27, 27 to 30 and 30 to 55. m_rcMenu becomes (2, 2,
    // 140, 57) and the window 138 by 55. Invisible items take no room.
    int y = kMenuInset;
    for (CMenuItemData* pItem : m_vecMenuItems) {
        if (!pItem->m_bVisible) continue;
        int bottom = y + (pItem->m_bSeparator ? kSeparatorHeight : kItemHeight);
        pItem->m_rcItem.SetRect(kMenuInset, y, m_nMenuItemWidth + kMenuInset, bottom);
        y = bottom;
    }
    m_rcMenu.SetRect(kMenuInset, kMenuInset, m_nMenuItemWidth + kMenuInset, y + kMenuInset);
    return m_rcMenu.Size();
}

bool CContexMenuWnd::_IsChildContextMenuWnd() { return IsMenuWindow(GetParent()); }

int CContexMenuWnd::TrackPopupMenu(int x, int y, IMenuListener* pListener) {
    if (!HasWindow()) return -2;
    m_pListener = pListener;
    if (pListener != nullptr) {
        CWnd* pParent = GetParent();
        if (pParent != nullptr && !IsMenuWindow(pParent)) {
            const LifeFlag alive = Life();
            pListener->OnInitPopMenu();
            if (!*alive) return -2;
        }
    }
    CSize size = _CalcMenuWndSize();
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > cxScreen)
        x = _IsChildContextMenuWnd() ? x - (2 * size.cx + 4) : x - size.cx;
    if (y + size.cy > cyScreen) y = y - size.cy;
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetWindowPos(&CWnd::wndTopMost, x, y, size.cx, size.cy, kShowFlags);
    SetFocus();
    return 0;
}

// Each sub-menu that hides tells the listener, which may change or delete
// this menu: the items are walked by index, and the walk ends with the menu.
void CContexMenuWnd::CancelPopupMenu() {
    const LifeFlag alive = Life();
    for (size_t i = 0; i < m_vecMenuItems.size(); ++i) {
        CContexMenuWnd* pSubMenu = m_vecMenuItems[i]->m_pSubMenuWnd;
        if (pSubMenu == nullptr) continue;
        pSubMenu->CancelPopupMenu();
        if (!*alive) return;
    }
    if (m_pHotItem != nullptr) {
        m_pHotItem->m_bHot = FALSE;
        m_pHotItem = nullptr;
        InvalidateMenu();
    }
    if (HasWindow() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

CContexMenuWnd* CContexMenuWnd::GetRootMenuItem() {
    CContexMenuWnd* pRoot = this;
    for (CWnd* pParent = GetParent(); IsMenuWindow(pParent); pParent = pParent->GetParent())
        pRoot = static_cast<CContexMenuWnd*>(pParent);
    return pRoot;
}

void CContexMenuWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    // Sub-menus report here too, so closing a tree with two shown windows calls OnFinishPopMenu
    // twice.
    if (!bShow && m_pListener != nullptr) m_pListener->OnFinishPopMenu();
}

void CContexMenuWnd::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    if (!IsWindowVisible() || IsMenuWindow(pNewWnd)) return;
    const LifeFlag alive = Life();
    GetRootMenuItem()->CancelPopupMenu();
    if (*alive && m_pListener != nullptr) m_pListener->OnCancelPopMenu();
}

void CContexMenuWnd::SetDefaultMenuColor(DWORD clrBackground, DWORD clrLeftSidebar,
                                         DWORD clrMark, DWORD clrBorder, DWORD clrText,
                                         DWORD clrTextDisable, DWORD clrHover) {
    // Stored only: a menu on screen takes the new colours at its next painting.
    s_color_background = clrBackground;
    s_color_background_left_sidebar = clrLeftSidebar;
    s_color_mark = clrMark;
    s_color_border = clrBorder;
    s_color_text = clrText;
    s_color_text_disable = clrTextDisable;
    s_color_hover = clrHover;
}

void CContexMenuWnd::SetDefaultMenuFont(CFont* pFont, CFont* pLinkFont) {
    s_pMenuFont = pFont;
    s_pMenuLinkFont = pLinkFont;
}

void CContexMenuWnd::SetMenuItemWidth(int nWidth) { m_nMenuItemWidth = nWidth; }

void CContexMenuWnd::SetMenuItemFont(HFONT hFont) {
    if (hFont == nullptr) return;
    // Read before the own font goes, which may be the one handed in.
    LOGFONTA logFont{};
    // A handle that is not a font fails here, before the current font has been touched.
    if (::GetObject(hFont, sizeof(logFont), &logFont) != sizeof(logFont)) return;
    if (m_pMenuFont == nullptr)
        m_pMenuFont = new CFont;
    else
        m_pMenuFont->DeleteObject();
    // The CFont object is reused, and it must be empty before a new font can be attached, hence
    // the DeleteObject above.
    m_pMenuFont->CreateFontIndirect(&logFont);
}
