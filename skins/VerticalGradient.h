// The vertical gradient that every background of the library is drawn with.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/graphics/CDC.h"

// Fills the rectangle with a gradient from clrTop along its top edge to
// clrBottom along its bottom edge, constant along each row (GradientFill,
// GRADIENT_FILL_RECT_V; each 8-bit channel c becomes the 16-bit c x 256, and
// the fourth byte of the pixels becomes 0). Nothing when pDC, its output
// context or the rectangle is null.
ZARNFRAME_API void FillVerticalGradient(CDC* pDC, const RECT* pRect, COLORREF clrTop,
                                        COLORREF clrBottom);
