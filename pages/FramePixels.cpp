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

void CopyFramePixelsSideBySide(const FramePixels& left, int xl, int leftWidth, const FramePixels& right, int xr,
                               int rightWidth, int y, int height, const FramePixels& to, int xd, int yd) {
    const size_t leftBytes = static_cast<size_t>(leftWidth) * 4, rightBytes = static_cast<size_t>(rightWidth) * 4;
    const int first = to.IsBottomUp() ? height - 1 : 0, step = to.IsBottomUp() ? -1 : 1;
    for (int i = 0, row = first; i < height; ++i, row += step) {
        uint32_t* out = to.Row(yd + row) + xd;
        std::memcpy(out, left.Row(y + row) + xl, leftBytes);
        std::memcpy(out + leftWidth, right.Row(y + row) + xr, rightBytes);
    }
}
