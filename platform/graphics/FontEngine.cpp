/*
 * Turns a LOGFONTA into glyph bitmaps and metrics, through one process-wide library object that
 * shares open faces and finished fonts. Building a font asks fontconfig for a sorted face list,
 * opens faces in that order until one works, and takes the metrics from it. The remaining faces
 * are opened only when a character lookup reaches them. Faces are shared between fonts, so each
 * font owns an FT_Size per face and must activate it before sizing or loading glyphs. Failures end
 * in empty glyphs and substitute metrics rather than an error.
 */
#include "FontEngine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include "platform/base/CodePage.h"

namespace {

constexpr int kDefaultEmPixels = 12;  // lfHeight 0
constexpr LONG kLargestPixels = 2048;  // larger heights are drawn at this size

// Clamping first also keeps the later negation and abs from overflowing: -2147483648 becomes
// -2048.
LONG ClampedHeight(const LOGFONTA& font) { return std::clamp(font.lfHeight, -kLargestPixels, kLargestPixels); }
constexpr FT_Pos kItalicShear = 0x0366A;  // about 12 degrees, as 16.16

// One face of a font's fallback list, opened at the font's size on first use.
struct FaceChoice {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool slant = false;
    FcCharSet* charset = nullptr;
    FT_Face face = nullptr;
    // Owned by the font, unlike face, which belongs to the library.
    FT_Size size = nullptr;
    bool opened = false;
};

class FontLibrary;

class FreeTypeFont : public RealizedFont {
public:
    FreeTypeFont(FontLibrary& library, const LOGFONTA& font);
    ~FreeTypeFont() override;

    const FontMetrics& Metrics() const override { return m_metrics; }
    const GlyphImage& Glyph(char32_t ch) override;

private:
    void ChooseFaces(const LOGFONTA& font);
    bool Open(FaceChoice& choice, const FT_Size_RequestRec& request);
    FaceChoice* FaceFor(char32_t ch);
    GlyphImage Render(FaceChoice& choice, char32_t ch);
    void MeasureFrom(FaceChoice& primary, int requestedEm);

    FontLibrary& m_library;
    std::vector<FaceChoice> m_faces;
    // Em height in 26.6 units, known only once the first face has been sized; FaceFor opens the
    // later faces with it.
    FT_Size_RequestRec m_emRequest{};
    FontMetrics m_metrics;
    std::unordered_map<char32_t, GlyphImage> m_glyphs;
    // The glyphs of the ASCII characters looked up so far, straight by code
    // (the map's elements never move).
    std::array<const GlyphImage*, 128> m_asciiGlyphs{};
};

// Equal as keys of the fonts made: every field, and the face name up to its end.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    // The fields before the name are compared as raw bytes; bytes after the name's NUL are
    // ignored, so leftovers there do not make two fonts.
    return std::memcmp(&a, &b, offsetof(LOGFONTA, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// The FreeType library, fontconfig's configuration, the open faces and the
// fonts made so far; released at exit, fonts first.
class FontLibrary {
public:
    // A null configuration leaves fonts without faces and a null FreeType library makes Face
    // return null; both lead to the constructor's substitute metrics.
    FontLibrary() {
        FT_Init_FreeType(&m_freetype);
        m_config = FcInitLoadConfigAndFonts();
    }
    ~FontLibrary() {
        // Fonts release their FT_Size objects here, which needs the faces still open; the faces in
        // turn need the FreeType library.
        m_fonts.clear();
        for (auto& entry : m_faces)
            if (entry.second) FT_Done_Face(entry.second);
        if (m_freetype) FT_Done_FreeType(m_freetype);
        if (m_config) FcConfigDestroy(m_config);
        FcFini();
    }

    FcConfig* Config() const { return m_config; }

    // Opens a file's face once and shares it. A failure is stored as null too, so a bad file is
    // not tried again. Index 1 of a.ttc has the key "a.ttc#1".
    FT_Face Face(const std::string& file, int index) {
        const std::string key = file + '#' + std::to_string(index);
        auto found = m_faces.find(key);
        if (found != m_faces.end()) return found->second;
        FT_Face face = nullptr;
        if (!m_freetype || FT_New_Face(m_freetype, file.c_str(), index, &face) != 0) face = nullptr;
        m_faces.emplace(key, face);
        return face;
    }

    // Text is mostly drawn in the font of the call before: that one is
    // found without making its key.
    RealizedFont& Realize(const LOGFONTA& font) {
        if (m_last && SameFont(font, m_lastFont)) return *m_last;
        // The key holds raw field bytes, zeros included, hence the explicit length.
        std::string key(reinterpret_cast<const char*>(&font), offsetof(LOGFONTA, lfFaceName));
        key.append(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
        std::unique_ptr<RealizedFont>& slot = m_fonts[key];
        if (!slot) slot = std::make_unique<FreeTypeFont>(*this, font);
        m_lastFont = font;
        // Stays valid because entries leave m_fonts only in the destructor.
        m_last = slot.get();
        return *slot;
    }

private:
    FT_Library m_freetype = nullptr;
    FcConfig* m_config = nullptr;
    std::map<std::string, FT_Face> m_faces;
    std::map<std::string, std::unique_ptr<RealizedFont>> m_fonts;
    LOGFONTA m_lastFont{};
    RealizedFont* m_last = nullptr;
};

FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

std::string FaceNameUtf8(const LOGFONTA& font) {
    // The extra byte ends a name that fills all LF_FACESIZE characters without a NUL.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    return GbkToUtf8(face);
}

int RequestedWeight(const LOGFONTA& font) { return font.lfWeight > 0 ? font.lfWeight : FW_NORMAL; }

// The caller destroys the pattern. An empty face name adds no family, leaving the choice to
// language, style and fontconfig's own rules.
FcPattern* MakePattern(const LOGFONTA& font, int emPixels) {
    FcPattern* pattern = FcPatternCreate();
    const std::string face = FaceNameUtf8(font);
    if (!face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(RequestedWeight(font)));
    FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, emPixels);
    return pattern;
}

}  // namespace

FreeTypeFont::FreeTypeFont(FontLibrary& library, const LOGFONTA& font) : m_library(library) {
    ChooseFaces(font);
    const int height = ClampedHeight(font);
    FT_Size_RequestRec request{};
    request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    // FreeType sizes are in 1/64 pixel: lfHeight -12 requests an em of 12 * 64 = 768.
    request.height = static_cast<FT_Long>(height == 0 ? kDefaultEmPixels : std::abs(height)) * 64;
    const int requestedEm = height < 0 ? -height : kDefaultEmPixels;
    for (FaceChoice& choice : m_faces) {
        if (!Open(choice, request)) continue;
        // Every other face is sized to the em height the first one got.
        m_emRequest.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        // y_scale is a 16.16 factor from font units to 1/64 pixels, so this is the em the face
        // really got, also after a cell request. It must be set before MeasureFrom, whose glyph
        // lookup may open further faces with it.
        m_emRequest.height = FT_MulFix(choice.face->units_per_EM, choice.size->metrics.y_scale);
        MeasureFrom(choice, requestedEm);
        if (height > 0) {
            // A cell height is kept exactly: the descent takes the rounding.
            m_metrics.height = height;
            // With height 16, an ascent of 13 gives descent 3; an ascent of 17 gives descent 0 and
            // is then cut to 16.
            m_metrics.descent = std::max(0, height - m_metrics.ascent);
            m_metrics.ascent = height - m_metrics.descent;
        }
        return;
    }
    // Reached when no face opened: the whole height counts as ascent, and character widths stay 0.
    m_metrics.emPixels = height > 0 ? height : requestedEm;
    m_metrics.ascent = m_metrics.height = m_metrics.emPixels;
}

FreeTypeFont::~FreeTypeFont() {
    for (FaceChoice& choice : m_faces) {
        if (choice.size) FT_Done_Size(choice.size);
        if (choice.charset) FcCharSetDestroy(choice.charset);
    }
}

void FreeTypeFont::ChooseFaces(const LOGFONTA& font) {
    FcConfig* config = m_library.Config();
    if (!config) return;
    const LONG height = ClampedHeight(font);
    const int emPixels = height < 0 ? -height : height > 0 ? height : kDefaultEmPixels;
    FcPattern* pattern = MakePattern(font, emPixels);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcTrue drops faces that add no characters beyond those earlier in the list.
    FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) return;
    const bool wantBold = RequestedWeight(font) >= FW_SEMIBOLD;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        // These defaults stand when the pattern lacks the property.
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        FaceChoice choice;
        choice.file = reinterpret_cast<const char*>(file);
        choice.index = index;
        // Bold and slant are imitated only where the face lacks them: weight 700 on a regular face
        // is thickened, while an oblique face is not sheared again.
        choice.embolden = wantBold && weight < FC_WEIGHT_DEMIBOLD;
        choice.slant = font.lfItalic && slant == FC_SLANT_ROMAN;
        // The set owns the file name and charset, so both are kept in their own right before it is
        // destroyed; the font's destructor releases this charset.
        choice.charset = FcCharSetCopy(charset);
        m_faces.push_back(std::move(choice));
    }
    FcFontSetDestroy(set);
}

// Tries once and remembers the outcome, so the request counts only on the first call. A null face
// marks failure; a size already made stays for the destructor.
bool FreeTypeFont::Open(FaceChoice& choice, const FT_Size_RequestRec& request) {
    if (choice.opened) return choice.face != nullptr;
    choice.opened = true;
    choice.face = m_library.Face(choice.file, choice.index);
    if (!choice.face || !FT_IS_SCALABLE(choice.face) || FT_New_Size(choice.face, &choice.size) != 0) {
        choice.face = nullptr;
        return false;
    }
    // FT_Request_Size changes the face's active size, so without this it would resize another
    // font's.
    FT_Activate_Size(choice.size);
    FT_Size_RequestRec copy = request;
    if (FT_Request_Size(choice.face, &copy) != 0) {
        choice.face = nullptr;
        return false;
    }
    return true;
}

void FreeTypeFont::MeasureFrom(FaceChoice& primary, int requestedEm) {
    const FT_Size_Metrics& size = primary.size->metrics;
    // Ascent and descent round up so that no part of a pixel is lost: 801/64, about 12.5, gives
    // 13. The descender is negative below the baseline, hence the sign change.
    m_metrics.ascent = static_cast<int>((size.ascender + 63) >> 6);
    m_metrics.descent = static_cast<int>((-size.descender + 63) >> 6);
    m_metrics.height = m_metrics.ascent + m_metrics.descent;
    m_metrics.emPixels = static_cast<int>((m_emRequest.height + 32) >> 6);
    if (m_metrics.emPixels <= 0) m_metrics.emPixels = requestedEm;
    m_metrics.maxCharWidth = static_cast<int>((size.max_advance + 63) >> 6);
    m_metrics.averageCharWidth = Glyph(U'x').advance;
}

// Picks the first usable face whose charset has the character. If none has it, the first usable
// face serves and draws its missing-glyph shape; null means no face opened. The pointer stays good
// because m_faces does not grow after construction.
FaceChoice* FreeTypeFont::FaceFor(char32_t ch) {
    FaceChoice* first = nullptr;
    for (FaceChoice& choice : m_faces) {
        if (!Open(choice, m_emRequest)) continue;
        if (!first) first = &choice;
        if (FcCharSetHasChar(choice.charset, ch)) return &choice;
    }
    return first;
}

const GlyphImage& FreeTypeFont::Glyph(char32_t ch) {
    const bool ascii = ch < m_asciiGlyphs.size();
    if (ascii && m_asciiGlyphs[ch]) return *m_asciiGlyphs[ch];
    auto found = m_glyphs.find(ch);
    if (found == m_glyphs.end()) {
        GlyphImage glyph;
        // Control characters get an empty glyph with advance 0.
        if (ch >= 0x20) {
            if (FaceChoice* choice = FaceFor(ch)) glyph = Render(*choice, ch);
        }
        // Empty results are kept too, so a failed character is not rendered again.
        found = m_glyphs.emplace(ch, std::move(glyph)).first;
    }
    if (ascii) m_asciiGlyphs[ch] = &found->second;
    return found->second;
}

GlyphImage FreeTypeFont::Render(FaceChoice& choice, char32_t ch) {
    GlyphImage glyph;
    FT_Face face = choice.face;
    // Another font may have used this shared face since, leaving its own size active.
    FT_Activate_Size(choice.size);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (choice.slant) {
            // Shifts x by about 0.21 of the height above the baseline: a point 10 pixels up moves
            // roughly 2 to the right, and the baseline stays put.
            FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (choice.embolden) {
            // One 24th of the em: at 48 pixels 3072 / 24 = 128, or 2 pixels. The advance grows by
            // that rounded to whole pixels, so at 12 pixels the strength of 32 adds a full 64.
            const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
            FT_Outline_Embolden(&slot->outline, strength);
            advance += (strength + 32) & ~63;
        }
    }
    // Set before rendering, so a glyph that fails to render still moves the pen.
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        // Rows are stepped by pitch, which can differ from the width; the copy in coverage is
        // packed without padding.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            // One-bit rows hold the leftmost pixel in the highest bit: x = 10 reads bit 5 of byte
            // 1. They widen to 0 or 255 to match the grey coverage.
            unsigned char value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                      ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                      : row[x];
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = value;
        }
    }
    return glyph;
}

RealizedFont& RealizeFont(const LOGFONTA& font) { return Library().Realize(font); }
