// Inside the drawing interface: a view of 32- or 24-bit pixels, row 0 at
// the top, and the pixel arithmetic that every drawing operation shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PixelRows.h"
#include "platform/base/WinTypes.h"

struct PixelTarget {
    unsigned char* topRow = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;  // bytes from one row to the next below it
    int bytesPerPixel = 4;

    unsigned char* At(int x, int y) const {
        return topRow + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    }
    // 0xAARRGGBB; 24-bit pixels read with a fourth byte of 0.
    uint32_t Get(int x, int y) const {
        const unsigned char* p = At(x, y);
        uint32_t value = p[0] | (p[1] << 8) | (p[2] << 16);
        if (bytesPerPixel == 4) value |= static_cast<uint32_t>(p[3]) << 24;
        return value;
    }
    void Put(int x, int y, uint32_t value) const {
        unsigned char* p = At(x, y);
        p[0] = static_cast<unsigned char>(value);
        p[1] = static_cast<unsigned char>(value >> 8);
        p[2] = static_cast<unsigned char>(value >> 16);
        if (bytesPerPixel == 4) p[3] = static_cast<unsigned char>(value >> 24);
    }
    // One value over [x0, x1) of row y.
    void FillSpan(int x0, int x1, int y, uint32_t value) const { FillRect(x0, y, x1, y + 1, value); }
    // One value over the columns [x0, x1) of the rows [y0, y1).
    void FillRect(int x0, int y0, int x1, int y1, uint32_t value) const {
        if (x0 >= x1 || y0 >= y1) return;
        if (bytesPerPixel == 4) {
            FillPixelRows(At(x0, y0), stride, x1 - x0, y1 - y0, value);
            return;
        }
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, value);
    }
};

// A COLORREF (0x00BBGGRR) as a pixel with a fourth byte of 0, and back.
inline uint32_t ColorToPixel(COLORREF color) {
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}
inline COLORREF PixelToColor(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// x / 255 rounded to the nearest integer, for x up to 255 * 255 * 2.
inline uint32_t DivideBy255(uint32_t x) { return (x + 127) / 255; }

inline uint32_t ByteOf(uint32_t pixel, int index) { return (pixel >> (8 * index)) & 0xFF; }
