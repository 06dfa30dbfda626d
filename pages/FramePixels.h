// Direct access to the 32-bit pixels that the frames of a group switch read
// and write, for the copies and blends that would otherwise go pixel by
// pixel through device contexts. Where no direct access is possible the
// frames take the device contexts' own road, with the same results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/ZarnFrameExport.h"
#include "platform/base/Geometry.h"
#include "platform/image/CImage.h"

// Rows of 32-bit pixels, row 0 at the top.
class ZARNFRAME_API FramePixels {
public:
    // No pixels.
    FramePixels() = default;
    // The pixels of a memory device context's selected 32-bit DIB section
    // when nothing clips the drawing to it; empty otherwise.
    static FramePixels OfMemoryDC(HDC hdc);
    // The pixels of a 32-bit DIB-section image without an alpha channel or
    // a transparent colour (which its Draw copies as they are); empty
    // otherwise.
    static FramePixels OfImage(const CImage& image);

    bool IsEmpty() const { return m_top == nullptr; }
    // Whether the rectangle lies inside the pixels.
    bool Holds(const CRect& rc) const;
    // Whether row 0 comes last in memory.
    bool IsBottomUp() const { return m_stride < 0; }
    // Bytes from one row to the next (negative when row 0 comes last).
    ptrdiff_t Stride() const { return m_stride; }
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(m_top + static_cast<ptrdiff_t>(y) * m_stride);
    }

private:
    FramePixels(uint8_t* top, ptrdiff_t stride, int width, int height)
        : m_top(top), m_stride(stride), m_width(width), m_height(height) {}

    uint8_t* m_top = nullptr;
    ptrdiff_t m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

// Copies the width x height rectangle at (x, y) of from to (xd, yd) of to,
// row by row; both rectangles lie inside their pixels, which differ.
ZARNFRAME_API void CopyFramePixels(const FramePixels& from, int x, int y, int width, int height,
                                   const FramePixels& to, int xd, int yd);

// Two rectangles of the same height from the rows y.. of their pixels, put
// side by side on the rows yd.. of to: leftWidth pixels of left from column
// xl at xd, then rightWidth pixels of right from column xr just after them.
// The same pixels as one CopyFramePixels for each, in one pass that writes
// each destination row once, from left to right.
ZARNFRAME_API void CopyFramePixelsSideBySide(const FramePixels& left, int xl, int leftWidth,
                                             const FramePixels& right, int xr, int rightWidth, int y, int height,
                                             const FramePixels& to, int xd, int yd);
