// Where the window system meets the drawing code: a device context over a
// pixel surface it does not own (the virtual screen), with its logical origin
// at a point of the surface and clipped to a region of it.
#pragma once

#include <cstdint>

#include "Region.h"
#include "platform/base/WinTypes.h"

// 32-bit pixels, bytes blue, green, red and a fourth byte. Row 0 is the top
// row; rows follow each other strideBytes apart (negative for bottom-up
// memory).
struct PixelSurface {
    uint32_t* topRow = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;
};

// A device context drawing into surface, logical (0,0) at deviceOrigin,
// never outside deviceClip (surface coordinates). Deleted with DeleteDC.
HDC CreateSurfaceDC(const PixelSurface& surface, POINT deviceOrigin, const Region& deviceClip);
// Replaces the clip that the window system imposes on such a context.
void SetSurfaceDCClip(HDC hdc, const Region& deviceClip);
