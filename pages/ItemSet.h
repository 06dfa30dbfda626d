// An item set places its children in one column (direction 1) or one row
// (direction 2): each child takes a fixed size, or a rate of what the fixed
// sizes leave, raised to its minimum; splitter lines shift the boundary
// between their neighbours; hidden children mostly hand their room on.
#pragma once

#include <vector>

#include "pages/PageItem.h"

class CBlockWnd;

class ZARNFRAME_API CItemSet : public CPageItem {
public:
    CItemSet(CPage* page, CPageItem* parent);
    // A set owns its children: a copy holding the same children would
    // delete them a second time.
    CItemSet(const CItemSet&) = delete;
    CItemSet& operator=(const CItemSet&) = delete;
    ~CItemSet() override;

    void SetRect(const CRect& rc) override;
    void SetVisible(BOOL bVisible) override;
    void ReadProperty(void* xmlElement) override;
    void SetActiveStatus(BOOL bActive) override;
    void HideAnyway(BOOL bHide, BOOL bSave) override;
    void SetGroupID(DWORD id) override;
    CPageItem* GetItemByGroupID(DWORD id) override;
    CPageItem* GetPageItemByName(const char* name) override;
    // Draws the children at their rectangles, each through one scratch
    // bitmap of the set's size (item groups straight onto pDC).
    void Draw(CDC* pDC) override;

    // Makes the children from the element's child elements through the
    // page's page-item factories.
    void CreateSetItems(void* xmlElement);
    // Appends every block below the set, visible or not, in document order.
    void GetAllBlocks(std::vector<CBlockWnd*>& out);
    // Appends the blocks below the set that lie in no item group, and what
    // the item groups on the way give for id.
    void GetBlocksInsideGroup(DWORD id, std::vector<CBlockWnd*>& out);
    _DirType GetDirection() { return m_eDirection; }

private:
    // Wires splitter-line neighbours and appends the item.
    void _AddPageItem(CPageItem* item);

    std::vector<CPageItem*> m_vecPageItems;
    _DirType m_eDirection;
};
