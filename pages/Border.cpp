#include "Border.h"

#include "platform/graphics/CDC.h"

namespace {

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
        DrawLine(pDC, &light, L - 1, T - 1, L - 1, B);
        if (nLeft > 1) DrawLine(pDC, &dark, L - 2, T - 2, L - 2, B + 1);
    }
    if (nTop > 0) {
        DrawLine(pDC, &light, L - 1, T - 1, R + 1, T - 1);
        if (nTop > 1) DrawLine(pDC, &dark, L - 2, T - 2, R + 2, T - 2);
    }
    if (nRight > 0) {
        DrawLine(pDC, &light, R, T - 1, R, B + 1);
        if (nRight > 1) DrawLine(pDC, &dark, R + 1, T - 2, R + 1, B + 2);
    }
    if (nBottom > 0) {
        DrawLine(pDC, &light, L - 1, B, R + 1, B);
        if (nBottom > 1) DrawLine(pDC, &dark, L - 2, B + 1, R + 2, B + 1);
    }
    pDC->RestoreDC(saved);
}
