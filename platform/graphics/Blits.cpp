// Transfers between device contexts: copies, stretches, alpha blending and
// transparent copies. Rounding is described in GdiApi.h.
#include <algorithm>

#include "Drawing.h"
#include "GdiApi.h"
#include "PixelRows.h"

namespace {

// The pixels a transfer reads from its source context, in the source's
// device coordinates. Once limited to the area read, pixels that share memory
// with the destination are copied first, so that an overlapping transfer
// reads what was there before it began.
class SourceView {
public:
    // False for a handle that is no device context.
    bool Open(HDC src) { return BeginReading(src, m_pixels, m_origin); }
    // The device position of the source's logical (0, 0), and its size.
    POINT Origin() const { return m_origin; }
    int Width() const { return m_pixels.width; }
    int Height() const { return m_pixels.height; }
    int BytesPerPixel() const { return m_pixels.bytesPerPixel; }
    ptrdiff_t Stride() const { return m_pixels.stride; }

    // From now on only the part of deviceArea inside the source is read.
    void Limit(const RECT& deviceArea, const PixelTarget& destination) {
        // Must run before the first pixel is written, and after checks of the source's own size
        // and format: it may replace m_pixels by a copy of just the bounded part.
        const RECT bounds{0, 0, m_pixels.width, m_pixels.height};
        IntersectRect(&m_bounds, &bounds, &deviceArea);
        if (Overlaps(m_pixels, destination)) CopyAside();
    }
    const RECT& Bounds() const { return m_bounds; }
    bool Has(int x, int y) const { return PtInRect(&m_bounds, POINT{x, y}); }
    // x and y stay in the source's device coordinates even after the copy; m_left and m_top turn
    // them into positions in m_pixels. Neither Get nor At tests m_bounds, so callers ask Has or
    // stay inside Bounds.
    uint32_t Get(int x, int y) const { return m_pixels.Get(x - m_left, y - m_top); }
    const unsigned char* At(int x, int y) const { return m_pixels.At(x - m_left, y - m_top); }

private:
    // Compares whole address ranges, not rectangles, so two separate parts of one bitmap can count
    // as overlapping; that costs only a copy.
    static bool Overlaps(const PixelTarget& a, const PixelTarget& b) {
        if (!a.topRow || !b.topRow || a.height == 0 || b.height == 0) return false;
        auto range = [](const PixelTarget& t, const unsigned char*& first, const unsigned char*& last) {
            // The stride may be negative, so both end rows are compared: a top row at 1000, 3
            // rows, stride -40 and 10 pixels of 4 bytes put the bottom row at 920 and give the
            // range 920 up to 1040, the end excluded.
            const unsigned char* topRow = t.topRow;
            const unsigned char* bottomRow = topRow + (t.height - 1) * t.stride;
            first = std::min(topRow, bottomRow);
            last = std::max(topRow, bottomRow) + static_cast<ptrdiff_t>(t.width) * t.bytesPerPixel;
        };
        const unsigned char *aFirst, *aLast, *bFirst, *bLast;
        range(a, aFirst, aLast);
        range(b, bFirst, bLast);
        return aFirst < bLast && bFirst < aLast;
    }

    void CopyAside() {
        const int width = m_bounds.right - m_bounds.left, height = m_bounds.bottom - m_bounds.top;
        m_copy.assign(static_cast<size_t>(width) * height * 4, 0);
        PixelTarget copy{m_copy.data(), width, height, static_cast<ptrdiff_t>(width) * 4, 4};
        if (m_pixels.bytesPerPixel == 4 && width > 0) {
            CopyPixelRows(copy.topRow, copy.stride, m_pixels.At(m_bounds.left, m_bounds.top), m_pixels.stride,
                          static_cast<size_t>(width) * 4, height);
        } else {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) copy.Put(x, y, m_pixels.Get(m_bounds.left + x, m_bounds.top + y));
        }
        m_pixels = copy;
        m_left = m_bounds.left;
        m_top = m_bounds.top;
    }

    PixelTarget m_pixels;
    POINT m_origin{0, 0};
    // Empty until Limit runs, so Has is false before that.
    RECT m_bounds{0, 0, 0, 0};
    std::vector<unsigned char> m_copy;
    // Device position of m_pixels' first pixel: not 0 once copied aside.
    int m_left = 0;
    int m_top = 0;
};

// Keeps the call in logical coordinates. Callers record before they check the operation or the
// source, so a call that then fails is recorded too.
void Record(GdiBlitKind kind, HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            int widthSrc, int heightSrc, DWORD rop, BLENDFUNCTION blend, UINT transparent) {
    GdiCallRecorder* recorder = GdiActiveRecorder();
    if (!recorder) return;
    recorder->blits.push_back(GdiBlitCall{kind, dst, RECT{x, y, x + width, y + height}, src,
                                          RECT{xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc}, rop, blend,
                                          transparent});
}

// The screen is where pixels end: nothing draws from it soon after a copy.
// Copies into it of rectangles from this size on, in rows of this length
// and longer, stream past the caches.
constexpr size_t kStreamBytes = 256 * 1024;
constexpr size_t kStreamRowBytes = 1024;

bool StreamsToScreen(const Drawing& drawing, size_t rowBytes, int rows) {
    return !drawing.dc->memory && rowBytes >= kStreamRowBytes && rowBytes * static_cast<size_t>(rows) >= kStreamBytes;
}

// Copies a same-size rectangle: every destination pixel inside the clip whose
// source pixel exists takes all four bytes of it.
BOOL Copy(const Drawing& drawing, const RECT& logical, HDC src, int xSrc, int ySrc) {
    const RECT area = drawing.ToDevice(logical);
    if (area.right <= area.left || area.bottom <= area.top) return TRUE;
    SourceView source;
    if (!source.Open(src)) return FALSE;
    const int shiftX = xSrc + source.Origin().x - area.left, shiftY = ySrc + source.Origin().y - area.top;
    source.Limit(RECT{area.left + shiftX, area.top + shiftY, area.right + shiftX, area.bottom + shiftY},
                 drawing.target);
    RECT reachable = source.Bounds();
    OffsetRect(&reachable, -shiftX, -shiftY);
    const bool rowCopy = drawing.target.bytesPerPixel == 4 && source.BytesPerPixel() == 4;
    for (const RECT& rc : drawing.ClipRects(reachable)) {
        if (rowCopy) {
            const size_t rowBytes = static_cast<size_t>(rc.right - rc.left) * 4;
            const int rows = rc.bottom - rc.top;
            auto copyRows = StreamsToScreen(drawing, rowBytes, rows) ? StreamPixelRows : CopyPixelRows;
            copyRows(drawing.target.At(rc.left, rc.top), drawing.target.stride,
                     source.At(rc.left + shiftX, rc.top + shiftY), source.Stride(), rowBytes, rows);
            continue;
        }
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) drawing.target.Put(x, y, source.Get(x + shiftX, y + shiftY));
    }
    return TRUE;
}

// A same-size blend of 32-bit pixels, a row at a time, with the checks of
// Map: the source rectangle must lie inside the source.
template <typename BlendRow>
BOOL BlendSameSize(const Drawing& drawing, const RECT& logical, SourceView& source, POINT logicalSrc,
                   BlendRow blendRow) {
    const RECT area = drawing.ToDevice(logical);
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return FALSE;
    const RECT sourceArea{logicalSrc.x + source.Origin().x, logicalSrc.y + source.Origin().y,
                          logicalSrc.x + source.Origin().x + width, logicalSrc.y + source.Origin().y + height};
    if (sourceArea.left < 0 || sourceArea.top < 0 || sourceArea.right > source.Width() ||
        sourceArea.bottom > source.Height())
        return FALSE;
    source.Limit(sourceArea, drawing.target);
    const int shiftX = sourceArea.left - area.left, shiftY = sourceArea.top - area.top;
    // Bottom-up targets are walked from their last row, upwards through memory.
    const bool upwards = drawing.target.stride < 0;
    for (const RECT& rc : drawing.ClipRects(area))
        for (int i = 0; i < rc.bottom - rc.top; ++i) {
            const int y = upwards ? rc.bottom - 1 - i : rc.top + i;
            blendRow(drawing.target.At(rc.left, y), source.At(rc.left + shiftX, y + shiftY), rc.right - rc.left);
        }
    return TRUE;
}

// Maps the source rectangle onto the destination rectangle, nearest pixel,
// and hands each destination pixel inside the clip with its source pixel to
// apply. With insideOnly, a source rectangle reaching outside the source
// fails the call.
template <typename Apply>
BOOL Map(const Drawing& drawing, const RECT& logical, SourceView& source, const RECT& logicalSrc,
         bool insideOnly, Apply apply) {
    const RECT area = drawing.ToDevice(logical);
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    const LONG widthSrc = logicalSrc.right - logicalSrc.left, heightSrc = logicalSrc.bottom - logicalSrc.top;
    // Unlike in Copy, an empty area fails the call. This also keeps the divisions below from
    // dividing by zero.
    if (width <= 0 || height <= 0 || widthSrc <= 0 || heightSrc <= 0) return FALSE;
    RECT sourceArea = logicalSrc;
    OffsetRect(&sourceArea, source.Origin().x, source.Origin().y);
    // Must precede Limit, after which Width and Height may be those of the copy.
    if (insideOnly && (sourceArea.left < 0 || sourceArea.top < 0 || sourceArea.right > source.Width() ||
                       sourceArea.bottom > source.Height()))
        return FALSE;
    source.Limit(sourceArea, drawing.target);
    for (const RECT& rc : drawing.ClipRects(area)) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            // Offsets count from area, not from the clip rectangle, so clipping does not change
            // which source pixel is picked. The division rounds down: 2 source rows on 5
            // destination rows are read as 0, 0, 0, 1, 1. The product is formed in 64 bits so that
            // large sizes do not overflow.
            const int sy = sourceArea.top + static_cast<int>(static_cast<long long>(y - area.top) * heightSrc / height);
            for (int x = rc.left; x < rc.right; ++x) {
                const int sx =
                    sourceArea.left + static_cast<int>(static_cast<long long>(x - area.left) * widthSrc / width);
                // Without insideOnly the source rectangle may reach past the source; destination
                // pixels that map there are left as they were.
                if (source.Has(sx, sy)) apply(x, y, source.Get(sx, sy));
            }
        }
    }
    return TRUE;
}

const BLENDFUNCTION kNoBlend{AC_SRC_OVER, 0, 255, 0};

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    Drawing drawing;
    if (!BeginDrawing(dst, drawing)) return FALSE;
    Record(GdiBlitKind::BitBlt, dst, x, y, width, height, src, xSrc, ySrc, width, height, rop, kNoBlend, 0);
    // Any raster operation but a plain copy is recorded and then refused.
    if (rop != SRCCOPY) return FALSE;
    return Copy(drawing, RECT{x, y, x + width, y + height}, src, xSrc, ySrc);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop) {
    Drawing drawing;
    if (!BeginDrawing(dst, drawing)) return FALSE;
    Record(GdiBlitKind::StretchBlt, dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop,
           kNoBlend, 0);
    if (rop != SRCCOPY) return FALSE;
    // Equal sizes need no mapping and follow Copy's rule for empty areas, which succeed there but
    // fail in Map.
    if (width == widthSrc && height == heightSrc)
        return Copy(drawing, RECT{x, y, x + width, y + height}, src, xSrc, ySrc);
    SourceView source;
    if (!source.Open(src)) return FALSE;
    const PixelTarget& target = drawing.target;
    return Map(drawing, RECT{x, y, x + width, y + height}, source,
               RECT{xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc}, false,
               [&target](int dx, int dy, uint32_t s) { target.Put(dx, dy, s); });
}

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, BLENDFUNCTION blend) {
    Drawing drawing;
    if (!BeginDrawing(dst, drawing)) return FALSE;
    Record(GdiBlitKind::AlphaBlend, dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, 0, blend,
           0);
    if (blend.BlendOp != AC_SRC_OVER || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) return FALSE;
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    SourceView source;
    if (!source.Open(src) || (perPixel && source.BytesPerPixel() != 4)) return FALSE;
    const PixelTarget& target = drawing.target;
    const uint32_t constant = blend.SourceConstantAlpha;
    const RECT logical{x, y, x + width, y + height};
    if (width == widthSrc && height == heightSrc && target.bytesPerPixel == 4 && source.BytesPerPixel() == 4) {
        if (perPixel)
            return BlendSameSize(drawing, logical, source, POINT{xSrc, ySrc},
                                 [constant](unsigned char* d, const unsigned char* s, int count) {
                                     BlendPremultipliedPixelRow(d, s, count, constant);
                                 });
        return BlendSameSize(drawing, logical, source, POINT{xSrc, ySrc},
                             [constant](unsigned char* d, const unsigned char* s, int count) {
                                 BlendPixelRow(d, s, count, constant);
                             });
    }
    return Map(drawing, logical, source, RECT{xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc}, true,
               [&target, constant, perPixel](int dx, int dy, uint32_t s) {
                   const uint32_t d = target.Get(dx, dy);
                   target.Put(dx, dy, perPixel ? BlendPremultiplied(s, d, constant) : BlendPixel(s, d, constant));
               });
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, UINT transparent) {
    Drawing drawing;
    if (!BeginDrawing(dst, drawing)) return FALSE;
    Record(GdiBlitKind::TransparentBlt, dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, 0,
           kNoBlend, transparent);
    SourceView source;
    if (!source.Open(src)) return FALSE;
    const PixelTarget& target = drawing.target;
    const uint32_t key = ColorToPixel(transparent);
    return Map(drawing, RECT{x, y, x + width, y + height}, source,
               RECT{xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc}, true,
               [&target, key](int dx, int dy, uint32_t s) {
                   // The top byte is masked off, so a pixel matches the key by colour alone.
                   // Mapping picks whole pixels and mixes none, so a stretched key area still
                   // matches exactly.
                   if ((s & 0x00FFFFFF) != key) target.Put(dx, dy, s);
               });
}
