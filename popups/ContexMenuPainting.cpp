// How a menu window paints itself: background, left side bar and frame into
// the back buffer, then each visible item, then one copy to the window.
#include "popups/ContexMenuWnd.h"

#include "platform/image/CImage.h"
#include "platform/window/WindowDC.h"

namespace {

// Painting measures nothing itself: it relies on m_rcMenu and the m_rcItem rectangles left by the
// last _CalcMenuWndSize, and on m_pHotItem for the highlight. OnPaint prepares the buffer and the
// font, then hands each visible item to _DrawMenuItem or _DrawSeprator. The helpers put back the
// GDI objects they replace, because their pens and brushes are locals that must not be destroyed
// while selected.
const COLORREF kSeparatorColor = RGB(183, 195, 204);
const int kSidebarWidth = 30;
const int kSeparatorIndent = 31;
const int kSeparatorShortening = 34;
// By default an item spans x 2 to 140 in a window 138 wide. The band then covers 32 to 135: it
// starts where the side bar ends and stays clear of the frame at 137.
const int kHotBandLeft = 30;
const int kHotBandRightGap = 4;
const int kHotBandBottomGap = 2;
const int kIconColumnWidth = 26;
const int kTextIndent = 38;
const UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

bool HoldsBitmap(const ATL::CImage* pImage) { return pImage != nullptr && !pImage->IsNull(); }

// A right-pointing triangle whose tip is 10 pixels inside the item's right edge.
void DrawSubMenuArrow(CDC* pDC, const CRect& rc, int mid, COLORREF color) {
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    // For an item with right 140 and mid 14 the tip is (130, 14) and the base runs from (126, 10)
    // to (126, 18). Pen and brush share a colour, so the shape looks solid.
    POINT corners[3] = {{rc.right - 10, mid}, {rc.right - 14, mid - 4}, {rc.right - 14, mid + 4}};
    pDC->Polygon(corners, 3);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void DrawCheckMark(CDC* pDC, const CRect& rc, int mid, COLORREF color) {
    CPen pen(PS_SOLID, 2, color);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left + 10, mid);
    pDC->LineTo(rc.left + 15, mid + 5);
    pDC->LineTo(rc.left + 20, mid - 5);
    pDC->SelectObject(pOldPen);
}

// The whole image centred in the column at the item's left.
void DrawIcon(CDC* pDC, const ATL::CImage& image, const CRect& rc) {
    int w = image.GetWidth();
    int h = image.GetHeight();
    // A 16 by 16 image in the item at (2, 2), 25 high, lands at x = 2 + 5 = 7 and y = 2 + 4 = 6.
    // Source and target sizes are equal, so nothing is scaled.
    int x = rc.left + (kIconColumnWidth - w) / 2;
    int y = rc.top + (rc.Height() - h) / 2;
    image.Draw(pDC->m_hDC, x, y, w, h, 0, 0, w, h);
}

// The top quarter of the image centred in the delete area at the item's right.
void DrawDeletePicture(CDC* pDC, const ATL::CImage& image, const CRect& rc) {
    int w = image.GetWidth();
    // The drawn height is used for centring too: an image 64 high gives a 16-pixel picture,
    // centred as such in the row.
    int h = image.GetHeight() / 4;
    int x = rc.right - MENU_DELETE_AREA_WIDTH + (MENU_DELETE_AREA_WIDTH - w) / 2;
    int y = rc.top + (rc.Height() - h) / 2;
    image.Draw(pDC->m_hDC, x, y, w, h, 0, 0, w, h);
}

}  // namespace

void DrawSeparatorLine(CDC* pDC, CPoint ptStart, CPoint ptEnd) {
    CPen pen(PS_SOLID, 1, kSeparatorColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(ptStart);
    pDC->LineTo(ptEnd);
    pDC->SelectObject(pOldPen);
}

void CContexMenuWnd::OnPaint() {
    // Built before any early return, because its BeginPaint validates the window; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The buffer is kept between paintings and replaced only when the window outgrows it in either
    // direction, so a smaller menu reuses it.
    if (rcClient.Width() > m_dibBuffer.GetWidth() || rcClient.Height() > m_dibBuffer.GetHeight()) {
        m_dibBuffer.Clear();
        m_dibBuffer.Create(nullptr, rcClient.Width(), rcClient.Height());
    }
    m_dibBuffer.FlushRGB(s_color_background);
    CDC* pDC = m_dibBuffer.GetDC();
    if (pDC == nullptr) return;

    // Without this, text would paint a background box over the hot band.
    pDC->SetBkMode(TRANSPARENT);
    CRect rcSidebar(m_rcMenu.left, m_rcMenu.top, m_rcMenu.left + kSidebarWidth, m_rcMenu.bottom);
    pDC->FillSolidRect(&rcSidebar, s_color_background_left_sidebar);
    CBrush frameBrush(s_color_border);
    pDC->FrameRect(&rcClient, &frameBrush);

    CFont* pFont = m_pMenuFont != nullptr ? m_pMenuFont : s_pMenuFont;
    CFont* pOldFont = pFont != nullptr ? pDC->SelectObject(pFont) : nullptr;
    for (CMenuItemData* pItem : m_vecMenuItems) {
        if (!pItem->m_bVisible) continue;
        if (pItem->m_bSeparator)
            _DrawSeprator(pDC, pItem->m_rcItem.left + kSeparatorIndent, pItem->m_rcItem.top);
        else
            _DrawMenuItem(pDC, pItem, pItem->m_rcItem);
    }
    if (pOldFont != nullptr) pDC->SelectObject(pOldFont);

    m_dibBuffer.DrawTo(&dc);
}

void CContexMenuWnd::_DrawSeprator(CDC* pDC, int x, int y) {
    // With x = 33 and a width of 138 the line ends at 137. LineTo leaves out its end point, so the
    // last pixel is 136, just beside the frame.
    DrawSeparatorLine(pDC, CPoint(x, y), CPoint(x + m_rcMenu.Width() - kSeparatorShortening, y));
}

void CContexMenuWnd::_DrawMenuItem(CDC* pDC, CMenuItemData* pItem, const CRect& rc) {
    if (pDC == nullptr || pItem == nullptr) return;
    int mid = (rc.top + rc.bottom) / 2;
    bool isHot = pItem == m_pHotItem;

    pDC->SetTextColor(pItem->m_bDisable ? s_color_text_disable : s_color_text);
    // The band must come first, since it would cover the arrow, the delete picture and the text.
    if (isHot) {
        CBrush hoverBrush(s_color_hover);
        CRect rcBand(rc.left + kHotBandLeft, rc.top, rc.right - kHotBandRightGap,
                     rc.bottom - kHotBandBottomGap);
        pDC->FillRect(&rcBand, &hoverBrush);
    }
    if (pItem->m_pSubMenuWnd != nullptr) DrawSubMenuArrow(pDC, rc, mid, s_color_mark);
    if (pItem->m_bSelected) DrawCheckMark(pDC, rc, mid, s_color_mark);
    if ((pItem->m_dwStyle & MENU_STYLE_ICON) && HoldsBitmap(pItem->m_pIcon))
        DrawIcon(pDC, *pItem->m_pIcon, rc);
    if ((pItem->m_dwStyle & MENU_STYLE_DELETABLE) && isHot && HoldsBitmap(pItem->m_pIcon))
        DrawDeletePicture(pDC, *pItem->m_pIcon, rc);

    CRect rcText(rc.left + kTextIndent, rc.top, rc.right, rc.bottom);
    CFont* pOldFont = nullptr;
    bool useLinkFont = (pItem->m_dwStyle & MENU_STYLE_LINK) && pItem->m_bHot &&
                       s_pMenuLinkFont != nullptr;
    // Only a hot link item changes the font; it is put back below so that the next item gets the
    // menu font again.
    if (useLinkFont) pOldFont = pDC->SelectObject(s_pMenuLinkFont);
    pDC->DrawText(pItem->m_strText, &rcText, kTextFormat);
    if (pOldFont != nullptr) pDC->SelectObject(pOldFont);
}
