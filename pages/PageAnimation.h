// The pictures of a group switch's flip: a snapshot's rectangle copied into
// an animation bitmap that the pixel kit can draw.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/Geometry.h"
#include "platform/image/CImage.h"

struct RasterBitmap;

// Copies the rectangle rc of the snapshot into the top-left corner of
// pBitmap, which is reused while it is at least rc's size and otherwise
// replaced by a new bitmap of exactly that size. Pixels whose fourth byte is
// 0 become opaque (the window system's drawing leaves 0 there, and the flip
// blends source over). The bitmap to keep: pBitmap unchanged when there is no
// snapshot, null when no new bitmap can be made (pBitmap is gone then).
ZARNFRAME_API RasterBitmap* CopySnapshotToDibBitmap(CImage* pImage, RasterBitmap* pBitmap,
                                                    const CRect& rc);
