// Inside the drawing interface: glyphs and backgrounds of text laid down
// within the rectangles of a clip.
#pragma once

#include <algorithm>
#include <vector>

#include "FontEngine.h"
#include "PixelTarget.h"
#include "Region.h"

// The rectangles a run may draw in: those of a context's clip cut to a
// device rectangle. A clip of one rectangle, the usual case, is cut without
// allocating.
class RunClip {
public:
    RunClip(const Region& clip, const RECT& limit);
    RunClip(const RunClip&) = delete;
    RunClip& operator=(const RunClip&) = delete;

    const RECT* begin() const { return m_rects; }
    const RECT* end() const { return m_rects + m_count; }

private:
    RECT m_single{};
    std::vector<RECT> m_many;
    const RECT* m_rects = &m_single;
    size_t m_count = 0;
};

// The common part of two rectangles; false when it is empty.
inline bool CutRect(const RECT& a, const RECT& b, RECT& part) {
    part = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return part.left < part.right && part.top < part.bottom;
}

// One value over a device area within the clip.
void FillClipped(const PixelTarget& target, const RunClip& clip, const RECT& area, uint32_t pixel);

// A glyph's coverage over the device `box`, blended a row at a time.
void BlendGlyph(const PixelTarget& target, const RunClip& clip, const GlyphImage& glyph, const RECT& box,
                uint32_t color);
