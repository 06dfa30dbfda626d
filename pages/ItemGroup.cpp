/*
 * Builds a group's children from its template element, owns them, and passes calls on to them. The
 * rectangle and HideAnyway go to every child, while visibility and active state go to the first
 * child whose group id equals m_dwSelectGroupID. CreateGroupItems has to run first, as it fills
 * the child list and sets the initial selection through SetGroupActive.
 */
#include "ItemGroup.h"

#include <tinyxml.h>

#include "BlockLists.h"
#include "BlockWnd.h"
#include "ItemReading.h"
#include "TemplateNumbers.h"

namespace {

// A group makes item sets, item groups and blocks; no splitter lines.
_PageItemType GroupChildKind(const char* tag) {
    _PageItemType kind = ItemKindOfTag(tag);
    // PAGEITEM_BASE is the kind that CreateGroupItems skips.
    return kind == PAGEITEM_SPLITTER ? PAGEITEM_BASE : kind;
}

}  // namespace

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

void CItemGroup::CreateGroupItems(void* xmlElement) {
    TiXmlElement* element = static_cast<TiXmlElement*>(xmlElement);
    if (!element) return;
    // The id passes through an int for the reader and starts from the current value; a negative
    // number would wrap, -1 becoming 4294967295.
    int select = static_cast<int>(m_dwSelectGroupID);
    if (ReadIntAttribute(element, "select", select)) m_dwSelectGroupID = static_cast<DWORD>(select);
    if (!m_pPage) return;
    int animate = m_eAnimateType;
    if (ReadIntAttribute(element, "animate", animate)) m_eAnimateType = static_cast<ANIMATE_TYPE>(animate);
    ReadIntAttribute(element, "animatecount", m_nTotalAnimateStep);
    ReadIntAttribute(element, "animatestep", m_nStepPerAnimate);
    const std::vector<CPageItemFactory*> factories = PageItemFactoriesOf(m_pPage);
    if (factories.empty()) return;

    for (TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        _PageItemType kind = GroupChildKind(child->Value());
        if (kind == PAGEITEM_BASE) continue;
        CPageItem* item = MakeChildItem(factories, kind, child, m_pPage, nullptr, this);
        if (!item) continue;
        // The child is read before the selection is made below, which goes by group ids.
        ReadChildItem(item, kind, child);
        item->SetParentGroup(this);
        m_vecPageItems.push_back(item);
    }
    // A selection of 0 counts as not given: with children of ids 3 and 5 and no "select"
    // attribute, 3 is chosen.
    if (m_dwSelectGroupID == 0 && !m_vecPageItems.empty())
        m_dwSelectGroupID = m_vecPageItems.front()->GetGroupID();
    SetGroupActive(m_dwSelectGroupID);
}

void CItemGroup::GetAllBlocks(std::vector<CBlockWnd*>& out) {
    AppendAllBlocksOfChildren(m_vecPageItems, this, out);
}

void CItemGroup::GetBlocksInsideGroup(DWORD id, std::vector<CBlockWnd*>& out) {
    for (CPageItem* item : m_vecPageItems) {
        if (item == this || item->GetGroupID() != id) continue;
        AppendAllBlocks(item, out);
        // A later child with the same id is not visited; an id that no child has leaves out
        // unchanged.
        return;
    }
}

// Looks at direct children only and, unlike GetSelectedPageItem, does not consider the group
// itself, so SetVisible and SetActiveStatus cannot end up calling themselves on the same group.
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

// The group's own id wins. After that each child is tested before its subtree, and the subtree
// before the next sibling: if the first child is a group holding an item 7 and a later direct
// child is also 7, the nested one is returned.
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
    // The group's own name comes before its children's, and letter case is ignored.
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

// The group's own id activates the group with its selection unchanged. Any other id goes to the
// children: in group 1 with children 2 and 3, SetGroupActive(3) deactivates 2, then selects and
// activates 3. A following SetGroupActive(9) deactivates both and leaves 3 selected.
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

// Searches the group and its whole subtree, so the result may be a nested item, or null when
// nothing has the id.
CPageItem* CItemGroup::GetSelectedPageItem() { return GetItemByGroupID(m_dwSelectGroupID); }
