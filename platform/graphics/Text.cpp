// Text output and measurement: GBK bytes to characters, characters to
// glyphs of the selected font, glyph coverage blended in the text colour.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Drawing.h"
#include "FontEngine.h"
#include "GdiApi.h"
#include "GlyphRun.h"
#include "platform/base/CodePage.h"

namespace {

// One character of the text, in Unicode.
struct TextUnit {
    char32_t ch = 0;
};

// Looks each pair up under a 16-bit key, so 0xB0 0xA1 is stored under 0xB0A1, and converts it only
// the first time it is met.
char32_t DecodeDoubleByte(unsigned char lead, unsigned char trail) {
    static std::unordered_map<unsigned, char32_t> cache;
    const unsigned key = lead << 8 | trail;
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const char bytes[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
    const std::u32string decoded = GbkToUtf32(bytes);
    // A pair that does not give exactly one character becomes the replacement character. That
    // result is cached too, so a bad pair is not converted again.
    const char32_t ch = decoded.size() == 1 ? decoded[0] : U'\xFFFD';
    cache.emplace(key, ch);
    return ch;
}

// Replaces `units` with the characters of GBK text: single bytes and
// double-byte pairs.
void SplitGbk(const char* text, size_t length, std::vector<TextUnit>& units) {
    // Clearing keeps the vector's capacity, which is what lets ScratchUnits reuse its storage.
    units.clear();
    for (size_t i = 0; i < length;) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no trail byte and falls to the branch below. The bytes
        // 'a', 0xB0, 0xA1 give two units; 'a', 0xB0 gives 'a' and U+FFFD.
        if (IsGbkLeadByte(byte) && i + 1 < length) {
            units.push_back(TextUnit{DecodeDoubleByte(byte, static_cast<unsigned char>(text[i + 1]))});
            i += 2;
        } else {
            units.push_back(TextUnit{byte < 0x80 ? static_cast<char32_t>(byte) : U'\xFFFD'});
            ++i;
        }
    }
}

// Returns a vector of its own, so DrawTextA can split its text without touching the scratch units.
std::vector<TextUnit> SplitGbk(const char* text, size_t length) {
    std::vector<TextUnit> units;
    SplitGbk(text, length, units);
    return units;
}

// The characters of the text being output or measured, kept from call to
// call so that their storage is reused.
std::vector<TextUnit>& ScratchUnits(const char* text, size_t length) {
    // The returned reference shows this call's text only until the next call on the same thread,
    // which overwrites it. Code that still reads the units must not call ScratchUnits again.
    thread_local std::vector<TextUnit> units;
    SplitGbk(text, length, units);
    return units;
}

std::vector<TextUnit> Dots() { return std::vector<TextUnit>(3, TextUnit{U'.'}); }

// Adds up the advances of the first count characters, or of all when count is larger. DrawRun
// moves its pen by the same advances, so measured width and drawn glyphs agree.
int Width(RealizedFont& font, const std::vector<TextUnit>& units, size_t count) {
    int width = 0;
    for (size_t i = 0; i < count && i < units.size(); ++i) width += font.Glyph(units[i].ch).advance;
    return width;
}

int Width(RealizedFont& font, const std::vector<TextUnit>& units) { return Width(font, units, units.size()); }

// With no current font the result is a shared, zeroed description, so callers need no null check.
// Otherwise it refers into the font object and is valid only while that object lives.
const LOGFONTA& SelectedFont(const DeviceContext& dc) {
    static const LOGFONTA none{};
    const FontObject* font = CurrentFont(dc);
    return font ? font->font : none;
}

// Draws a run with its cell's top left at logical (x, y), clipped to the
// context and to the device rectangle `limit`. An underlined character index
// (or -1) gets a line below it.
void DrawRun(const Drawing& drawing, RealizedFont& font, const LOGFONTA& description,
             const std::vector<TextUnit>& units, int x, int y, const RECT& limit, int underlinedIndex) {
    const DcState& state = drawing.dc->state;
    const FontMetrics& metrics = font.Metrics();
    const int width = Width(font, units);
    const RECT cell = drawing.ToDevice(RECT{x, y, x + width, y + metrics.height});
    RECT area;
    const bool cellShows = CutRect(cell, limit, area);
    if (state.bkMode != OPAQUE && !cellShows) return;

    const RunClip clip(drawing.clip, limit);
    // The background goes down before the glyphs, because their coverage is blended with the
    // pixels already there.
    if (state.bkMode == OPAQUE && cellShows) FillClipped(drawing.target, clip, area, ColorToPixel(state.bkColor));
    const uint32_t color = ColorToPixel(state.textColor);
    // Glyph boxes hang from this row. With cell.top 10 and ascent 12 the baseline is 22; a glyph
    // with top 9 and 9 rows then covers rows 13 to 21.
    const int baseline = cell.top + metrics.ascent;
    int pen = cell.left;
    for (const TextUnit& unit : units) {
        const GlyphImage& glyph = font.Glyph(unit.ch);
        const RECT box{pen + glyph.left, baseline - glyph.top, pen + glyph.left + glyph.width,
                       baseline - glyph.top + glyph.rows};
        BlendGlyph(drawing.target, clip, glyph, box, color);
        pen += glyph.advance;
    }

    // One pixel of line for each 14 of font size, but at least one: size 12 gives 1, size 28 gives
    // 2.
    const int thickness = std::max(1, metrics.emPixels / 14);
    auto line = [&](int left, int right, int top) {
        FillClipped(drawing.target, clip, RECT{left, top, right, top + thickness}, color);
    };
    if (description.lfUnderline) line(cell.left, cell.right, baseline + 1);
    // The strike-out line sits three tenths of the ascent above the baseline, 6 pixels for an
    // ascent of 20.
    if (description.lfStrikeOut) line(cell.left, cell.right, baseline - metrics.ascent * 3 / 10);
    if (underlinedIndex >= 0 && static_cast<size_t>(underlinedIndex) < units.size()) {
        // The line starts where the pen stood for that character, after the advances of those
        // before it.
        const int left = cell.left + Width(font, units, static_cast<size_t>(underlinedIndex));
        line(left, left + font.Glyph(units[static_cast<size_t>(underlinedIndex)].ch).advance, baseline + 1);
    }
}

// Half the int range on each side, so that right - left is 0x7FFFFFFE and still fits an int.
const RECT kNoLimit{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};

// One line of DrawText: its characters after prefix processing and the
// ellipsis, the character to underline, and its width.
struct TextLine {
    std::vector<TextUnit> units;
    // Counts in units, after the prefixes are removed, not in the source text; -1 for none.
    int underlined = -1;
    int width = 0;
};

std::vector<std::vector<TextUnit>> SplitLines(const std::vector<TextUnit>& units, bool singleLine) {
    // Starting with one line makes empty text count as one empty line, so its height is one line
    // height.
    std::vector<std::vector<TextUnit>> lines(1);
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t ch = units[i].ch;
        if (singleLine || (ch != U'\r' && ch != U'\n')) {
            lines.back().push_back(units[i]);
            continue;
        }
        // CR LF is a single break, while each CR or LF on its own is one too. "a\r\n\r\nb" gives
        // "a", an empty line and "b", and a break at the end leaves an empty last line.
        if (ch == U'\r' && i + 1 < units.size() && units[i + 1].ch == U'\n') ++i;
        lines.emplace_back();
    }
    return lines;
}

// "&&" draws "&"; "&x" draws x underlined; a lone "&" at the end vanishes.
TextLine ApplyPrefixes(const std::vector<TextUnit>& units) {
    TextLine line;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].ch == U'&') {
            if (i + 1 >= units.size()) break;
            ++i;
            // The index is taken before the character is appended, so it is the place the
            // character is about to get: "Save &As" becomes "Save As" with 5. A later prefix
            // replaces an earlier one.
            if (units[i].ch != U'&') line.underlined = static_cast<int>(line.units.size());
        }
        line.units.push_back(units[i]);
    }
    return line;
}

// Cuts whole characters off the end until the rest and "..." fit.
void ApplyEllipsis(RealizedFont& font, TextLine& line, int available) {
    // Relies on the caller having set line.width for the current units.
    if (line.width <= available) return;
    const std::vector<TextUnit> dots = Dots();
    const int dotsWidth = Width(font, dots);
    size_t keep = 0;
    int width = 0;
    // With 50 available, six characters of 10 and dots of 4 each, three characters stay: 30 + 12
    // fits, 40 + 12 does not, and the width becomes 42. When not even the dots fit, the line is
    // the dots alone and stays wider than available.
    while (keep < line.units.size()) {
        const int next = width + font.Glyph(line.units[keep].ch).advance;
        if (next + dotsWidth > available) break;
        width = next;
        ++keep;
    }
    line.units.resize(keep);
    // If the underlined character was cut off, the index would now point at a dot or past the end.
    if (line.underlined >= static_cast<int>(keep)) line.underlined = -1;
    line.units.insert(line.units.end(), dots.begin(), dots.end());
    line.width = width + dotsWidth;
}

void RecordDrawText(HDC hdc, const DeviceContext& dc, const char* text, int length, const RECT& rect,
                    UINT format) {
    GdiCallRecorder* recorder = GdiActiveRecorder();
    if (!recorder) return;
    recorder->texts.push_back(GdiTextCall{hdc, std::string(text, static_cast<size_t>(length)), rect, format,
                                          SelectedFont(dc), dc.state.textColor, dc.state.bkMode});
}

}  // namespace

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* dx) {
    Drawing drawing;
    // Caller-supplied character spacing is refused rather than ignored. Null text is accepted when
    // length is 0.
    if (dx || (length > 0 && !text) || !BeginDrawing(hdc, drawing)) return FALSE;
    if ((options & ETO_OPAQUE) && rect)
        FillDeviceRect(drawing, drawing.ToDevice(*rect), ColorToPixel(drawing.dc->state.bkColor));
    // Tested after the fill, so an empty string with ETO_OPAQUE still paints the rectangle.
    if (length == 0) return TRUE;
    const LOGFONTA& description = SelectedFont(*drawing.dc);
    const RECT limit = (options & ETO_CLIPPED) && rect ? drawing.ToDevice(*rect) : kNoLimit;
    DrawRun(drawing, RealizeFont(description), description, ScratchUnits(text, length), x, y, limit, -1);
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    // Converted to UINT, a negative length would become a huge one.
    if (length < 0) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !size || length < 0 || (length > 0 && !text)) return FALSE;
    RealizedFont& font = RealizeFont(SelectedFont(*dc));
    // Empty text has width 0 but still reports the font's height below.
    size->cx = length > 0 ? Width(font, ScratchUnits(text, static_cast<size_t>(length))) : 0;
    size->cy = font.Metrics().height;
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !metrics) return FALSE;
    const LOGFONTA& description = SelectedFont(*dc);
    const FontMetrics& font = RealizeFont(description).Metrics();
    *metrics = TEXTMETRICA{};
    // Fields not assigned from here on keep the zeros of the line above.
    metrics->tmHeight = font.height;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    // The part of the cell height beyond the font size: height 16 and size 13 give 3.
    metrics->tmInternalLeading = std::max(0, font.height - font.emPixels);
    metrics->tmAveCharWidth = font.averageCharWidth;
    metrics->tmMaxCharWidth = font.maxCharWidth;
    // A weight of 0 means the font did not ask for one, and is reported as normal.
    metrics->tmWeight = description.lfWeight > 0 ? description.lfWeight : FW_NORMAL;
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    metrics->tmItalic = description.lfItalic;
    metrics->tmUnderlined = description.lfUnderline;
    metrics->tmStruckOut = description.lfStrikeOut;
    metrics->tmPitchAndFamily = description.lfPitchAndFamily;
    metrics->tmCharSet = description.lfCharSet;
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    Drawing drawing;
    if (!text || !rect || !BeginDrawing(hdc, drawing)) return 0;
    // Only a negative length needs the text to be zero-terminated.
    if (length < 0) length = static_cast<int>(std::strlen(text));
    // Recorded before layout, so calls that only measure with DT_CALCRECT are recorded as well.
    RecordDrawText(hdc, *drawing.dc, text, length, *rect, format);

    const LOGFONTA& description = SelectedFont(*drawing.dc);
    RealizedFont& font = RealizeFont(description);
    const int lineHeight = font.Metrics().height;
    const bool singleLine = format & DT_SINGLELINE;
    const int available = rect->right - rect->left;

    std::vector<TextLine> lines;
    int widest = 0;
    for (const std::vector<TextUnit>& units : SplitLines(SplitGbk(text, static_cast<size_t>(length)), singleLine)) {
        TextLine line;
        if (format & DT_NOPREFIX)
            line.units = units;
        else
            line = ApplyPrefixes(units);
        // Measured after the prefixes are gone, as they take no room, and before ApplyEllipsis,
        // which compares this width with the space.
        line.width = Width(font, line.units);
        if (format & DT_END_ELLIPSIS) ApplyEllipsis(font, line, available);
        widest = std::max(widest, line.width);
        lines.push_back(std::move(line));
    }
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    int top = rect->top;
    // Vertical placement works for single-line text only, and centring wins over bottom.
    if (singleLine && (format & DT_VCENTER))
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = rect->bottom - lineHeight;
    // For placed text, the distance from the rectangle's top to the text's bottom. With a
    // rectangle 40 high and lines of 16, centring gives top 12 and result 28, and bottom gives 24
    // and 40.
    const int result = singleLine && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + lineHeight : textHeight;

    if (format & DT_CALCRECT) {
        // Only right and bottom move, and nothing is drawn. The height is that of the text, even
        // when the result includes a vertical offset.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return result;
    }
    const RECT limit = (format & DT_NOCLIP) ? kNoLimit : drawing.ToDevice(*rect);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        int left = rect->left;
        // A line wider than the rectangle gets a negative offset and sticks out on both sides: 40
        // available and width 60 start it 10 to the left. The limit then cuts it unless DT_NOCLIP
        // is set.
        if (format & DT_CENTER)
            left = rect->left + (available - line.width) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - line.width;
        DrawRun(drawing, font, description, line.units, left, top + lineHeight * static_cast<int>(i), limit,
                line.underlined);
    }
    return result;
}
