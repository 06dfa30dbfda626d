#include "ItemGroup.h"

CItemGroup::CItemGroup(CPage* page, CPageItem* parent)
    : CPageItem(page, parent),
      m_dwSelectGroupID(0),
      m_eAnimateType(ANIMATE_NONE),
      m_nTotalAnimateStep(1),
      m_nStepPerAnimate(1) {
    m_eType = PAGEITEM_ITEMGROUP;
}

CItemGroup::~CItemGroup() {
    for (CPageItem* item : m_vecPageItems) delete item;
}

CPageItem* CItemGroup::_FirstSelectedChild() {
    for (CPageItem* item : m_vecPageItems) {
        if (item->GetGroupID() == m_dwSelectGroupID) return item;
    }
    return nullptr;
}

void CItemGroup::SetRect(const CRect& rc) {
    CPageItem::SetRect(rc);
    for (CPageItem* item : m_vecPageItems) item->SetRect(m_rcItem);
}

void CItemGroup::SetVisible(BOOL bVisible) {
    CPageItem::SetVisible(bVisible);
    if (CPageItem* selected = _FirstSelectedChild()) selected->SetVisible(bVisible);
}

void CItemGroup::SetActiveStatus(BOOL bActive) {
    CPageItem::SetActiveStatus(bActive);
    if (CPageItem* selected = _FirstSelectedChild()) selected->SetActiveStatus(bActive);
}

void CItemGroup::HideAnyway(BOOL bHide, BOOL bSave) {
    CPageItem::HideAnyway(bHide, bSave);
    for (CPageItem* item : m_vecPageItems) item->HideAnyway(bHide, bSave);
}

void CItemGroup::SetGroupID(DWORD id) { m_dwGroupID = id; }

CPageItem* CItemGroup::GetItemByGroupID(DWORD id) {
    if (m_dwGroupID == id) return this;
    for (CPageItem* item : m_vecPageItems) {
        if (item->GetGroupID() == id) return item;
        if (item->IsItemSet() || item->IsGroup()) {
            if (CPageItem* found = item->GetItemByGroupID(id)) return found;
        }
    }
    return nullptr;
}

CPageItem* CItemGroup::GetPageItemByName(const char* name) {
    if (m_strName.CompareNoCase(name) == 0) return this;
    for (CPageItem* item : m_vecPageItems) {
        if (CPageItem* found = item->GetPageItemByName(name)) return found;
    }
    return nullptr;
}

// A group whose selection is its own group id selects itself; it then has
// nothing of its own to draw.
void CItemGroup::Draw(CDC* pDC) {
    CPageItem* selected = GetSelectedPageItem();
    if (selected && selected != this) selected->Draw(pDC);
}

void CItemGroup::SetGroupActive(DWORD id) {
    if (id == m_dwGroupID) {
        SetActiveStatus(TRUE);
        return;
    }
    for (CPageItem* item : m_vecPageItems) {
        if (item->GetGroupID() == id) {
            m_dwSelectGroupID = id;
            item->SetActiveStatus(TRUE);
        } else {
            item->SetActiveStatus(FALSE);
        }
    }
}

CPageItem* CItemGroup::GetSelectedPageItem() { return GetItemByGroupID(m_dwSelectGroupID); }
