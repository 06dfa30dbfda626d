// The kit's painter: draws a whole 32-bit source bitmap into a target bitmap
// turned in three dimensions with perspective, with anti-aliased edges and
// source-over blending of premultiplied colours.
#pragma once

#include "RasterBitmap.h"
#include "platform/base/Geometry.h"

struct RasterPainter;

// A painter for the target, its clip the whole target. Null for a null
// target or when it cannot be made.
RasterPainter* CreateRasterPainter(RasterBitmap* target);
// Null is accepted.
void DestroyRasterPainter(RasterPainter* painter);
// The painter's target and clip rectangle.
RasterBitmap* GetRasterPainterTarget(const RasterPainter* painter);
RECT GetRasterPainterClip(const RasterPainter* painter);

// Draws the whole source into the painter's target inside clip (target
// coordinates, intersected with the painter's clip; null for the painter's
// clip alone). The corners land as ProjectBitmapCorners (Projection.h) tells;
// the source is mapped onto the quadrilateral of the landed corners with
// perspective, sampled bilinearly, and blended source-over through a mask
// that anti-aliases the quadrilateral's edges. A turn about a vertical axis
// alone is resampled column by column (VerticalAxisTurn.h), the same
// sampling within 1 per channel. A placement that is a
// whole-pixel move of an unscaled, unturned source copies its pixels exactly.
// Nothing is drawn for a placement that puts a corner behind the eye or folds
// the picture to a line (an angle of 90 degrees about X or Y). Returns 0, or
// -1 for a null painter or source.
int DrawBitmap3D(RasterPainter* painter, const RECT* clip, const RasterBitmap* source,
                 double x, double y, double z, double ox, double oy, double sx, double sy,
                 double ax, double ay, double az);
// The plain 2-D turn by az (degrees): DrawBitmap3D with ax = ay = 0, where z
// has no effect.
int DrawBitmap2D(RasterPainter* painter, const RECT* clip, const RasterBitmap* source,
                 double x, double y, double ox, double oy, double sx, double sy, double az);

// Test seams. The next `count` painter creations fail.
void SetRasterPainterFailures(int count);
// While set, a turn about a vertical axis alone also takes the general
// projective road (which every other placement takes); returns the
// previous setting.
bool SetRasterPainterGeneralRoadOnly(bool generalOnly);
// Painters made and not yet destroyed.
int GetLiveRasterPainterCount();
