// Pixels, rectangles, lines and polygons.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Drawing.h"
#include "GdiApi.h"

namespace {

struct PenStroke {
    bool visible = false;
    int width = 1;
    uint32_t pixel = 0;
};

PenStroke StrokeOf(const DeviceContext& dc) {
    PenStroke stroke;
    const PenObject* pen = CurrentPen(dc);
    if (!pen || pen->pen.lopnStyle == PS_NULL) return stroke;
    stroke.visible = true;
    stroke.width = std::max(1, static_cast<int>(pen->pen.lopnWidth.x));
    stroke.pixel = ColorToPixel(pen->pen.lopnColor);
    return stroke;
}

// The device rectangle a pen of that width paints for the points of a line
// from (x0, y0) to (x1, y1), both included.
RECT StrokeBox(int x0, int y0, int x1, int y1, int width) {
    const int before = width / 2;
    return RECT{std::min(x0, x1) - before, std::min(y0, y1) - before, std::max(x0, x1) - before + width,
                std::max(y0, y1) - before + width};
}

// A line from (x0, y0) to (x1, y1) in device coordinates, the end point
// left out.
void StrokeLine(const Drawing& drawing, int x0, int y0, int x1, int y1, const PenStroke& stroke) {
    if (!stroke.visible || (x0 == x1 && y0 == y1)) return;
    if (y0 == y1 || x0 == x1) {
        // Axis-aligned: the points from the start up to one short of the end.
        const int lastX = x0 == x1 ? x0 : x1 + (x0 < x1 ? -1 : 1);
        const int lastY = y0 == y1 ? y0 : y1 + (y0 < y1 ? -1 : 1);
        FillDeviceRect(drawing, StrokeBox(x0, y0, lastX, lastY, stroke.width), stroke.pixel);
        return;
    }
    const std::vector<RECT> clip =
        drawing.ClipRects(StrokeBox(x0, y0, x1, y1, stroke.width));
    if (clip.empty()) return;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (int x = x0, y = y0; x != x1 || y != y1;) {
        const RECT dot = StrokeBox(x, y, x, y, stroke.width);
        for (const RECT& rc : clip) {
            RECT part;
            if (!IntersectRect(&part, &dot, &rc)) continue;
            for (int py = part.top; py < part.bottom; ++py)
                drawing.target.FillSpan(part.left, part.right, py, stroke.pixel);
        }
        const int twice = 2 * error;
        if (twice >= dy) { error += dy; x += sx; }
        if (twice <= dx) { error += dx; y += sy; }
    }
}

// The smallest integer not below num / den (den > 0).
int64_t CeilDiv(int64_t num, int64_t den) {
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

// Rows of a polygon filled by the alternate rule. As on the original
// platform a pixel is filled when its integer point lies inside, a point
// on a left or top edge counting as inside and one on a right or bottom
// edge as outside; the outline drawn afterwards covers those edges. Each
// edge crosses the rows from its upper end up to one short of its lower
// end, and every crossing is rounded up exactly, in integers.
void FillPolygon(const Drawing& drawing, const POINT* points, int count, uint32_t pixel) {
    LONG top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    std::vector<int64_t> crossings;
    for (int64_t y = top; y < bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if ((a.y <= y) == (b.y <= y)) continue;
            const int64_t dy = int64_t(b.y) - a.y;
            const int64_t num = int64_t(a.x) * dy + (y - a.y) * (int64_t(b.x) - a.x);
            // The first pixel at or right of the crossing.
            crossings.push_back(dy > 0 ? CeilDiv(num, dy) : CeilDiv(-num, -dy));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            if (crossings[i] >= crossings[i + 1]) continue;
            const RECT span{static_cast<LONG>(crossings[i]), static_cast<LONG>(y),
                            static_cast<LONG>(crossings[i + 1]), static_cast<LONG>(y + 1)};
            FillDeviceRect(drawing, drawing.ToDevice(span), pixel);
        }
    }
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
    Drawing drawing;
    if (!BeginDrawing(hdc, drawing)) return CLR_INVALID;
    const int dx = x + drawing.origin.x, dy = y + drawing.origin.y;
    if (!drawing.Contains(dx, dy)) return CLR_INVALID;
    return PixelToColor(drawing.target.Get(dx, dy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Drawing drawing;
    if (!BeginDrawing(hdc, drawing)) return CLR_INVALID;
    const int dx = x + drawing.origin.x, dy = y + drawing.origin.y;
    if (!drawing.Contains(dx, dy)) return CLR_INVALID;
    drawing.target.Put(dx, dy, ColorToPixel(color));
    return color & 0x00FFFFFF;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Drawing drawing;
    const BrushObject* object = GdiLookupAs<BrushObject>(brush, GdiKind::Brush);
    if (!rect || !object || !BeginDrawing(hdc, drawing)) return FALSE;
    if (object->brush.lbStyle != BS_NULL)
        FillDeviceRect(drawing, drawing.ToDevice(*rect), ColorToPixel(object->brush.lbColor));
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Drawing drawing;
    const BrushObject* object = GdiLookupAs<BrushObject>(brush, GdiKind::Brush);
    if (!rect || !object || !BeginDrawing(hdc, drawing)) return FALSE;
    const RECT rc = drawing.ToDevice(*rect);
    if (object->brush.lbStyle == BS_NULL || rc.right <= rc.left || rc.bottom <= rc.top) return TRUE;
    const uint32_t pixel = ColorToPixel(object->brush.lbColor);
    FillDeviceRect(drawing, RECT{rc.left, rc.top, rc.right, rc.top + 1}, pixel);
    FillDeviceRect(drawing, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, pixel);
    FillDeviceRect(drawing, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, pixel);
    FillDeviceRect(drawing, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, pixel);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Drawing drawing;
    if (!BeginDrawing(hdc, drawing)) return FALSE;
    const POINT from = drawing.dc->state.position;
    StrokeLine(drawing, from.x + drawing.origin.x, from.y + drawing.origin.y, x + drawing.origin.x,
               y + drawing.origin.y, StrokeOf(*drawing.dc));
    drawing.dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Drawing drawing;
    if (!points || count < 2 || !BeginDrawing(hdc, drawing)) return FALSE;
    const BrushObject* brush = CurrentBrush(*drawing.dc);
    if (brush && brush->brush.lbStyle != BS_NULL)
        FillPolygon(drawing, points, count, ColorToPixel(brush->brush.lbColor));
    const PenStroke stroke = StrokeOf(*drawing.dc);
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        StrokeLine(drawing, a.x + drawing.origin.x, a.y + drawing.origin.y, b.x + drawing.origin.x,
                   b.y + drawing.origin.y, stroke);
    }
    return TRUE;
}
