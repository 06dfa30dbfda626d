// Rectangle gradients; the interpolation is described in GdiApi.h.
#include <algorithm>
#include <utility>
#include <vector>

#include "Drawing.h"
#include "GdiApi.h"
#include "PixelRows.h"

namespace {

// The colour of step i of `steps` from a to b, fourth byte 0.
uint32_t Interpolate(const TRIVERTEX& a, const TRIVERTEX& b, long long i, long long steps) {
    // Channels are 16 bits wide and only the high byte is kept: from 0 to 65280, step 1 of 4 gives
    // 16320, which becomes 63. The widening to long long keeps the product from overflowing on
    // large areas. steps must not be 0.
    auto channel = [i, steps](COLOR16 from, COLOR16 to) {
        const long long value = from + (static_cast<long long>(to) - from) * i / steps;
        return static_cast<uint32_t>(value >> 8) & 0xFF;
    };
    return channel(a.Red, b.Red) << 16 | channel(a.Green, b.Green) << 8 | channel(a.Blue, b.Blue);
}

// Every row of rc takes the pixels pixelAt(x) for x over its columns:
// 32-bit rows as copies of one row worked out once.
template <typename PixelAt>
void FillColumns(const PixelTarget& target, const RECT& rc, PixelAt pixelAt) {
    std::vector<uint32_t> row;
    row.reserve(static_cast<size_t>(rc.right - rc.left));
    for (int x = rc.left; x < rc.right; ++x) row.push_back(pixelAt(x));
    if (target.bytesPerPixel == 4) {
        // A source stride of 0 makes every destination row read the same buffer again.
        CopyPixelRows(target.At(rc.left, rc.top), target.stride, reinterpret_cast<const unsigned char*>(row.data()),
                      0, row.size() * 4, rc.bottom - rc.top);
        return;
    }
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) target.Put(x, y, row[static_cast<size_t>(x - rc.left)]);
}

void FillGradientRect(const Drawing& drawing, TRIVERTEX first, TRIVERTEX second, bool vertical) {
    // Puts the start colour at the top or left. The vertices are passed by value, so the caller's
    // array keeps its order.
    if (vertical ? first.y > second.y : first.x > second.x) std::swap(first, second);
    // The swap orders one axis only; a vertical pair (50, 0) and (10, 100) still needs its x
    // values sorted.
    const RECT logical{std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
                       std::max(first.y, second.y)};
    const RECT area = drawing.ToDevice(logical);
    // Steps span the whole area rather than the clipped part, so a partial repaint gives the same
    // colours: with area.left 100 and width 200, column 150 is step 50 of 200 whatever the clip.
    const long long steps = vertical ? area.bottom - area.top : area.right - area.left;
    for (const RECT& rc : drawing.ClipRects(area)) {
        if (vertical) {
            for (int y = rc.top; y < rc.bottom; ++y)
                drawing.target.FillSpan(rc.left, rc.right, y, Interpolate(first, second, y - area.top, steps));
        } else {
            FillColumns(drawing.target, rc, [&](int x) { return Interpolate(first, second, x - area.left, steps); });
        }
    }
}

}  // namespace

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    Drawing drawing;
    if (!vertices || !mesh || !BeginDrawing(hdc, drawing)) return FALSE;
    const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(mesh);
    // Recorded ahead of the mode and index checks, so calls refused below appear too. Triangle
    // meshes hold another struct, hence the empty rectangle list for them.
    if (GdiCallRecorder* recorder = GdiActiveRecorder()) {
        const GdiGradientCall call{hdc, std::vector<TRIVERTEX>(vertices, vertices + vertexCount),
                                   mode == GRADIENT_FILL_TRIANGLE ? std::vector<GRADIENT_RECT>()
                                                                  : std::vector<GRADIENT_RECT>(rects, rects + meshCount),
                                   mode};
        recorder->gradients.push_back(call);
    }
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
    // All indices are checked before the first rectangle is drawn, so a bad one leaves the target
    // untouched.
    for (ULONG i = 0; i < meshCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    for (ULONG i = 0; i < meshCount; ++i)
        FillGradientRect(drawing, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                         mode == GRADIENT_FILL_RECT_V);
    return TRUE;
}
