/*
 * Text backgrounds and glyphs are painted by cutting their device area against each rectangle of a
 * prepared clip, so nothing lands outside it.
 */
#include "GlyphRun.h"

#include "GlyphBlend.h"

RunClip::RunClip(const Region& clip, const RECT& limit) {
    const RECT bounds = clip.Bounds();
    if (clip.Equals(Region(bounds))) {
        m_count = CutRect(bounds, limit, m_single) ? 1 : 0;
        return;
    }
    for (const RECT& rc : clip.Rects()) {
        RECT part;
        if (CutRect(rc, limit, part)) m_many.push_back(part);
    }
    // Taken only after the last push_back, since growth can move the vector's buffer.
    m_rects = m_many.data();
    m_count = m_many.size();
}

void FillClipped(const PixelTarget& target, const RunClip& clip, const RECT& area, uint32_t pixel) {
    for (const RECT& rc : clip) {
        RECT part;
        if (!CutRect(rc, area, part)) continue;
        for (int y = part.top; y < part.bottom; ++y) target.FillSpan(part.left, part.right, y, pixel);
    }
}

void BlendGlyph(const PixelTarget& target, const RunClip& clip, const GlyphImage& glyph, const RECT& box,
                uint32_t color) {
    for (const RECT& rc : clip) {
        RECT part;
        if (!CutRect(box, rc, part)) continue;
        // Skips the coverage rows and columns cut away: with box at (10, 5), part at (13, 7) and
        // width 8, reading starts at 2 * 8 + 3 = 19.
        const unsigned char* coverage = glyph.coverage.data() +
                                        static_cast<size_t>(part.top - box.top) * glyph.width +
                                        (part.left - box.left);
        for (int y = part.top; y < part.bottom; ++y, coverage += glyph.width)
            BlendCoverageSpan(target, part.left, y, coverage, part.right - part.left, color);
    }
}
