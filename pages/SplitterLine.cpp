#include "SplitterLine.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

#include "ItemSet.h"
#include "Page.h"
#include "TemplateKeywords.h"
#include "TemplateNumbers.h"
#include "TemplateParameters.h"

CSplitterLine::CSplitterLine(CPage* page, CPageItem* parent)
    : CPageItem(page, parent),
      m_pFirstPageItem(nullptr),
      m_pSecondPageItem(nullptr),
      m_eDirection(DIR_HORIZONTAL),
      m_dOffset(0.0),
      m_bMovable(TRUE),
      m_bDragStarted(FALSE),
      m_nLaidOutExtent(0) {
    m_eType = PAGEITEM_SPLITTER;
}

// The text reads back to the pixel the line stood at in the extent it was
// last laid out in; the parent may be gone by now.
CSplitterLine::~CSplitterLine() {
    if (m_pXmlElement)
        m_pXmlElement->SetAttribute("offset", FormatFractionOfExtent(m_dOffset, m_nLaidOutExtent));
}

// The set has its rectangle when it places its children.
void CSplitterLine::SetRect(const CRect& rc) {
    CPageItem::SetRect(rc);
    m_nLaidOutExtent = ExtentOfSet();
}

void CSplitterLine::ReadProperty(void* xmlElement) {
    CPageItem::ReadProperty(xmlElement);
    TiXmlElement* element = static_cast<TiXmlElement*>(xmlElement);
    if (!element) return;
    m_eDirection = ReadDirectionAttribute(element);
    ReadDoubleAttribute(element, "offset", m_dOffset);
    if (AttributeIsKeyword(element, "move", "false")) m_bMovable = FALSE;
    ReadRectAttribute(element, "border", m_rcBorderFlag);
    InsertParameterTexts(FirstParametersElement(element), m_mapParams);
}

void CSplitterLine::Draw(CDC* pDC) {}

void CSplitterLine::SetParamers(ParamMap params) { MergeParameters(m_mapParams, params); }

void CSplitterLine::OnSkinChanged() {}

void CSplitterLine::StartDrag(CPoint pt) {
    if (!IsMovable()) return;
    m_ptDragStart = pt;
    m_bDragStarted = TRUE;
}

void CSplitterLine::EndDrag() {
    // The flag is cleared before the movable test, so a drag also ends when the line has become
    // immovable in the meantime.
    m_bDragStarted = FALSE;
    if (IsMovable()) m_ptDragStart = CPoint(0, 0);
}

BOOL CSplitterLine::IsMovable() {
    // A solid neighbour cannot give or take room, so it pins the line whatever the template's
    // "move" attribute says.
    return m_pFirstPageItem && m_pSecondPageItem && !m_pFirstPageItem->IsSolidSize() &&
                   !m_pSecondPageItem->IsSolidSize() && m_bMovable
               ? TRUE
               : FALSE;
}

int CSplitterLine::MouseMove(int nFlags, CPoint pt) {
    if (!(nFlags & MK_LBUTTON) || !m_bDragStarted || !IsMovable()) return 0;
    CRect r1 = m_pFirstPageItem->GetRect();
    CRect r2 = m_pSecondPageItem->GetRect();

    const bool horizontal = m_eDirection == DIR_HORIZONTAL;
    int64_t d, size1, size2, min1, min2;
    if (horizontal) {
        d = static_cast<int64_t>(pt.y) - m_ptDragStart.y;
        size1 = static_cast<int64_t>(r1.bottom) - r1.top;
        size2 = static_cast<int64_t>(r2.bottom) - r2.top;
        min1 = m_pFirstPageItem->GetMinHeight();
        min2 = m_pSecondPageItem->GetMinHeight();
    } else {
        d = static_cast<int64_t>(pt.x) - m_ptDragStart.x;
        size1 = static_cast<int64_t>(r1.right) - r1.left;
        size2 = static_cast<int64_t>(r2.right) - r2.left;
        min1 = m_pFirstPageItem->GetMinWidth();
        min2 = m_pSecondPageItem->GetMinWidth();
    }
    if (d == 0) return 0;
    if (d > 0) {
        if (size2 <= min2) return 0;
        d = std::min(d, size2 - min2);
    } else {
        if (size1 <= min1) return 0;
        d = std::max(d, -(size1 - min1));
    }

    const int64_t oldOffset = GetOffset();
    if (horizontal) {
        r1.bottom = SaturateToInt(r1.bottom + d);
        r2.top = SaturateToInt(r2.top + d);
        m_rcItem.top = SaturateToInt(m_rcItem.top + d);
        m_rcItem.bottom = SaturateToInt(m_rcItem.bottom + d);
    } else {
        r1.right = SaturateToInt(r1.right + d);
        r2.left = SaturateToInt(r2.left + d);
        m_rcItem.left = SaturateToInt(m_rcItem.left + d);
        m_rcItem.right = SaturateToInt(m_rcItem.right + d);
    }

    const int64_t extent = ExtentOfSet();
    // The fraction gives back the pixel count at the next layout.
    if (extent > 0) m_dOffset = FractionForPixels(oldOffset + d, extent);
    m_ptDragStart = pt;
    m_pFirstPageItem->SetRect(r1);
    m_pSecondPageItem->SetRect(r2);
    if (m_pPage && ::IsWindow(m_pPage->m_hWnd)) m_pPage->InvalidateRect(nullptr, FALSE);
    return 1;
}

void CSplitterLine::Redraw(BOOL bUpdateNow) {
    if (!m_pPage || !::IsWindow(m_pPage->m_hWnd)) return;
    if (bUpdateNow) {
        // UpdateWindow paints only what is already marked invalid, so this branch has no visible
        // effect unless something was invalidated earlier.
        m_pPage->UpdateWindow();
    } else {
        CRect rc = m_rcItem;
        m_pPage->InvalidateRect(&rc, TRUE);
    }
}

int CSplitterLine::LButtonDown(UINT nFlags, CPoint pt) { return 0; }

int CSplitterLine::LButtonUp(UINT nFlags, CPoint pt) { return 0; }

void CSplitterLine::SetSiblingPageItem(CPageItem* first, CPageItem* second) {
    m_pFirstPageItem = first;
    m_pSecondPageItem = second;
}

int64_t CSplitterLine::ExtentOfSet() const {
    const CItemSet* set = dynamic_cast<const CItemSet*>(m_pParentItem);
    if (!set) return 0;
    CRect rc = set->GetRect();
    return m_eDirection == DIR_VERTICAL ? static_cast<int64_t>(rc.right) - rc.left
                                        : static_cast<int64_t>(rc.bottom) - rc.top;
}

int CSplitterLine::GetOffset() const {
    const int64_t extent = ExtentOfSet();
    if (extent <= 0) return 0;
    return FractionToPixels(extent, m_dOffset);
}

BOOL CSplitterLine::PointInLine(CPoint pt) {
    if (!IsVisible()) return FALSE;
    return m_rcItem.PtInRect(pt);
}

CRect CSplitterLine::GetClipCursorRect() {
    CRect rc = m_rcItem;
    // Only the axis of movement is widened, from the near edge of the first item to the far edge
    // of the second; across it the line's own bounds remain. Minimum sizes are left to MouseMove.
    if (m_eDirection == DIR_HORIZONTAL) {
        rc.top = m_pFirstPageItem ? m_pFirstPageItem->GetRect().top : 0;
        rc.bottom = m_pSecondPageItem ? m_pSecondPageItem->GetRect().bottom : 0;
    } else {
        rc.left = m_pFirstPageItem ? m_pFirstPageItem->GetRect().left : 0;
        rc.right = m_pSecondPageItem ? m_pSecondPageItem->GetRect().right : 0;
    }
    return rc;
}

CString CSplitterLine::_GetParameter(const char* name) { return LookupParam(m_mapParams, name); }

void CSplitterLine::_ChangeParameter(const char* name, const char* value, BOOL bSave) {
    ChangeParameter(FirstParametersElement(m_pXmlElement), m_mapParams, name, value, bSave);
}
