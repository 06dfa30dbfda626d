#include "FramePixels.h"

#include <cstring>

#include "platform/graphics/GdiApi.h"

FramePixels FramePixels::OfMemoryDC(HDC hdc) {
    if (!hdc || ::GetObjectType(hdc) != OBJ_MEMDC) return {};
    HGDIOBJ bitmap = ::GetCurrentObject(hdc, OBJ_BITMAP);
    DIBSECTION section{};
    if (!bitmap || ::GetObject(bitmap, sizeof(section), &section) != sizeof(section)) return {};
    const BITMAP& bm = section.dsBm;
    if (bm.bmBitsPixel != 32 || !bm.bmBits || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    RECT clip;
    if (::GetClipBox(hdc, &clip) != SIMPLEREGION) return {};
    if (clip.left != 0 || clip.top != 0 || clip.right != bm.bmWidth || clip.bottom != bm.bmHeight)
        return {};
    auto* first = static_cast<uint8_t*>(bm.bmBits);
    const ptrdiff_t stride = bm.bmWidthBytes;
    if (section.dsBmih.biHeight > 0)  // bottom-up: the first row in memory is the bottom one
        return FramePixels(first + stride * (bm.bmHeight - 1), -stride, bm.bmWidth, bm.bmHeight);
    return FramePixels(first, stride, bm.bmWidth, bm.bmHeight);
}

FramePixels FramePixels::OfImage(const CImage& image) {
    if (image.IsNull() || !image.IsDIBSection() || image.GetBPP() != 32 || image.HasAlphaChannel() ||
        image.GetTransparentColor() != CLR_INVALID)
        return {};
    auto* top = static_cast<uint8_t*>(const_cast<void*>(image.GetBits()));
    if (!top) return {};
    return FramePixels(top, image.GetPitch(), image.GetWidth(), image.GetHeight());
}

bool FramePixels::Holds(const CRect& rc) const {
    return m_top && rc.left >= 0 && rc.top >= 0 && rc.right <= m_width && rc.bottom <= m_height &&
           rc.left <= rc.right && rc.top <= rc.bottom;
}

void CopyFramePixels(const FramePixels& from, int x, int y, int width, int height,
                     const FramePixels& to, int xd, int yd) {
    const size_t bytes = static_cast<size_t>(width) * 4;
    // In the destination's memory order, which the caches follow best.
    const int first = to.IsBottomUp() ? height - 1 : 0, step = to.IsBottomUp() ? -1 : 1;
    for (int i = 0, row = first; i < height; ++i, row += step)
        std::memcpy(to.Row(yd + row) + xd, from.Row(y + row) + x, bytes);
}

namespace {

// How many rows ahead, and how many cache lines of each part, a side-by-side
// copy asks for.
constexpr int kPrefetchRows = 2;
constexpr int kPrefetchLines = 4;

// A hint for the first lines of a part a few rows on: worked out as a number,
// since that row may lie past the pixels.
void PrefetchAhead(const uint32_t* part, ptrdiff_t rowDistance) {
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(part) + static_cast<uintptr_t>(rowDistance);
    for (int line = 0; line < kPrefetchLines; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64 * static_cast<uintptr_t>(line)));
}

}  // namespace

// Each part of a row starts a new run of memory that the processor's own
// prefetcher has yet to find; the starts of both parts a few rows on are
// asked for ahead.
void CopyFramePixelsSideBySide(const FramePixels& left, int xl, int leftWidth, const FramePixels& right, int xr,
                               int rightWidth, int y, int height, const FramePixels& to, int xd, int yd) {
    const size_t leftBytes = static_cast<size_t>(leftWidth) * 4, rightBytes = static_cast<size_t>(rightWidth) * 4;
    const int first = to.IsBottomUp() ? height - 1 : 0, step = to.IsBottomUp() ? -1 : 1;
    const ptrdiff_t leftAhead = left.Stride() * step * kPrefetchRows, rightAhead = right.Stride() * step * kPrefetchRows;
    for (int i = 0, row = first; i < height; ++i, row += step) {
        uint32_t* out = to.Row(yd + row) + xd;
        PrefetchAhead(left.Row(y + row) + xl, leftAhead);
        PrefetchAhead(right.Row(y + row) + xr, rightAhead);
        std::memcpy(out, left.Row(y + row) + xl, leftBytes);
        std::memcpy(out + leftWidth, right.Row(y + row) + xr, rightBytes);
    }
}
