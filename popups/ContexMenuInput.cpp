// How a menu window follows the mouse and the keyboard, and what choosing an
// item does: check items toggle, radio items take over their group, the whole
// tree closes, the window under it repaints, and the listener gets the item.
#include "popups/ContexMenuWnd.h"

#include <algorithm>

namespace {

// Mouse and keyboard handlers steer the same state, m_pHotItem, through ChangeHotItem, so either
// can carry on where the other stopped. Moving the mouse also opens and closes sub-menus, while a
// button release and Enter both end in CommandMenuItem. Hit tests read the m_rcItem rectangles, so
// the menu must have been laid out before the mouse can find an item.
const DWORD kLeaveHoverTime = 200;

// Layout skips invisible items and leaves their old m_rcItem in place, so without the visibility
// test a hidden item could still be hit.
bool IsReachableByMouse(const CMenuItemData* pItem) {
    return pItem->m_bVisible && !pItem->m_bDisable && !pItem->m_bSeparator;
}

bool HasWindowObject(const CWnd* pWnd) {
    return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

bool HasHiddenSubMenu(const CMenuItemData* pItem) {
    return pItem != nullptr && HasWindowObject(pItem->m_pSubMenuWnd) &&
           !pItem->m_pSubMenuWnd->IsWindowVisible();
}

bool HasShownSubMenu(const CMenuItemData* pItem) {
    return pItem != nullptr && HasWindowObject(pItem->m_pSubMenuWnd) &&
           pItem->m_pSubMenuWnd->IsWindowVisible();
}

}  // namespace

// Clears the old flag before setting the new one, so passing the item that is already hot leaves
// it hot. Repainting is left to the caller.
void CContexMenuWnd::ChangeHotItem(CMenuItemData* pItem) {
    if (m_pHotItem != nullptr) m_pHotItem->m_bHot = FALSE;
    m_pHotItem = pItem;
    if (pItem != nullptr) pItem->m_bHot = TRUE;
}

// Uses the sub-menu pointer unchecked, so callers test HasHiddenSubMenu first. With the menu at
// (100, 200) and an item whose right is 140 and top 27, the sub-menu is asked to open at (240,
// 227).
void CContexMenuWnd::OpenSubMenuOf(CMenuItemData* pItem) {
    CPoint origin(pItem->m_rcItem.right, pItem->m_rcItem.top);
    ClientToScreen(&origin);
    pItem->m_pSubMenuWnd->TrackPopupMenu(origin.x, origin.y, m_pListener);
}

CMenuItemData* CContexMenuWnd::_GetFromPoint(CPoint point) {
    for (CMenuItemData* pItem : m_vecMenuItems) {
        if (!IsReachableByMouse(pItem) || !pItem->m_rcItem.PtInRect(point)) continue;
        // Refreshed at each hit, so after a button release the flag tells the listener whether the
        // point was in the delete area.
        if (pItem->m_dwStyle & MENU_STYLE_DELETABLE)
            pItem->m_bNeedDel = pItem->GetDelRect().PtInRect(point);
        return pItem;
    }
    return nullptr;
}

CMenuItemData* CContexMenuWnd::_GetFirst() {
    return m_vecMenuItems.empty() ? nullptr : m_vecMenuItems.front();
}

int CContexMenuWnd::IndexOf(const CMenuItemData* pItem) const {
    auto it = std::find(m_vecMenuItems.begin(), m_vecMenuItems.end(), pItem);
    return it == m_vecMenuItems.end() ? -1 : static_cast<int>(it - m_vecMenuItems.begin());
}

CMenuItemData* CContexMenuWnd::_GetNext(CMenuItemData* pItem) {
    const int count = static_cast<int>(m_vecMenuItems.size());
    const int index = IndexOf(pItem);
    // A null or unknown item starts the search at the top. For A, separator, B: from A it starts
    // at 1 and finds B; from B it starts at 3, so the second loop wraps round to A.
    const int start = index < 0 ? 0 : index + 1;
    for (int i = start; i < count; ++i) {
        if (!m_vecMenuItems[i]->m_bSeparator) return m_vecMenuItems[i];
    }
    for (int i = 0; i < count; ++i) {
        if (!m_vecMenuItems[i]->m_bSeparator) return m_vecMenuItems[i];
    }
    return nullptr;
}

CMenuItemData* CContexMenuWnd::_GetPrev(CMenuItemData* pItem) {
    const int count = static_cast<int>(m_vecMenuItems.size());
    const int index = IndexOf(pItem);
    // An empty list gives min(0, -1) = -1, so neither loop reads an element. The first item also
    // gives -1, and the second loop wraps to the end.
    const int start = std::min(index < 0 ? 0 : index - 1, count - 1);
    for (int i = start; i >= 0; --i) {
        if (!m_vecMenuItems[i]->m_bSeparator) return m_vecMenuItems[i];
    }
    for (int i = count - 1; i >= 0; --i) {
        if (!m_vecMenuItems[i]->m_bSeparator) return m_vecMenuItems[i];
    }
    return nullptr;
}

void CContexMenuWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bTrackingMouse) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = kLeaveHoverTime;
        m_bTrackingMouse = ::TrackMouseEvent(&track);
    }
    CMenuItemData* pItem = _GetFromPoint(point);
    if (pItem != nullptr && pItem != m_pHotItem) {
        const LifeFlag alive = Life();
        if (m_pHotItem != nullptr && m_pHotItem->m_pSubMenuWnd != nullptr) {
            m_pHotItem->m_pSubMenuWnd->CancelPopupMenu();
            // The closing sub-menu's notice may have removed the item or
            // deleted the menu.
            if (!*alive) return;
            if (IndexOf(pItem) < 0) pItem = nullptr;
        }
        if (pItem != nullptr) {
            ChangeHotItem(pItem);
            InvalidateMenu();
            if (HasHiddenSubMenu(pItem)) OpenSubMenuOf(pItem);
            if (!*alive) return;
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CContexMenuWnd::OnMouseLeave() {
    CWnd::OnMouseLeave();
    m_bTrackingMouse = FALSE;
    if (m_pHotItem == nullptr || HasShownSubMenu(m_pHotItem)) return;
    ChangeHotItem(nullptr);
    InvalidateMenu();
}

void CContexMenuWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    CommandMenuItem(_GetFromPoint(point));
}

BOOL CContexMenuWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    HCURSOR hHand = ::LoadCursor(nullptr, IDC_HAND);
    if (hHand == nullptr) return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(hHand);
    return TRUE;
}

void CContexMenuWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const LifeFlag alive = Life();
    switch (nChar) {
    case VK_UP:
        ChangeHotItem(_GetPrev(m_pHotItem));
        InvalidateMenu();
        break;
    case VK_DOWN:
        ChangeHotItem(_GetNext(m_pHotItem));
        InvalidateMenu();
        break;
    case VK_LEFT:
        if (_IsChildContextMenuWnd()) CancelPopupMenu();
        break;
    case VK_RIGHT:
        if (HasHiddenSubMenu(m_pHotItem)) {
            CContexMenuWnd* pSubMenu = m_pHotItem->m_pSubMenuWnd;
            pSubMenu->ChangeHotItem(pSubMenu->_GetFirst());
            OpenSubMenuOf(m_pHotItem);
        }
        break;
    case VK_ESCAPE:
        // Closes the tree once this handler has returned, by the focus rule.
        PostMessage(WM_KILLFOCUS, 0, 0);
        break;
    case VK_RETURN:
        CommandMenuItem(m_pHotItem);
        return;
    default:
        break;
    }
    // Closing or opening a menu tells the listener, which may delete this one.
    if (!*alive) return;
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CContexMenuWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CContexMenuWnd::CommandMenuItem(CMenuItemData* pItem) {
    if (pItem == nullptr || pItem->m_bSeparator) return;
    if (pItem->m_pSubMenuWnd != nullptr && pItem->m_pSubMenuWnd->GetMenuItemCount() > 0) return;
    if (pItem->m_dwStyle & (MENU_STYLE_CHECK | MENU_STYLE_RADIO)) SelectMenuItem(pItem);

    // Every menu that hides tells the listener, which may delete the tree or
    // take the item out of it: then the command ends there.
    const LifeFlag alive = Life();
    CContexMenuWnd* pOwner = pItem->m_pMenuWnd;
    const LifeFlag ownerAlive = pOwner != nullptr ? pOwner->Life() : alive;
    CContexMenuWnd* pRoot = GetRootMenuItem();
    const LifeFlag rootAlive = pRoot->Life();
    pRoot->CancelPopupMenu();
    if (!*alive || !*ownerAlive || !*rootAlive) return;
    if (pOwner != nullptr && pOwner->IndexOf(pItem) < 0) return;
    if (CWnd* pUnderneath = pRoot->GetParent()) {
        pUnderneath->InvalidateRect(nullptr, FALSE);
        pUnderneath->UpdateWindow();
    }
    if (m_pListener != nullptr) m_pListener->OnMenuCmd(pItem);
}

void CContexMenuWnd::SelectMenuItem(CMenuItemData* pItem) {
    if (pItem == nullptr) return;
    if (pItem->m_dwStyle & MENU_STYLE_CHECK) {
        pItem->m_bSelected = !pItem->m_bSelected;
        InvalidateMenu();
    } else if ((pItem->m_dwStyle & MENU_STYLE_RADIO) && !pItem->m_bSelected) {
        CContexMenuWnd* pOwner = pItem->m_pMenuWnd != nullptr ? pItem->m_pMenuWnd : this;
        // Clears the whole group, this item included, so the flag must be set afterwards. Each
        // window keeps its own group map, hence the look-up in the item's menu.
        pOwner->ClearAllMenuItemSelected(pItem->m_strGroupName);
        pItem->m_bSelected = TRUE;
        InvalidateMenu();
    }
}

void CContexMenuWnd::ClearAllMenuItemSelected(const CString& strGroupName) {
    auto group = m_mapRadioGroups.find(strGroupName);
    if (group == m_mapRadioGroups.end()) return;
    for (CMenuItemData* pItem : group->second) pItem->m_bSelected = FALSE;
    InvalidateMenu();
}
