// An item group holds children that share one rectangle and shows those of
// one group id at a time, as tabs do. It also carries the settings of the
// animation with which the page switches it.
#pragma once

#include <vector>

#include "pages/PageItem.h"

class CBlockWnd;

// The animation of a group switch. Templates may give any number: it is
// stored as it is (the page then draws neither picture).
enum ANIMATE_TYPE : int {
    ANIMATE_NONE = 0,
    ANIMATE_SLIDE_RIGHT = 1,
    ANIMATE_SLIDE_LEFT = 2,
    ANIMATE_SLIDE_DOWN = 3,
    ANIMATE_SLIDE_UP = 4,
    ANIMATE_FADE = 5,
    ANIMATE_BLINDS = 6,
    ANIMATE_FLIP = 7,
};

class ZARNFRAME_API CItemGroup : public CPageItem {
public:
    CItemGroup(CPage* page, CPageItem* parent);
    // A group owns its children: a copy holding the same children would
    // delete them a second time.
    CItemGroup(const CItemGroup&) = delete;
    CItemGroup& operator=(const CItemGroup&) = delete;
    ~CItemGroup() override;

    void SetRect(const CRect& rc) override;
    void SetVisible(BOOL bVisible) override;
    void SetActiveStatus(BOOL bActive) override;
    void HideAnyway(BOOL bHide, BOOL bSave) override;
    void SetGroupID(DWORD id) override;
    CPageItem* GetItemByGroupID(DWORD id) override;
    CPageItem* GetPageItemByName(const char* name) override;
    void Draw(CDC* pDC) override;

    // Reads the group's own attributes, makes its children through the
    // page's page-item factories and applies the selection.
    void CreateGroupItems(void* xmlElement);
    // Activates the children of group id, deactivates the others.
    void SetGroupActive(DWORD id);
    DWORD GetSelectGroupID() { return m_dwSelectGroupID; }
    CPageItem* GetSelectedPageItem();
    // Appends every block below the group, visible or not, in document order.
    void GetAllBlocks(std::vector<CBlockWnd*>& out);
    // Appends the blocks of the first direct child whose group id is id.
    void GetBlocksInsideGroup(DWORD id, std::vector<CBlockWnd*>& out);

    ANIMATE_TYPE GetAnimateType() const { return m_eAnimateType; }
    void SetAnimateType(ANIMATE_TYPE type) { m_eAnimateType = type; }
    int GetTotalAnimateStep() const { return m_nTotalAnimateStep; }
    void SetTotalAnimateStep(int total) { m_nTotalAnimateStep = total; }
    int GetStepPerAnimate() const { return m_nStepPerAnimate; }
    void SetStepPerAnimate(int step) { m_nStepPerAnimate = step; }

private:
    CPageItem* _FirstSelectedChild();

    std::vector<CPageItem*> m_vecPageItems;
    DWORD m_dwSelectGroupID;
    ANIMATE_TYPE m_eAnimateType;
    int m_nTotalAnimateStep;
    int m_nStepPerAnimate;
};
