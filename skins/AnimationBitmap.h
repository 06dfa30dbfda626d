// Animation bitmaps: one block of 32-bit pixels that both the window
// system's drawing and the pixel kit can use. A DIB section (so that a
// device context can select it and an image can attach to it) wrapped as a
// pixel-kit record over the same pixels, row 0 at the top, whose user field
// holds the section's handle. The page keeps three: the buffer that the
// group-switch flip is drawn into and the pictures of the outgoing and the
// incoming child.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/graphics/GdiApi.h"
#include "platform/pixelkit/RasterBitmap.h"

// A 32-bit BI_BITFIELDS section (masks 0x00FF0000, 0x0000FF00, 0x000000FF and
// 0xFF000000 for red, green, blue and alpha): bottom-up for a positive
// height, top-down for a negative one. The pixel pointer is written through
// ppBits when it is not null. NULL when the section cannot be made.
ZARNFRAME_API HBITMAP CreateArgbDib(int width, int height, void** ppBits);

// A top-down section of width x height and a pixel-kit record over its
// pixels (pitch width x 4, A8R8G8B8, outside pixels); the record's user field
// holds the section's HBITMAP. Null when either cannot be made; nothing is
// left behind then.
ZARNFRAME_API RasterBitmap* CreateDibBitmap(int width, int height);

// Deletes the section and releases the record; the pixels go with the
// section. Null is accepted.
ZARNFRAME_API void DestroyDibBitmap(RasterBitmap* pBitmap);
