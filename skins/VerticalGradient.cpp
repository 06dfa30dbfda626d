/*
 * Turns the two colours into the upper left and lower right corner vertices of one rectangle and
 * leaves the interpolation between them to GDI.
 */
#include "VerticalGradient.h"

namespace {

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    TRIVERTEX vertex{};
    vertex.x = x;
    vertex.y = y;
    vertex.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    vertex.Alpha = 0;
    return vertex;
}

}  // namespace

void FillVerticalGradient(CDC* pDC, const RECT* pRect, COLORREF clrTop, COLORREF clrBottom) {
    if (!pDC || !pDC->m_hDC || !pRect) return;
    TRIVERTEX vertices[2] = {Vertex(pRect->left, pRect->top, clrTop),
                             Vertex(pRect->right, pRect->bottom, clrBottom)};
    // The two numbers are indices into vertices: upper left corner first, then lower right.
    GRADIENT_RECT rect{0, 1};
    GradientFill(pDC->m_hDC, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}
