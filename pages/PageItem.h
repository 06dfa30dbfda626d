// The base of every node of a page's layout tree: item sets, item groups,
// splitter lines and blocks. It holds what every item has (kind, names,
// rectangle, the three flags that decide whether it is shown, its size rules,
// group id, parents, template element) and reads the attributes common to
// every item element of a page template.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"

class CDC;
class CPage;
class CItemGroup;
class TiXmlElement;

// The kind of a page item.
enum _PageItemType {
    PAGEITEM_BASE = 0,
    PAGEITEM_ITEMGROUP = 1,
    PAGEITEM_ITEMSET = 2,
    PAGEITEM_SPLITTER = 3,
    PAGEITEM_BLOCK = 4,
};

// The direction of an item set or a splitter line: a horizontal set stacks
// its children from top to bottom, a horizontal line is dragged up and down.
enum _DirType {
    DIR_HORIZONTAL = 1,
    DIR_VERTICAL = 2,
};

class ZARNFRAME_API CPageItem {
public:
    CPageItem(CPage* page, CPageItem* parent);
    CPageItem(const CPageItem&) = default;
    CPageItem& operator=(const CPageItem&) = default;
    virtual ~CPageItem();

    virtual void SetRect(const CRect& rc);
    virtual void SetVisible(BOOL bVisible);
    virtual void ReadProperty(void* xmlElement);
    virtual void SetActiveStatus(BOOL bActive);
    virtual void HideAnyway(BOOL bHide, BOOL bSave);
    virtual void SetGroupID(DWORD id);
    virtual void SetSolidWidth(DWORD nWidth, BOOL bSave);
    virtual void SetSolidHeight(DWORD nHeight, BOOL bSave);
    virtual void SetWidth(double dRate, BOOL bSave);
    virtual void SetHeight(double dRate, BOOL bSave);
    virtual CPageItem* GetItemByGroupID(DWORD id);
    virtual CPageItem* GetPageItemByName(const char* name);
    // The item's size along its parent item set's axis when that set shares
    // out nTotal pixels.
    virtual int CalcPageItemSize(int nTotal);
    virtual void Draw(CDC* pDC);

    BOOL IsVisible() const;
    BOOL IsHideAnyway() { return m_bHideAnyway; }
    BOOL IsSolidSize() const { return m_bSolidSize; }
    BOOL IsGroup() { return m_eType == PAGEITEM_ITEMGROUP; }
    BOOL IsItemSet() { return m_eType == PAGEITEM_ITEMSET; }
    BOOL IsSplitterLine() { return m_eType == PAGEITEM_SPLITTER; }
    BOOL IsBlock() { return m_eType == PAGEITEM_BLOCK; }
    _PageItemType GetType() { return m_eType; }
    CString GetName() const { return m_strName; }
    CString GetClassNameA() const { return m_strClassName; }
    DWORD GetGroupID() { return m_dwGroupID; }
    CRect GetRect() const { return m_rcItem; }
    int GetSolidWidth() const { return m_bSolidSize ? m_nSolidWidth : 0; }
    int GetSolidHeight() const { return m_bSolidSize ? m_nSolidHeight : 0; }
    int GetMinWidth() const { return m_nMinWidth; }
    int GetMinHeight() const { return m_nMinHeight; }
    double GetSizeRate() const { return m_dHeight > 0 ? m_dHeight : m_dWidth; }
    void SetParentGroup(CItemGroup* group) { m_pParentGroup = group; }
    CItemGroup* GetParentGroup() { return m_pParentGroup; }
    CPageItem* GetParentPageItem();

protected:
    CPageItem* m_pParentItem;
    CItemGroup* m_pParentGroup;
    CPage* m_pPage;
    BOOL m_bActiveStatus;
    DWORD m_dwGroupID;
    int m_nSolidWidth;
    int m_nSolidHeight;
    int m_nMinWidth;
    int m_nMinHeight;
    double m_dWidth;
    double m_dHeight;
    BOOL m_bSolidSize;
    CRect m_rcItem;
    BOOL m_bVisible;
    BOOL m_bHideAnyway;
    _PageItemType m_eType;
    CString m_strName;
    CString m_strClassName;
    TiXmlElement* m_pXmlElement;
};
