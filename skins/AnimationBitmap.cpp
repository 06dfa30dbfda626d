#include "AnimationBitmap.h"

#include <cstdlib>

namespace {

// A header with the colour masks where the colour table would be.
struct ArgbDibInfo {
    BITMAPINFOHEADER header;
    DWORD masks[4];
};

}  // namespace

HBITMAP CreateArgbDib(int width, int height, void** ppBits) {
    if (ppBits) *ppBits = nullptr;
    // Rows of 32-bit pixels are whole multiples of 4 bytes already.
    const long long imageSize = static_cast<long long>(width) * 4 * std::llabs(height);
    if (width <= 0 || imageSize <= 0 || imageSize > 0x7FFFFFFF) return nullptr;

    ArgbDibInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 32;
    info.header.biCompression = BI_BITFIELDS;
    info.header.biSizeImage = static_cast<DWORD>(imageSize);
    info.masks[0] = 0x00FF0000;
    info.masks[1] = 0x0000FF00;
    info.masks[2] = 0x000000FF;
    info.masks[3] = 0xFF000000;
    return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                            ppBits, nullptr, 0);
}

RasterBitmap* CreateDibBitmap(int width, int height) {
    // No record is made over a height that is not positive; negating it
    // would give a bottom-up section for nothing (or overflow).
    if (height <= 0) return nullptr;
    void* bits = nullptr;
    HBITMAP section = CreateArgbDib(width, -height, &bits);
    if (!section) return nullptr;
    RasterBitmap* bitmap = CreateRasterBitmapOnMemory(bits, width * 4, width, height);
    if (!bitmap) {
        DeleteObject(section);
        return nullptr;
    }
    bitmap->user = section;
    return bitmap;
}

void DestroyDibBitmap(RasterBitmap* pBitmap) {
    if (!pBitmap) return;
    DeleteObject(static_cast<HBITMAP>(pBitmap->user));
    pBitmap->user = nullptr;
    ReleaseRasterBitmap(pBitmap);
}
