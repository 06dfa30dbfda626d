// Inside the drawing interface: fonts made real. A LOGFONT becomes a list of
// faces that fontconfig sorts for its face name, weight, slant and size with
// the Chinese language; each character takes its glyph from the first face
// that has one. Glyphs are rendered anti-aliased by FreeType and kept.
#pragma once

#include <vector>

#include "GdiTypes.h"

struct GlyphImage {
    int left = 0;   // from the pen position to the first column
    int top = 0;    // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> coverage;  // rows x width, 0..255
    int advance = 0;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent: the cell
    int emPixels = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};

class RealizedFont {
public:
    virtual ~RealizedFont() = default;
    virtual const FontMetrics& Metrics() const = 0;
    virtual const GlyphImage& Glyph(char32_t ch) = 0;
};

// Kept for the life of the process: equal font descriptions share one.
RealizedFont& RealizeFont(const LOGFONTA& font);
