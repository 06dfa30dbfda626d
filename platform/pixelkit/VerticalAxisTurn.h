// The kit's road for a picture turned only about a vertical axis (no turn
// about X or Z): every target column then shows one source column, scaled
// vertically by the perspective, so the picture is resampled column by
// column instead of through a general projective map.
#pragma once

#include <cstdint>

#include "Projection.h"
#include "RasterBitmap.h"
#include "SpanBlend.h"
#include "platform/base/Geometry.h"

// Whether the placement turns about a vertical axis only.
bool TurnsAboutVerticalAxisOnly(const BitmapPlacement& placement);

// Draws the source placed so into the target within area (target
// coordinates, inside the target): bilinear sampling of the pixel centres
// (7-bit weights, edge pixels repeated), source-over through the coverage of
// the landed quadrilateral, whose left and right edges are vertical. Nothing
// for a placement that shows the picture edge-on or puts it behind the eye.
void DrawAboutVerticalAxis(RasterBitmap* target, const RECT& area, const RasterBitmap* source,
                           const BitmapPlacement& placement, SpanRoad road = FastestSpanRoad());

// One bilinear sample as the road takes it: the four pixels around the
// point, weights a (towards tr and br) and b (towards bl and br) in 128ths;
// each channel is the weighted sum truncated.
uint32_t BilinearSample(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int a, int b);
