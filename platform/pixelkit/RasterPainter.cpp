#include "RasterPainter.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

#include "Projection.h"
#include "VerticalAxisTurn.h"
#include "platform/base/InjectedFailures.h"

struct RasterPainter {
    RasterBitmap* target;
    RECT clip;
};

namespace {

// The destination is drawn in square tiles, each with a transform relative to
// the tile and to the part of the source it sees. Keeping the coordinates
// small keeps pixman's 16.16 fixed-point matrix precise for large pictures.
constexpr int kTileSize = 64;
// Pixels of source kept around a tile's footprint for the bilinear filter.
constexpr int kFootprintMargin = 2;
// Half of pixman's 16.16 range.
constexpr double kFixedBound = 16384.0;

InjectedFailures g_painterFailures;
std::atomic<int> g_livePainters{0};
std::atomic<bool> g_generalRoadOnly{false};

LONG ClampToLong(double value, LONG low, LONG high) {
    return static_cast<LONG>(std::clamp(value, double(low), double(high)));
}

pixman_image_t* WrapPixels(const RasterBitmap* bitmap, int left, int top, int width, int height) {
    auto* first = reinterpret_cast<uint32_t*>(bitmap->rows[top] + ptrdiff_t{left} * 4);
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, first, bitmap->pitch);
}

double QuadArea(const RasterPoint c[4]) {
    double twice = 0;
    for (int i = 0; i < 4; ++i) {
        const RasterPoint& a = c[i];
        const RasterPoint& b = c[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// The pixels the quadrilateral touches, within clip.
RECT QuadBounds(const RasterPoint c[4], const RECT& clip) {
    double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return RECT{ClampToLong(std::floor(minX), clip.left, clip.right),
                ClampToLong(std::floor(minY), clip.top, clip.bottom),
                ClampToLong(std::ceil(maxX), clip.left, clip.right),
                ClampToLong(std::ceil(maxY), clip.top, clip.bottom)};
}

// The part of a convex polygon on the inner side of one edge of a box
// (axis 0: x, 1: y; keep values above `limit` when `above`).
std::vector<RasterPoint> ClipToHalfPlane(const std::vector<RasterPoint>& polygon, int axis,
                                         double limit, bool above) {
    auto coordinate = [axis](const RasterPoint& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const RasterPoint& p) {
        return above ? coordinate(p) >= limit : coordinate(p) <= limit;
    };
    std::vector<RasterPoint> clipped;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const RasterPoint& a = polygon[i];
        const RasterPoint& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) clipped.push_back(a);
        if (inside(a) != inside(b)) {
            const double t = (limit - coordinate(a)) / (coordinate(b) - coordinate(a));
            clipped.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return clipped;
}

pixman_point_fixed_t ToFixed(const RasterPoint& p, const RECT& origin) {
    return {pixman_double_to_fixed(p.x - origin.left), pixman_double_to_fixed(p.y - origin.top)};
}

// An a8 image of the area's size holding the anti-aliased coverage of the
// quadrilateral. The quadrilateral is first cut to the area (with a pixel to
// spare), so that far-off corners stay within pixman's fixed-point range,
// then drawn as a fan of triangles that share their edges exactly.
pixman_image_t* MakeCoverageMask(const RasterPoint c[4], const RECT& area) {
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, area.right - area.left,
                                                    area.bottom - area.top, nullptr, 0);
    if (!mask) return nullptr;
    std::vector<RasterPoint> polygon(c, c + 4);
    polygon = ClipToHalfPlane(polygon, 0, area.left - 1.0, true);
    polygon = ClipToHalfPlane(polygon, 0, area.right + 1.0, false);
    polygon = ClipToHalfPlane(polygon, 1, area.top - 1.0, true);
    polygon = ClipToHalfPlane(polygon, 1, area.bottom + 1.0, false);
    std::vector<pixman_triangle_t> fan;
    for (size_t i = 2; i < polygon.size(); ++i) {
        fan.push_back({ToFixed(polygon[0], area), ToFixed(polygon[i - 1], area),
                       ToFixed(polygon[i], area)});
    }
    if (!fan.empty()) pixman_add_triangles(mask, 0, 0, int(fan.size()), fan.data());
    return mask;
}

bool MaskTileIsEmpty(pixman_image_t* mask, int left, int top, int width, int height) {
    const auto* bits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(mask));
    const int stride = pixman_image_get_stride(mask);
    for (int row = top; row < top + height; ++row) {
        const uint8_t* line = bits + ptrdiff_t{row} * stride + left;
        if (std::any_of(line, line + width, [](uint8_t a) { return a != 0; })) return false;
    }
    return true;
}

// The part of the source that the tile's pixels sample, with a margin for
// the filter; the whole source when a tile corner lies beyond the horizon.
RECT SourceFootprint(const ProjectiveMap& toSource, const RECT& tile, int width, int height) {
    const double xs[4] = {double(tile.left), double(tile.right), double(tile.right),
                          double(tile.left)};
    const double ys[4] = {double(tile.top), double(tile.top), double(tile.bottom),
                          double(tile.bottom)};
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (int i = 0; i < 4; ++i) {
        RasterPoint p;
        if (!toSource.Apply(xs[i], ys[i], &p)) return RECT{0, 0, width, height};
        minU = i ? std::min(minU, p.x) : p.x;
        maxU = i ? std::max(maxU, p.x) : p.x;
        minV = i ? std::min(minV, p.y) : p.y;
        maxV = i ? std::max(maxV, p.y) : p.y;
    }
    RECT part;
    part.left = ClampToLong(std::floor(minU) - kFootprintMargin, 0, width - 1);
    part.top = ClampToLong(std::floor(minV) - kFootprintMargin, 0, height - 1);
    part.right = ClampToLong(std::ceil(maxU) + kFootprintMargin, part.left + 1, width);
    part.bottom = ClampToLong(std::ceil(maxV) + kFootprintMargin, part.top + 1, height);
    return part;
}

bool IsNear(double value, double target) { return std::fabs(value - target) < 1e-9; }

// A map that moves by whole pixels and does nothing else: sampled without
// filtering, it copies the source exactly.
bool IsWholePixelMove(const ProjectiveMap& map, double* dx, double* dy) {
    const double w = map.m[2][2];
    if (!(w > 0)) return false;
    const double a = map.m[0][0] / w, b = map.m[0][1] / w, d = map.m[1][0] / w;
    const double e = map.m[1][1] / w, g = map.m[2][0] / w, h = map.m[2][1] / w;
    *dx = map.m[0][2] / w;
    *dy = map.m[1][2] / w;
    return IsNear(a, 1) && IsNear(b, 0) && IsNear(d, 0) && IsNear(e, 1) && IsNear(g, 0) &&
           IsNear(h, 0) && IsNear(*dx, std::round(*dx)) && IsNear(*dy, std::round(*dy));
}

// The largest magnitude among the map's entries and the homogeneous
// components it gives over a width x height tile (they are linear, so the
// tile's corners bound them).
double LargestMagnitude(const ProjectiveMap& map, int width, int height) {
    double largest = 0;
    for (const auto& row : map.m) {
        for (double v : row) largest = std::max(largest, std::fabs(v));
    }
    const double xs[4] = {0, double(width), double(width), 0};
    const double ys[4] = {0, 0, double(height), double(height)};
    for (int i = 0; i < 4; ++i) {
        for (const auto& row : map.m) {
            largest = std::max(largest, std::fabs(row[0] * xs[i] + row[1] * ys[i] + row[2]));
        }
    }
    return largest;
}

// Gives the source image the transform from tile pixels to its own pixels.
bool SetSamplingTransform(pixman_image_t* source, const ProjectiveMap& tileToSource, int width,
                          int height) {
    double dx, dy;
    pixman_transform_t fixedMatrix;
    if (IsWholePixelMove(tileToSource, &dx, &dy)) {
        pixman_transform_init_translate(&fixedMatrix, pixman_int_to_fixed(std::lround(dx)),
                                        pixman_int_to_fixed(std::lround(dy)));
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        return pixman_image_set_transform(source, &fixedMatrix);
    }
    pixman_f_transform floating;
    const ProjectiveMap& map = tileToSource;
    if (map.m[2][0] == 0 && map.m[2][1] == 0) {
        // Affine: pixman then takes the denominator as 1.
        if (!(map.m[2][2] > 0)) return false;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) floating.m[row][col] = map.m[row][col] / map.m[2][2];
        }
    } else {
        // Pixman holds the transformed point in 16.16 before it divides, so
        // the matrix is scaled until that point stays in range; a power of
        // two keeps exact entries exact.
        const double largest = LargestMagnitude(map, width, height);
        if (!(largest > 0) || !std::isfinite(largest)) return false;
        int exponent;
        std::frexp(kFixedBound / largest, &exponent);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                floating.m[row][col] = std::ldexp(map.m[row][col], exponent - 1);
            }
        }
    }
    if (!pixman_transform_from_pixman_f_transform(&fixedMatrix, &floating)) return false;
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return pixman_image_set_transform(source, &fixedMatrix);
}

struct QuadJob {
    const RasterBitmap* source;
    ProjectiveMap toSource;  // target pixels to source pixels
    pixman_image_t* target;
    pixman_image_t* mask;    // coverage over `area`
    RECT area;
};

void DrawTile(const QuadJob& job, const RECT& tile) {
    const int width = tile.right - tile.left, height = tile.bottom - tile.top;
    if (MaskTileIsEmpty(job.mask, tile.left - job.area.left, tile.top - job.area.top, width,
                        height)) {
        return;
    }
    const RECT part = SourceFootprint(job.toSource, tile, job.source->width, job.source->height);
    pixman_image_t* source = WrapPixels(job.source, part.left, part.top, part.right - part.left,
                                        part.bottom - part.top);
    if (!source) return;
    const ProjectiveMap tileToSource =
        ProjectiveMap::Translation(-part.left, -part.top)
            .After(job.toSource.After(ProjectiveMap::Translation(tile.left, tile.top)));
    // The coverage mask draws the edges; padding keeps the filter from
    // fading them a second time against transparent pixels.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    if (SetSamplingTransform(source, tileToSource, width, height)) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, job.mask, job.target, 0, 0,
                                 tile.left - job.area.left, tile.top - job.area.top, tile.left,
                                 tile.top, width, height);
    }
    pixman_image_unref(source);
}

void DrawQuad(RasterPainter* painter, const RECT& clip, const RasterBitmap* source,
              const RasterPoint corners[4]) {
    if (QuadArea(corners) < 1e-6) return;
    ProjectiveMap toTarget;
    QuadJob job{source, {}, nullptr, nullptr, QuadBounds(corners, clip)};
    if (IsRectEmpty(&job.area)) return;
    if (!toTarget.SetRectToQuad(source->width, source->height, corners)) return;
    if (!toTarget.Invert(&job.toSource)) return;

    const RasterBitmap* target = painter->target;
    job.target = WrapPixels(target, 0, 0, target->width, target->height);
    job.mask = MakeCoverageMask(corners, job.area);
    if (job.target && job.mask) {
        for (LONG top = job.area.top; top < job.area.bottom; top += kTileSize) {
            for (LONG left = job.area.left; left < job.area.right; left += kTileSize) {
                DrawTile(job, RECT{left, top, std::min<LONG>(left + kTileSize, job.area.right),
                                   std::min<LONG>(top + kTileSize, job.area.bottom)});
            }
        }
    }
    if (job.mask) pixman_image_unref(job.mask);
    if (job.target) pixman_image_unref(job.target);
}

}  // namespace

RasterPainter* CreateRasterPainter(RasterBitmap* target) {
    if (!target || g_painterFailures.Take()) return nullptr;
    auto* painter = new (std::nothrow) RasterPainter{target, RECT{0, 0, target->width, target->height}};
    if (painter) ++g_livePainters;
    return painter;
}

void DestroyRasterPainter(RasterPainter* painter) {
    if (!painter) return;
    delete painter;
    --g_livePainters;
}

RasterBitmap* GetRasterPainterTarget(const RasterPainter* painter) {
    return painter ? painter->target : nullptr;
}

RECT GetRasterPainterClip(const RasterPainter* painter) {
    return painter ? painter->clip : RECT{0, 0, 0, 0};
}

int DrawBitmap3D(RasterPainter* painter, const RECT* clip, const RasterBitmap* source,
                 double x, double y, double z, double ox, double oy, double sx, double sy,
                 double ax, double ay, double az) {
    if (!painter || !source) return -1;
    RECT area = painter->clip;
    if (clip && !IntersectRect(&area, &painter->clip, clip)) return 0;
    RasterPoint corners[4];
    const BitmapPlacement placement{x, y, z, ox, oy, sx, sy, ax, ay, az};
    if (!g_generalRoadOnly && TurnsAboutVerticalAxisOnly(placement)) {
        DrawAboutVerticalAxis(painter->target, area, source, placement);
        return 0;
    }
    if (ProjectBitmapCorners(source->width, source->height, placement, corners)) {
        DrawQuad(painter, area, source, corners);
    }
    return 0;
}

int DrawBitmap2D(RasterPainter* painter, const RECT* clip, const RasterBitmap* source,
                 double x, double y, double ox, double oy, double sx, double sy, double az) {
    return DrawBitmap3D(painter, clip, source, x, y, 0, ox, oy, sx, sy, 0, 0, az);
}

void SetRasterPainterFailures(int count) { g_painterFailures.Set(count); }

int GetLiveRasterPainterCount() { return g_livePainters; }

bool SetRasterPainterGeneralRoadOnly(bool generalOnly) { return g_generalRoadOnly.exchange(generalOnly); }
