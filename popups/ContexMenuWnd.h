// The library's owner-drawn pop-up menu. One object is one menu window: a
// borderless, top-most tool window holding an ordered list of items, laid out
// in one column, painted double-buffered and driven by mouse and keyboard. A
// sub-menu is another menu window owned by the item that opens it, whose
// window has the menu's window as parent; a menu is a sub-menu exactly when
// its parent window is a menu window. Colours, fonts and the listener are
// shared by every menu.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/graphics/CDC.h"
#include "platform/window/CWnd.h"
#include "popups/MenuItemData.h"
#include "popups/MenuListener.h"
#include "skins/DibMgr.h"

class ZARNFRAME_API CContexMenuWnd : public CWnd {
    DECLARE_DYNAMIC(CContexMenuWnd)
public:
    CContexMenuWnd();
    ~CContexMenuWnd() override;

    // Makes the hidden menu window under pParent (TRUE at once when it
    // exists). A parent that is a child window gives the window the
    // top-level window above it as owner.
    int CreateContextMenu(CWnd* pParent);

    // Items. AddSubMenu gives the new item, null when it cannot be made; a
    // radio item that opens its group starts selected.
    CMenuItemData* AddSubMenu(CString strID, CString strText, DWORD dwStyle, CString strIconName,
                              CString strGroupName, DWORD dwUserData);
    void AddSeparator(CString strID);
    // Removes the first item with the id (case-sensitive), else, with
    // bRecursive, the first such item found in the sub-menus.
    int RemoveSubMenu(CString strID, int bRecursive);
    // Despite the name an item: the first with the id at this level, else
    // (bRecursive) the first found in the sub-menus in order.
    CMenuItemData* GetSubMenu(CString strID, int bRecursive);
    void RemoveAllSubMenu();
    DWORD GetMenuItemCount() const;

    // Shows the menu at the screen point, moved to fit the primary screen,
    // and gives it the keyboard focus; -2 when the window does not exist.
    int TrackPopupMenu(int x, int y, IMenuListener* pListener);
    // Hides this menu and every menu below it.
    void CancelPopupMenu();
    // The top-level menu of this menu's tree.
    CContexMenuWnd* GetRootMenuItem();

    // Commands; the host may call them too.
    void CommandMenuItem(CMenuItemData* pItem);
    void SelectMenuItem(CMenuItemData* pItem);
    void ClearAllMenuItemSelected(const CString& strGroupName);

    // Shared settings. The fonts are stored, not copied: they must outlive
    // every painting of a menu.
    static void SetDefaultMenuColor(DWORD clrBackground, DWORD clrLeftSidebar, DWORD clrMark,
                                    DWORD clrBorder, DWORD clrText, DWORD clrTextDisable,
                                    DWORD clrHover);
    static void SetDefaultMenuFont(CFont* pFont, CFont* pLinkFont);
    // Per-menu settings, taking effect at the next opening.
    void SetMenuItemWidth(int nWidth);
    // The menu paints with its own copy of the font from now on; a null
    // handle changes nothing.
    void SetMenuItemFont(HFONT hFont);

    static DWORD s_color_background;
    static DWORD s_color_background_left_sidebar;
    static DWORD s_color_border;
    static DWORD s_color_text;
    static DWORD s_color_text_disable;
    static DWORD s_color_hover;
    static DWORD s_color_mark;
    static CFont* s_pMenuFont;
    static CFont* s_pMenuLinkFont;
    static IMenuListener* m_pListener;

protected:
    CSize _CalcMenuWndSize();
    bool _IsChildContextMenuWnd();

    void _DrawSeprator(CDC* pDC, int x, int y);
    void _DrawMenuItem(CDC* pDC, CMenuItemData* pItem, const CRect& rc);

    CMenuItemData* _GetFromPoint(CPoint point);
    CMenuItemData* _GetFirst();
    CMenuItemData* _GetPrev(CMenuItemData* pItem);
    CMenuItemData* _GetNext(CMenuItemData* pItem);

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

    std::map<CString, std::vector<CMenuItemData*>> m_mapRadioGroups;
    std::vector<CMenuItemData*> m_vecMenuItems;
    CMenuItemData* m_pHotItem;
    BOOL m_bTrackingMouse;
    CDibMgr m_dibBuffer;
    CRect m_rcMenu;
    int m_nMenuItemWidth;
    CFont* m_pMenuFont;

private:
    // TRUE while the menu object lives. The listener may delete the menu
    // tree from any notice: a walk that raises notices holds a copy and
    // stops once its menu is gone.
    using LifeFlag = std::shared_ptr<const BOOL>;
    LifeFlag Life() const { return m_pAlive; }
    std::shared_ptr<BOOL> m_pAlive;

    // The window is a menu window: its object is a CContexMenuWnd.
    static bool IsMenuWindow(CWnd* pWnd);
    bool HasWindow() const;
    // The position of pItem in the list, -1 when it is not there.
    int IndexOf(const CMenuItemData* pItem) const;
    void InvalidateMenu();
    // Makes pItem the hot item, the items' m_bHot flags following.
    void ChangeHotItem(CMenuItemData* pItem);
    // Opens pItem's sub-menu beside the item, with the current listener.
    void OpenSubMenuOf(CMenuItemData* pItem);
    // Forgets a removed item: as hot item and in its radio group.
    void ForgetItem(CMenuItemData* pItem);
};
