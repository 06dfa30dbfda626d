/*
 * Paints the demo's views, each of which lets the base class draw first and then adds its own
 * content. Colours and fonts are looked up through the page's resource manager on each draw, so
 * nothing from the skin is cached here. Without a page or manager the look-ups return a not-found
 * colour or a null font.
 */
#include "DemoBlocks.h"

#include <cmath>

#include "pages/Page.h"
#include "platform/graphics/CDC.h"
#include "skins/ResourceManager.h"

COLORREF DemoBlock::SkinColor(const char* name) {
    CResourceManager* resources = m_pPage ? m_pPage->GetResourceManager() : nullptr;
    return resources ? resources->GetAppColor(name) : SKIN_COLOR_NOT_FOUND;
}

CFont* DemoBlock::SkinFont(const char* name) {
    CResourceManager* resources = m_pPage ? m_pPage->GetResourceManager() : nullptr;
    return resources ? resources->GetAppFont(name) : nullptr;
}

namespace {

// Text in a font of the skin, put back afterwards.
void DrawSkinText(CDC* pDC, CFont* font, COLORREF color, const char* text, CRect rc) {
    // With a null font the text is drawn in whatever font the device context already has.
    CFont* previous = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(color);
    pDC->DrawText(text, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (previous) pDC->SelectObject(previous);
}

}  // namespace

void LabelBlock::Draw(CDC* pDC) {
    CBlockWnd::Draw(pDC);
    CRect rc;
    GetClientRect(&rc);
    rc.left += 12;
    DrawSkinText(pDC, SkinFont("font_title"), SkinColor("color_title_text"), _GetParameter("text"), rc);
}

void ListBlock::Draw(CDC* pDC) {
    CBlockWnd::Draw(pDC);
    CRect rc;
    GetClientRect(&rc);
    const char* rows[] = {"ZRN  12.40  +1.2%", "FRM   8.15  -0.4%", "PGS  31.02  +0.9%",
                          "BLK   4.77  +2.6%", "SPL  19.30  -1.1%"};
    for (int i = 0; i < 5; ++i) {
        CRect row(rc.left, rc.top + i * 28, rc.right, rc.top + (i + 1) * 28);
        if (i % 2) pDC->FillSolidRect(&row, SkinColor("color_row_alt"));
        // Indented only after the fill, so the stripe spans the full width. Row 1 covers 28 to 56
        // and is the first one striped.
        row.left += 10;
        DrawSkinText(pDC, SkinFont("font_text"), SkinColor("color_text"), rows[i], row);
    }
}

void ChartBlock::Draw(CDC* pDC) {
    CBlockWnd::Draw(pDC);
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() < 2 || rc.Height() < 2) return;
    CPen pen(PS_SOLID, 2, SkinColor("color_chart_line"));
    // The old pen must be selected back before the local pen is destroyed at the end of the
    // method.
    CPen* previous = pDC->SelectObject(&pen);
    for (int x = 0; x < rc.Width(); x += 4) {
        // One shift moves the curve by 8 pixels, or 0.2 radians; a full wave is about 251 pixels
        // wide.
        double phase = (x + m_nShift * 8) / 40.0;
        // Subtracted because y grows downwards: a height of 90 gives values from 15 to 75.
        int y = rc.Height() / 2 - static_cast<int>(std::sin(phase) * rc.Height() / 3);
        if (x == 0)
            pDC->MoveTo(x, y);
        else
            pDC->LineTo(x, y);
    }
    pDC->SelectObject(previous);
}

BOOL ChartBlock::HandleKeyDown(int nKey) {
    if (nKey != VK_LEFT && nKey != VK_RIGHT) return FALSE;
    m_nShift += nKey == VK_RIGHT ? 1 : -1;
    InvalidateRect(nullptr, FALSE);
    return TRUE;
}
