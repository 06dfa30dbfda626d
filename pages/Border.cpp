/*
 * Paints up to two one-pixel lines along each side of a rectangle and restores the device context
 * afterwards. Shifted coordinates are limited to the int range, so extreme rectangles do not
 * overflow.
 */
#include "Border.h"

#include "TemplateNumbers.h"
#include "platform/graphics/CDC.h"

namespace {

// A coordinate moved by a pixel or two, kept in the int range.
int Moved(int value, int by) { return SaturateToInt(static_cast<int64_t>(value) + by); }

// LineTo leaves out its end point, so callers pass an end one pixel beyond the last one wanted.
void DrawLine(CDC* pDC, CPen* pen, int x1, int y1, int x2, int y2) {
    pDC->SelectObject(pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

}  // namespace

void CBorder::Draw(CDC* pDC, CRect& rc, int nLeft, int nTop, int nRight, int nBottom) {
    if (nLeft == 0 && nTop == 0 && nRight == 0 && nBottom == 0) return;
    CPen light(PS_SOLID, 1, m_clrLight);
    CPen dark(PS_SOLID, 1, m_clrDark);
    const int saved = pDC->SaveDC();
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    if (nLeft > 0) {
        // For rc (10, 10, 50, 30) the light line covers x = 9 from y = 9 to 29, and the dark one x
        // = 8 from y = 8 to 30.
        DrawLine(pDC, &light, Moved(L, -1), Moved(T, -1), Moved(L, -1), B);
        if (nLeft > 1) DrawLine(pDC, &dark, Moved(L, -2), Moved(T, -2), Moved(L, -2), Moved(B, 1));
    }
    if (nTop > 0) {
        DrawLine(pDC, &light, Moved(L, -1), Moved(T, -1), Moved(R, 1), Moved(T, -1));
        if (nTop > 1) DrawLine(pDC, &dark, Moved(L, -2), Moved(T, -2), Moved(R, 2), Moved(T, -2));
    }
    if (nRight > 0) {
        DrawLine(pDC, &light, R, Moved(T, -1), R, Moved(B, 1));
        if (nRight > 1) DrawLine(pDC, &dark, Moved(R, 1), Moved(T, -2), Moved(R, 1), Moved(B, 2));
    }
    if (nBottom > 0) {
        DrawLine(pDC, &light, Moved(L, -1), B, Moved(R, 1), B);
        if (nBottom > 1) DrawLine(pDC, &dark, Moved(L, -2), Moved(B, 1), Moved(R, 2), Moved(B, 1));
    }
    // Also deselects the pens before their destructors delete them.
    pDC->RestoreDC(saved);
}
