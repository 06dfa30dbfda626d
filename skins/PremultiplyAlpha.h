// Prepares a decoded image for alpha blending with per-pixel alpha.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/image/CImage.h"

// Multiplies blue, green and red of every pixel of a 32-bit image by its
// fourth byte A (each becomes value * A / 255, truncated) and leaves A as it
// is. Every 32-bit image is treated so, whether or not its fourth byte was
// meant as alpha. Nothing for a null image, one without a bitmap or pixels,
// fewer than 32 bits per pixel, or no width.
ZARNFRAME_API void PremultiplyAlpha(ATL::CImage* image);
