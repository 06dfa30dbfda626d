/*
 * Builds a row or column of child items from a template element and divides a rectangle among
 * them. CreateSetItems makes the children and _AddPageItem links splitter lines to their
 * neighbours; SetRect later walks the same list and places each shown child, reaching nested sets
 * through their own SetRect. The list keeps document order, which fixes both the layout order and
 * which match a search returns first. Visibility, active state and hiding are passed down to the
 * children, while a group id stays on the set.
 */
#include "ItemSet.h"

#include <tinyxml.h>

#include <cstdint>

#include "BlockLists.h"
#include "BlockWnd.h"
#include "ItemGroup.h"
#include "ItemReading.h"
#include "SplitterLine.h"
#include "TemplateKeywords.h"
#include "TemplateNumbers.h"
#include "skins/DibMgr.h"

namespace {

// The geometry of a layout along one axis of a set.
struct LayoutAxis {
    bool vertical;

    // Near and Far return references, so SetRect can write an edge through them as well as read
    // it, and one loop serves both rows and columns.
    LONG& Near(CRect& rc) const { return vertical ? rc.top : rc.left; }
    LONG& Far(CRect& rc) const { return vertical ? rc.bottom : rc.right; }
    int FixedSize(const CPageItem* item) const {
        return vertical ? item->GetSolidHeight() : item->GetSolidWidth();
    }
    int Minimum(const CPageItem* item) const {
        return vertical ? item->GetMinHeight() : item->GetMinWidth();
    }
};

int LineOffset(CPageItem* item) { return static_cast<CSplitterLine*>(item)->GetOffset(); }

}  // namespace

CItemSet::CItemSet(CPage* page, CPageItem* parent)
    : CPageItem(page, parent), m_eDirection(DIR_HORIZONTAL) {
    m_eType = PAGEITEM_ITEMSET;
}

CItemSet::~CItemSet() {
    // Deleting a nested set runs this destructor again, so the whole tree below goes too.
    for (CPageItem* item : m_vecPageItems) delete item;
}

void CItemSet::ReadProperty(void* xmlElement) {
    TiXmlElement* element = static_cast<TiXmlElement*>(xmlElement);
    if (!element) return;
    CPageItem::ReadProperty(element);
    m_eDirection = ReadDirectionAttribute(element);
}

void CItemSet::CreateSetItems(void* xmlElement) {
    TiXmlElement* element = static_cast<TiXmlElement*>(xmlElement);
    if (!element) return;
    const std::vector<CPageItemFactory*> factories = PageItemFactoriesOf(m_pPage);
    if (factories.empty()) return;

    for (TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        _PageItemType kind = ItemKindOfTag(child->Value());
        // Other tags, such as a parameters element, make no item and do not stop the loop.
        if (kind == PAGEITEM_BASE) continue;
        CPageItem* item = MakeChildItem(factories, kind, child, m_pPage, this, this);
        if (!item) continue;
        ReadChildItem(item, kind, child);
        // This passes a nested set's state on to the children that ReadChildItem has just made
        // below it, so it has to come after that call.
        item->SetVisible(item->IsVisible());
        _AddPageItem(item);
    }
}

void CItemSet::GetAllBlocks(std::vector<CBlockWnd*>& out) {
    AppendAllBlocksOfChildren(m_vecPageItems, this, out);
}

void CItemSet::GetBlocksInsideGroup(DWORD id, std::vector<CBlockWnd*>& out) {
    const size_t count = m_vecPageItems.size();
    for (size_t i = 0; i < count; ++i) {
        CPageItem* item = m_vecPageItems[i];
        if (item == this) continue;
        if (item->IsGroup())
            static_cast<CItemGroup*>(item)->GetBlocksInsideGroup(id, out);
        else if (item->IsItemSet())
            static_cast<CItemSet*>(item)->GetBlocksInsideGroup(id, out);
        else if (item->IsBlock())
            out.push_back(static_cast<CBlockWnd*>(item));
    }
}

void CItemSet::_AddPageItem(CPageItem* item) {
    if (!item) return;
    if (!m_vecPageItems.empty()) {
        CPageItem* last = m_vecPageItems.back();
        // A line learns its second neighbour only when the next item arrives, so a line that ends
        // the list is given none here. When two lines are adjacent, this branch wins and the new
        // line gets no first neighbour.
        if (last->IsSplitterLine())
            static_cast<CSplitterLine*>(last)->SetSecondPageItem(item);
        else if (item->IsSplitterLine())
            static_cast<CSplitterLine*>(item)->SetFirstPageItem(last);
    }
    m_vecPageItems.push_back(item);
}

// Sizes and positions are summed in 64 bits: a template's extreme values must
// not overflow, and a sum beyond the int range counts as not fitting.
void CItemSet::SetRect(const CRect& rc) {
    CPageItem::SetRect(rc);

    const LayoutAxis axis{m_eDirection == DIR_HORIZONTAL};
    CRect child = rc;
    const int64_t nearEdge = axis.Near(child);
    const int64_t farEdge = axis.Far(child);

    int64_t avail64 = farEdge - nearEdge;
    // Hidden children are counted too; their room is handed back through hidden further down. When
    // the fixed sizes exceed the length, the children keep the rectangles they had.
    for (CPageItem* item : m_vecPageItems) avail64 -= axis.FixedSize(item);
    if (avail64 < 0 || avail64 > INT32_MAX) return;
    const int avail = static_cast<int>(avail64);

    int64_t pos = nearEdge;
    int64_t hidden = 0;
    int64_t offsets = 0;
    int64_t lineOffset = 0;
    bool noneShown = true;
    const size_t count = m_vecPageItems.size();

    for (size_t i = 0; i < count; ++i) {
        CPageItem* item = m_vecPageItems[i];
        if (!item->IsVisible()) {
            // Only hidden children ahead of the first shown one are counted here. Those after a
            // shown child that is not a line are collected by its look-ahead, and would otherwise
            // count twice.
            if (noneShown) hidden += axis.FixedSize(item);
            continue;
        }
        noneShown = false;
        axis.Near(child) = SaturateToInt(pos);

        int64_t end;
        if (item->IsSplitterLine()) {
            end = pos + axis.FixedSize(item);
            // Kept for the child after the line, which starts later by this offset and must shrink
            // by the same amount.
            lineOffset = LineOffset(item);
        } else {
            // Look ahead: the offsets of the lines that follow, the room of
            // the hidden children that follow, and the minimum of a last
            // child that its rated share would not reach.
            int lastMin = 0;
            double lastRate = 0.0;
            for (size_t j = i + 1; j < count; ++j) {
                CPageItem* next = m_vecPageItems[j];
                if (next->IsSplitterLine()) {
                    offsets += LineOffset(next);
                } else if (next->IsVisible()) {
                    if (j == count - 1 && axis.Minimum(next) > 0) {
                        lastMin = axis.Minimum(next);
                        lastRate = next->GetSizeRate();
                    }
                    break;
                } else {
                    hidden += next->CalcPageItemSize(avail);
                    // A hidden child cancels the offsets gathered so far, so the lines before it
                    // do not move this boundary.
                    offsets = 0;
                }
            }
            // With avail 500, a last child of rate 0.1 and minimum 80 would get a share of 50, so
            // this child ends 30 sooner to leave room for the 80.
            int64_t deficit = 0;
            if (lastMin > 0 && lastRate > 0) {
                int share = TruncateToInt(avail * lastRate);
                if (share < lastMin) deficit = static_cast<int64_t>(lastMin) - share;
            }
            int64_t size = item->CalcPageItemSize(avail);
            end = pos - deficit - lineOffset + size + offsets + hidden;
            lineOffset = offsets = hidden = 0;
        }

        // Closes the small gap that truncated sizes can leave, and pulls back an end that
        // overshoots the set.
        if (farEdge - end <= 2) end = farEdge;
        axis.Far(child) = SaturateToInt(end);
        pos = axis.Far(child);
        item->SetRect(child);
    }
}

void CItemSet::SetVisible(BOOL bVisible) {
    CPageItem::SetVisible(bVisible);
    for (CPageItem* item : m_vecPageItems) item->SetVisible(bVisible);
}

void CItemSet::SetActiveStatus(BOOL bActive) {
    CPageItem::SetActiveStatus(bActive);
    for (CPageItem* item : m_vecPageItems) item->SetActiveStatus(bActive);
}

void CItemSet::HideAnyway(BOOL bHide, BOOL bSave) {
    CPageItem::HideAnyway(bHide, bSave);
    for (CPageItem* item : m_vecPageItems) item->HideAnyway(bHide, bSave);
}

void CItemSet::SetGroupID(DWORD id) { m_dwGroupID = id; }

CPageItem* CItemSet::GetItemByGroupID(DWORD id) {
    for (CPageItem* item : m_vecPageItems) {
        // A child is tested before its own descendants, and the first match in document order
        // wins.
        if (item->GetGroupID() == id) return item;
        if (item->IsItemSet() || item->IsGroup()) {
            if (CPageItem* found = item->GetItemByGroupID(id)) return found;
        }
    }
    return nullptr;
}

namespace {

// The border band a block or splitter line leaves around what it draws.
CRect BorderOf(CPageItem* item) {
    CRect border;
    if (item->IsBlock())
        static_cast<CBlockWnd*>(item)->GetBorderFlagRect(border);
    else if (item->IsSplitterLine())
        static_cast<CSplitterLine*>(item)->GetBorderFlagRect(border);
    return border;
}

}  // namespace

// Without a scratch bitmap nothing is drawn.
void CItemSet::Draw(CDC* pDC) {
    if (!pDC || m_rcItem.IsRectEmpty()) return;
    CDibMgr scratch(pDC->GetSafeHdc(), m_rcItem.Width(), m_rcItem.Height());
    CDC* scratchDC = scratch.GetDC();
    if (!scratchDC) return;
    for (CPageItem* item : m_vecPageItems) {
        CRect rc = item->GetRect();
        if (rc.IsRectEmpty()) continue;
        if (item->IsGroup()) {
            item->Draw(pDC);
            continue;
        }
        // Trimming by the border band keeps the copy off it, so what pDC already shows there
        // stays.
        rc = InsetBySides(rc, BorderOf(item));
        item->Draw(scratchDC);
        pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), scratchDC, 0, 0, SRCCOPY);
    }
}

// The set answers to its own name first, then searches depth first, so an earlier item hides later
// ones of the same name.
CPageItem* CItemSet::GetPageItemByName(const char* name) {
    if (m_strName.CompareNoCase(name) == 0) return this;
    for (CPageItem* item : m_vecPageItems) {
        if (CPageItem* found = item->GetPageItemByName(name)) return found;
    }
    return nullptr;
}
