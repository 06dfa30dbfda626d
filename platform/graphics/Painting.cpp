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

// The first pixel at or right of the point where the edge from a to b
// (a.y != b.y) crosses row y, which lies between their rows. The product
// can exceed 64 bits for far-off points.
int64_t FirstPixelRightOfCrossing(const POINT& a, const POINT& b, int64_t y) {
    const POINT& upper = a.y < b.y ? a : b;
    const POINT& lower = a.y < b.y ? b : a;
    const __int128 num = static_cast<__int128>(y - upper.y) * (int64_t(lower.x) - upper.x);
    const __int128 den = int64_t(lower.y) - upper.y;
    const __int128 up = num >= 0 ? (num + den - 1) / den : -((-num) / den);
    return upper.x + static_cast<int64_t>(up);
}

// Rows of a polygon filled by the alternate rule. As on the original
// platform a pixel is filled when its integer point lies inside, a point
// on a left or top edge counting as inside and one on a right or bottom
// edge as outside; the outline drawn afterwards covers those edges. Each
// edge crosses the rows from its upper end up to one short of its lower
// end, and every crossing is rounded up exactly, in integers. Only the
// rows the clip reaches are walked.
void FillPolygon(const Drawing& drawing, const POINT* points, int count, uint32_t pixel) {
    int64_t top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int64_t>(top, points[i].y);
        bottom = std::max<int64_t>(bottom, points[i].y);
    }
    const RECT reach = drawing.clip.Bounds();
    top = std::max<int64_t>(top, int64_t(reach.top) - drawing.origin.y);
    bottom = std::min<int64_t>(bottom, int64_t(reach.bottom) - drawing.origin.y);
    std::vector<int64_t> crossings;
    for (int64_t y = top; y < bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if ((a.y <= y) == (b.y <= y)) continue;
            crossings.push_back(FirstPixelRightOfCrossing(a, b, y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int64_t left = std::max<int64_t>(crossings[i], int64_t(reach.left) - drawing.origin.x);
            const int64_t right =
                std::min<int64_t>(crossings[i + 1], int64_t(reach.right) - drawing.origin.x);
            if (left >= right) continue;
            const RECT span{static_cast<LONG>(left), static_cast<LONG>(y), static_cast<LONG>(right),
                            static_cast<LONG>(y + 1)};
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
