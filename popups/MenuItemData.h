// One item of a pop-up menu: an id, a text, a style, state flags, an optional
// image and user value, and optionally a sub-menu, made by the item on its
// first AddSubMenu or AddSeparator and owned by it.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"

namespace ATL {
class CImage;
}
class CContexMenuWnd;

// Style bits of an item; each is tested by itself, so they combine.
#define MENU_STYLE_PLAIN 0x01u
#define MENU_STYLE_ICON 0x02u       // the image is drawn in the left column
#define MENU_STYLE_CHECK 0x04u      // choosing the item toggles it
#define MENU_STYLE_RADIO 0x08u      // choosing the item selects it in its group
#define MENU_STYLE_LINK 0x10u       // the link font while the item is hot
#define MENU_STYLE_DELETABLE 0x20u  // the right 26 pixels are a delete area

// Width of the delete area at the right of a deletable item.
#define MENU_DELETE_AREA_WIDTH 26

class ZARNFRAME_API CMenuItemData {
public:
    explicit CMenuItemData(CContexMenuWnd* pMenuWnd = nullptr);
    // A copy takes every field but the sub-menu: the copy has none, and an
    // assigned item keeps its own, so each sub-menu keeps exactly one owner.
    CMenuItemData(const CMenuItemData& other);
    CMenuItemData& operator=(const CMenuItemData& other);
    // Deletes the sub-menu with its window and items; never the image.
    virtual ~CMenuItemData();

    CString GetID() const { return m_strID; }
    CString GetText() const { return m_strText; }
    CString GetGroupName() const { return m_strGroupName; }
    CRect GetRect() const { return m_rcItem; }
    CContexMenuWnd* GetMenuWnd() const { return m_pMenuWnd; }
    DWORD GetUserData() const { return m_dwUserData; }
    int IsSelected() const { return m_bSelected; }
    int IsSeparator() const { return m_bSeparator; }
    int IsDisable() const { return m_bDisable; }
    int IsVisible() const { return m_bVisible; }
    int IsNeedDel() const { return m_bNeedDel; }

    // These repaint the owner menu when its window exists.
    void SetText(CString strText);
    void SetSelected(int bSelected);
    void SetDisable(int bDisable);
    // These only store; a visibility change shows at the menu's next opening.
    void SetVisible(int bVisible);
    void SetIcon(ATL::CImage* pIcon);
    void SetUserData(DWORD dwUserData);
    void SetNeedDel(int bNeedDel);

    // Adds to the item's sub-menu, making it (and its window, with the owner
    // menu's window as parent) on first use. Null when the sub-menu or its
    // window cannot be made.
    CMenuItemData* AddSubMenu(CString strID, CString strText, DWORD dwStyle, CString strIconName,
                              CString strGroupName, DWORD dwUserData);
    void AddSeparator(CString strID);
    void RemoveSubMenu(CString strID, int bRecursive);
    // Deletes the sub-menu; the item then is a plain item again.
    void RemoveAllSubItem();

    // The delete area of a deletable item; empty for other items.
    CRect GetDelRect() const;

    CContexMenuWnd* m_pMenuWnd;
    CContexMenuWnd* m_pSubMenuWnd;
    CString m_strID;
    CString m_strText;
    CString m_strGroupName;
    CString m_strIconName;
    ATL::CImage* m_pIcon;
    CRect m_rcItem;
    DWORD m_dwStyle;
    DWORD m_dwUserData;
    BOOL m_bSeparator;
    BOOL m_bHot;
    BOOL m_bSelected;
    BOOL m_bDisable;
    BOOL m_bVisible;
    BOOL m_bNeedDel;

private:
    void RepaintOwner() const;
    // The sub-menu object with its window, made as far as possible; null
    // while its window does not exist.
    CContexMenuWnd* SubMenuWithWindow();
};
