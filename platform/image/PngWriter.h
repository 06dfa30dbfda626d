// Saving 32-bit pixel surfaces (the virtual screen, a window's surface, a DIB
// section) as PNG files. The files are 8-bit RGB: the fourth byte of each
// pixel is not written, since drawing leaves it 0 on opaque pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/SurfaceDC.h"

// The PNG bytes of the surface; false for an empty surface or when libpng
// fails.
bool EncodePixelSurfacePng(const PixelSurface& surface, std::vector<uint8_t>* png);
// Writes them to a file (a system path); false when encoding or writing fails.
bool SavePixelSurfacePng(const PixelSurface& surface, const char* path);
