/*
 * Tests text output from single blended pixels up to whole drawn runs. Some tests check properties
 * of the result, such as ink bounds, extents and colours; others compare it with a slow reference.
 * PlainPixel is the reference for one pixel: the GlyphBlend tests hold the fast blends to it, and
 * ModelText builds whole runs from it. For each entry of TextCases, the last test compares
 * ModelText with what OutputText draws on a surface or a 24-bit section. Model and drawing use the
 * same font engine, so that comparison covers placement, clipping and blending, not glyph shapes.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/base/CodePage.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/GlyphBlend.h"

namespace {

// Names and texts are GBK bytes, two to a Chinese character, and lengths passed to the text calls
// count bytes: one Chinese character is drawn with length 2.
const char kSimSun[] = "\xCB\xCE\xCC\xE5";
const char kYaHei[] = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";
const char kZhong[] = "\xD6\xD0";                          // zhong1, "middle"
const char kWen[] = "\xCE\xC4";                            // wen2, "writing"
const char kMixed[] = "ab\xD6\xD0\xCE\xC4\xD7\xD6\xB7\xFB";  // "ab" and four Chinese characters
// The fourth byte is set. Text clears it wherever coverage is not zero, so a touched pixel differs
// from this value even if its colour stays white.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A font selected into a context for the life of the object.
class SelectedFont {
public:
    SelectedFont(HDC dc, const char* face, LONG height, LONG weight = FW_NORMAL) : m_dc(dc) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = GB2312_CHARSET;
        // The structure was zeroed and the last byte is left alone, so a name that is too long is
        // cut but still terminated.
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        m_font = CreateFontIndirect(&lf);
        m_old = SelectObject(dc, m_font);
    }
    ~SelectedFont() {
        // The former font goes back first, because a font must not be deleted while it is
        // selected.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

SIZE Extent(HDC dc, const std::string& text) {
    // Starts at zero, so a call that fills nothing in gives an empty extent and not stray values.
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

TEXTMETRIC Metrics(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm;
}

// The summed darkness (255 - blue) of every pixel: how much ink was laid down.
long Ink(const Canvas& canvas) {
    // Meant for dark text on white: a fully covered black pixel adds 255, an untouched white one
    // adds 0.
    long ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) ink += 255 - static_cast<long>(canvas.Pixel(x, y) & 0xFF);
    return ink;
}

std::vector<uint32_t> Pixels(const Canvas& canvas) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

using Text = GdiTest;

TEST_F(Text, ChineseFaceNamesGiveChineseGlyphs) {
    for (const char* face : {kSimSun, kYaHei, "Tahoma"}) {
        SCOPED_TRACE(face);
        Canvas first(40, 30, true, kWhite), second(40, 30, true, kWhite);
        for (Canvas* canvas : {&first, &second}) {
            SelectedFont font(canvas->dc(), face, -20);
            SetBkMode(canvas->dc(), TRANSPARENT);
            TextOut(canvas->dc(), 2, 2, canvas == &first ? kZhong : kWen, 2);
        }
        // The limit equals 20 fully black pixels. A missing-glyph box could pass it as well, which
        // is why the two characters are also compared with each other.
        EXPECT_GT(Ink(first), 20 * 255) << "the glyph was drawn";
        EXPECT_NE(Pixels(first), Pixels(second)) << "two characters, two glyphs (no missing-glyph box)";
    }
}

TEST_F(Text, CoverageBlendsTheTextColourAndClearsTheFourthByte) {
    Canvas canvas(60, 40, false, kWhite);
    SelectedFont font(canvas.dc(), kSimSun, -24);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    TextOut(canvas.dc(), 4, 4, kZhong, 2);
    int solid = 0, partial = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t pixel = canvas.Pixel(x, y);
            if (pixel == kWhite) continue;
            EXPECT_EQ(pixel >> 24, 0u);
            EXPECT_EQ((pixel >> 16) & 0xFF, 0xFFu) << "red over white keeps red full";
            // Coverage 100 leaves (0 * 100 + 255 * 155 + 127) / 255 = 155 in green and blue while
            // red stays 255, so the pixel becomes 0x00FF9B9B.
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "blue and green fade together";
            if (pixel == 0x00FF0000) ++solid;
            else ++partial;
        }
    }
    EXPECT_GT(solid, 10);
    EXPECT_GT(partial, 0) << "anti-aliased edges";
}

TEST_F(Text, DrawingStaysInsideTheMeasuredCell) {
    for (const std::string& text : {std::string("Hello"), std::string(kMixed), std::string(kZhong) + "x"}) {
        for (LONG height : {-12, 16, -30}) {
            SCOPED_TRACE(testing::Message() << text.size() << " bytes, height " << height);
            Canvas canvas(400, 60, true, kWhite);
            SelectedFont font(canvas.dc(), kSimSun, height);
            const SIZE size = Extent(canvas.dc(), text);
            EXPECT_EQ(size.cy, Metrics(canvas.dc()).tmHeight);
            SetBkMode(canvas.dc(), TRANSPARENT);
            TextOut(canvas.dc(), 10, 5, text.c_str(), static_cast<int>(text.size()));
            const RECT ink = canvas.Changed(kWhite);
            // Ink may pass the cell by one pixel at the sides, but not at the top or bottom.
            EXPECT_GE(ink.left, 10 - 1);
            EXPECT_LE(ink.right, 10 + size.cx + 1);
            EXPECT_GE(ink.top, 5);
            EXPECT_LE(ink.bottom, 5 + size.cy);
            // Catches a run that is drawn with narrower steps than it was measured with; the upper
            // bound alone would let that through.
            EXPECT_GE(ink.right, 10 + size.cx - 3) << "the last character reaches the end of the extent";

            // In OPAQUE mode the background fills exactly the cell.
            Canvas opaque(400, 60, true, kWhite);
            SelectedFont again(opaque.dc(), kSimSun, height);
            SetBkColor(opaque.dc(), RGB(0, 0, 255));
            TextOut(opaque.dc(), 10, 5, text.c_str(), static_cast<int>(text.size()));
            // Background and ink together must give exactly the measured cell, without the pixel
            // of slack allowed above.
            EXPECT_EQ(opaque.Changed(kWhite), (RECT{10, 5, 10 + size.cx, 5 + size.cy}));
        }
    }
}

TEST_F(Text, HeightsSelectEmOrCellSize) {
    HDC dc = CreateCompatibleDC(nullptr);
    {
        // The braces end the font's life, so it is deselected and deleted before the next one is
        // selected and before the context goes.
        SelectedFont font(dc, kSimSun, 20);
        EXPECT_EQ(Metrics(dc).tmHeight, 20) << "positive: the cell";
    }
    {
        SelectedFont font(dc, kSimSun, -20);
        const TEXTMETRIC tm = Metrics(dc);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20) << "negative: the em";
        EXPECT_EQ(Extent(dc, kZhong).cx, 20) << "a Chinese character is one em wide";
    }
    TEXTMETRIC byDefault, twelve;
    {
        SelectedFont font(dc, kSimSun, 0);
        byDefault = Metrics(dc);
    }
    {
        SelectedFont font(dc, kSimSun, -12);
        twelve = Metrics(dc);
    }
    EXPECT_EQ(byDefault.tmHeight, twelve.tmHeight) << "0 is the 12-pixel em";
    DeleteDC(dc);
}

TEST_F(Text, BoldIsSynthesisedWhenTheFaceHasNone) {
    Canvas normal(80, 30, true, kWhite), bold(80, 30, true, kWhite);
    {
        SelectedFont font(normal.dc(), kSimSun, -16, FW_NORMAL);
        SetBkMode(normal.dc(), TRANSPARENT);
        // Skips the two letters: the remaining 8 bytes are the four Chinese characters.
        TextOut(normal.dc(), 2, 2, kMixed + 2, 8);
    }
    {
        SelectedFont font(bold.dc(), kSimSun, -16, FW_BOLD);
        SetBkMode(bold.dc(), TRANSPARENT);
        TextOut(bold.dc(), 2, 2, kMixed + 2, 8);
    }
    // At least a tenth more ink. The multiplication comes first because 11 / 10 alone would be 1
    // in integers.
    EXPECT_GT(Ink(bold), Ink(normal) * 11 / 10);
}

TEST_F(Text, EllipsisCutsAtWholeCharacters) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectedFont font(dc, kSimSun, -12);
    const std::string text = kMixed;
    const int full = Extent(dc, text).cx;
    const int dots = Extent(dc, "...").cx;
    // Lengths in bytes after which the text may be cut. The full length of 10 is absent, since
    // uncut text gets no dots and is handled first.
    const size_t boundaries[] = {0, 1, 2, 4, 6, 8};  // never inside a double-byte pair
    for (int available = 0; available <= full + 4; ++available) {
        SCOPED_TRACE(available);
        // If not even one character fits beside the dots, the dots alone are expected, also where
        // they are wider than the space.
        int expected = dots;
        if (full <= available) {
            expected = full;
        } else {
            // Widths grow with the length, so the last one that fits is the longest. If the dots
            // were 9 wide and the prefixes 6 and 12, a space of 20 would give 6 + 9 = 15, because
            // 12 + 9 = 21 is too much.
            for (size_t end : boundaries) {
                const int width = Extent(dc, text.substr(0, end)).cx + dots;
                if (width <= available) expected = width;
            }
        }
        RECT rect{0, 0, available, 20};
        // DT_CALCRECT draws nothing and writes the measured width into the rectangle; its left
        // edge is 0, so right is the width itself.
        DrawText(dc, text.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_CALCRECT);
        EXPECT_EQ(rect.right, expected);
    }
    DeleteDC(dc);
}

TEST_F(Text, MenuTextIsCentredVerticallyClippedAndLogged) {
    Canvas canvas(120, 40, true, kWhite);
    SelectedFont font(canvas.dc(), kSimSun, -12);
    CDC* dc = CDC::FromHandle(canvas.dc());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    const int lineHeight = Metrics(canvas.dc()).tmHeight;
    // Three copies make 30 bytes, far wider than the 50 pixels of the rectangle, so the side edges
    // are really tested.
    CString text = CString(kMixed) + kMixed + kMixed;
    CRect rect(10, 5, 60, 30);

    // Has to exist before the call it is to record. The font and colours were set earlier, and the
    // record is expected to hold them as they stand at the call.
    GdiCallRecorder recorder;
    const int height = dc->DrawText(text, &rect, 0x8024);
    // The rectangle is 25 high. A line of 14 would start at 5 + 11 / 2 = 10, and the returned
    // height, counted from the rectangle's top to the line's bottom, would be 5 + 14 = 19.
    const int top = 5 + (25 - lineHeight) / 2;
    EXPECT_EQ(height, top - 5 + lineHeight);
    EXPECT_EQ(text, CString(kMixed) + kMixed + kMixed) << "the text is not changed";
    EXPECT_EQ(rect, (RECT{10, 5, 60, 30}));

    const RECT ink = canvas.Changed(kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 60);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + lineHeight);

    // Stops the test if the count is wrong, so the access to the first element below cannot go out
    // of range.
    ASSERT_EQ(recorder.texts.size(), 1u);
    const GdiTextCall& call = recorder.texts[0];
    // The record keeps the whole text as passed, although only a part of it fits the rectangle.
    EXPECT_EQ(call.text, std::string(text.GetString()));
    EXPECT_EQ(call.rect, (RECT{10, 5, 60, 30}));
    EXPECT_EQ(call.format, 0x8024u);
    EXPECT_STREQ(call.font.lfFaceName, kSimSun);
    EXPECT_EQ(call.font.lfHeight, -12);
    EXPECT_EQ(call.textColor, RGB(0, 0, 0));
    EXPECT_EQ(call.bkMode, TRANSPARENT);
}

TEST_F(Text, DrawTextClipsToItsRectangle) {
    Canvas canvas(100, 30, true, kWhite);
    SelectedFont font(canvas.dc(), kSimSun, -20);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // Only 7 pixels high and 20 wide, less than the line needs in either direction.
    RECT rect{5, 5, 25, 12};
    DrawText(canvas.dc(), kMixed, -1, &rect, DT_SINGLELINE);
    const RECT ink = canvas.Changed(kWhite);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 25);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 12);
    // Some ink has to remain; otherwise drawing nothing could count as good clipping.
    EXPECT_GT(ink.right, ink.left);
}

TEST_F(Text, HorizontalAlignment) {
    for (UINT align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        SCOPED_TRACE(align);
        Canvas canvas(100, 20, true, kWhite);
        SelectedFont font(canvas.dc(), kSimSun, -12);
        SetBkColor(canvas.dc(), RGB(0, 0, 0));  // OPAQUE: the cell shows where the line went
        const int width = Extent(canvas.dc(), "Abc").cx;
        RECT rect{0, 0, 100, 20};
        DrawText(canvas.dc(), "Abc", 3, &rect, DT_SINGLELINE | align);
        // A width of 21 would start at (100 - 21) / 2 = 39 when centred and at 79 when
        // right-aligned.
        const int left = align == DT_CENTER ? (100 - width) / 2 : align == DT_RIGHT ? 100 - width : 0;
        EXPECT_EQ(canvas.Changed(kWhite).left, left);
        EXPECT_EQ(canvas.Changed(kWhite).right, left + width);
    }
}

TEST_F(Text, PrefixesAndLines) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectedFont font(dc, kSimSun, -12);
    // Returns the rectangle DrawText computes. It starts at (0, 0), so right and bottom are the
    // width and height of the text.
    auto calc = [dc](const char* text, UINT format) {
        RECT rect{0, 0, 500, 100};
        DrawText(dc, text, -1, &rect, format | DT_CALCRECT);
        return rect;
    };
    // A single & marks the next character and takes no room, && stands for one &, and DT_NOPREFIX
    // makes & an ordinary character.
    EXPECT_EQ(calc("&File", DT_SINGLELINE).right, Extent(dc, "File").cx);
    EXPECT_EQ(calc("a&&b", DT_SINGLELINE).right, Extent(dc, "a&b").cx);
    EXPECT_EQ(calc("&File", DT_SINGLELINE | DT_NOPREFIX).right, Extent(dc, "&File").cx);
    const int lineHeight = Metrics(dc).tmHeight;
    // \r\n counts as one line break, like \n alone, and the width is that of the widest line.
    // Under DT_SINGLELINE a break starts no new line.
    EXPECT_EQ(calc("one\r\ntwo\nthree", 0).bottom, 3 * lineHeight);
    EXPECT_EQ(calc("one\r\ntwo\nthree", 0).right, Extent(dc, "three").cx);
    EXPECT_EQ(calc("one\ntwo", DT_SINGLELINE).bottom, lineHeight);
    DeleteDC(dc);

    // The prefixed character is underlined.
    Canvas plain(40, 30, true, kWhite), prefixed(40, 30, true, kWhite);
    // Both canvases show the same letter, so any extra ink in the second comes from the underline.
    for (Canvas* canvas : {&plain, &prefixed}) {
        SelectedFont selected(canvas->dc(), kSimSun, -16);
        SetBkMode(canvas->dc(), TRANSPARENT);
        RECT rect{0, 0, 40, 30};
        DrawText(canvas->dc(), canvas == &plain ? "F" : "&F", -1, &rect, DT_SINGLELINE);
    }
    EXPECT_GT(Ink(prefixed), Ink(plain));
}

// The plain road of glyph blending: one channel of one pixel.
uint32_t PlainChannel(uint32_t text, uint32_t destination, uint32_t k) {
    // Adding 127 rounds to the nearest value; 255 is odd, so there are no ties. Text 200 over 100
    // at k 128 gives (25600 + 12700 + 127) / 255 = 150. At k 255 the result is exactly the text,
    // at k 0 exactly the destination.
    return (text * k + destination * (255 - k) + 127) / 255;
}

uint32_t PlainPixel(uint32_t text, uint32_t destination, uint32_t k) {
    // Zero coverage is a case of its own because it keeps the fourth byte, while any other
    // coverage clears it. Black over 0xAB123456 stays 0xAB123456 at k 0 but becomes 0x00123456 at
    // k 1, although no colour channel changes.
    if (k == 0) return destination;
    uint32_t blended = 0;
    for (int i = 0; i < 3; ++i)
        blended |= PlainChannel((text >> (8 * i)) & 0xFF, (destination >> (8 * i)) & 0xFF, k) << (8 * i);
    return blended;
}

TEST(GlyphBlend, EveryChannelCoverageAndDestination) {
    for (uint32_t c = 0; c < 256; ++c) {
        // Three different channels of text and destination in every pixel.
        const uint32_t text = c | (255 - c) << 8 | (c ^ 0x5A) << 16;
        // Depends on the text colour alone, so one value serves all destinations and coverages of
        // that colour.
        const uint64_t spread = SpreadChannels(text);
        // The formulas for the other channels only reorder the values 0 to 255, so every channel
        // meets all 256 * 256 * 256 combinations. As the channels differ, one that spills into its
        // neighbour or changes places with it shows up.
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t destination = d | (d ^ 0xA5) << 8 | (255 - d) << 16 | (d * 7 & 0xFF) << 24;
            for (uint32_t k = 0; k < 256; ++k) {
                const uint32_t got = BlendCoverage(spread, destination, k);
                // FAIL leaves the test at the first mismatch, so a broken blend does not report
                // millions of lines.
                if (got != PlainPixel(text, destination, k)) {
                    FAIL() << std::hex << "text " << text << " destination " << destination << " k " << k << ": "
                           << got << " instead of " << PlainPixel(text, destination, k);
                }
            }
        }
    }
}

using RowBlend = void (*)(unsigned char*, const unsigned char*, int, uint32_t);

void ExpectRowsBlendPlainly(RowBlend blend) {
    std::mt19937 random(11);
    // Counts from 0 to 39 include the empty row and every remainder a step of four pixels can
    // leave.
    for (int count = 0; count < 40; ++count) {
        for (int round = 0; round < 50; ++round) {
            SCOPED_TRACE(testing::Message() << count << " pixels, round " << round);
            const int offset = static_cast<int>(random() % 4);  // rows start at any pixel
            // One spare pixel lies before the blended part and one after it. The whole row is
            // compared at the end, so a write past either end is noticed.
            std::vector<uint32_t> row(static_cast<size_t>(count + offset + 2));
            for (uint32_t& pixel : row) pixel = random();
            std::vector<unsigned char> coverage(static_cast<size_t>(count));
            for (unsigned char& k : coverage) {
                const uint32_t kind = random() % 4;  // as anti-aliased text: many 0 and 255
                k = static_cast<unsigned char>(kind == 0 ? 0 : kind == 1 ? 255 : random());
            }
            // The blend gets a text colour with the fourth byte set, yet covered pixels must come
            // out with that byte zero.
            const uint32_t text = random() | 0xFF000000u;  // its fourth byte is not drawn
            std::vector<uint32_t> expected = row;
            for (int i = 0; i < count; ++i)
                expected[offset + 1 + i] = PlainPixel(text & 0xFFFFFF, row[offset + 1 + i], coverage[i]);
            blend(reinterpret_cast<unsigned char*>(row.data() + offset + 1), coverage.data(), count, text);
            ASSERT_EQ(row, expected);
        }
    }
}

TEST(GlyphBlend, RowsAPixelAtATime) { ExpectRowsBlendPlainly(BlendCoverageRow); }

#if defined(__SSE2__)
TEST(GlyphBlend, RowsFourPixelsAStep) { ExpectRowsBlendPlainly(BlendCoverageRowSse2); }
#endif

// A run of text as the model lays it down: glyphs at their bearings from the
// pen on the baseline of the cell, each blended a pixel at a time.
struct TextCase {
    const char* name = "";
    std::string text;
    LONG height = -12;
    bool italic = false;     // a slanted glyph reaches over the next one
    bool underline = false;  // also strikes out
    COLORREF textColor = RGB(0, 0, 0);
    int bkMode = TRANSPARENT;
    COLORREF bkColor = RGB(255, 255, 255);
    POINT at{0, 0};                 // logical
    POINT origin{0, 0};             // device position of logical (0, 0)
    std::vector<RECT> deviceClip;   // empty: the whole surface
    RECT selectedClip{0, 0, 0, 0};  // logical; empty: none
    RECT limit{0, 0, 0, 0};         // logical ETO_CLIPPED rectangle; empty: none
    bool bottomUp = false;
    // OnTwentyFourBits uses neither origin nor deviceClip, but ModelText always applies them, so
    // such a case must leave both at their defaults.
    bool twentyFourBits = false;  // a memory context: no origin, no window clip
};

constexpr int kSurfaceWidth = 97;
constexpr int kSurfaceHeight = 53;

bool IsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
bool Inside(const RECT& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }
// Turns a logical rectangle into a device one: (5, 8, 47, 19) with the origin (3, 2) becomes (8,
// 10, 50, 21).
RECT Moved(const RECT& rc, POINT by) { return RECT{rc.left + by.x, rc.top + by.y, rc.right + by.x, rc.bottom + by.y}; }

// Both the model and the real output take their font from here, so they cannot differ in the font
// asked for.
LOGFONTA CaseFont(const TextCase& c) {
    LOGFONTA lf{};
    lf.lfHeight = c.height;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    lf.lfStrikeOut = c.underline;
    lf.lfCharSet = GB2312_CHARSET;
    std::strncpy(lf.lfFaceName, kSimSun, LF_FACESIZE - 1);
    return lf;
}

// The surface pixels, top row first, after the case's text on `before`.
std::vector<uint32_t> ModelText(const TextCase& c, std::vector<uint32_t> pixels) {
    // A pixel has to pass every limit that is set, and an empty limit counts as not set. The
    // window's rectangles are already in device coordinates; the selected clip and the clipping
    // rectangle are logical and are moved by the origin first.
    auto drawable = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kSurfaceWidth || y >= kSurfaceHeight) return false;
        bool inClip = c.deviceClip.empty();
        for (const RECT& rc : c.deviceClip) inClip = inClip || Inside(rc, x, y);
        return inClip && (IsEmpty(c.selectedClip) || Inside(Moved(c.selectedClip, c.origin), x, y)) &&
               (IsEmpty(c.limit) || Inside(Moved(c.limit, c.origin), x, y));
    };
    auto pixel = [&](int x, int y) -> uint32_t& { return pixels[static_cast<size_t>(y) * kSurfaceWidth + x]; };

    RealizedFont& font = RealizeFont(CaseFont(c));
    // Conversion ends at a zero byte while OutputText passes the full size, so a case's text must
    // not contain one.
    const std::u32string characters = GbkToUtf32(c.text.c_str());
    int width = 0;
    for (char32_t ch : characters) width += font.Glyph(ch).advance;
    const FontMetrics& metrics = font.Metrics();
    const RECT cell{c.at.x + c.origin.x, c.at.y + c.origin.y, c.at.x + c.origin.x + width,
                    c.at.y + c.origin.y + metrics.height};
    RECT shown = cell;
    const RECT limit = Moved(c.limit, c.origin);
    if (!IsEmpty(c.limit)) IntersectRect(&shown, &cell, &limit);
    // Transparent text whose cell misses the clipping rectangle draws nothing at all, not even a
    // slanted glyph that leans out of the cell into the rectangle. Empty text ends here as well,
    // as its cell has no width.
    if (IsEmpty(shown) && c.bkMode != OPAQUE) return pixels;

    // A COLORREF keeps red in its lowest byte and a pixel keeps blue there, so the colour has to
    // be converted before blending.
    const uint32_t text = ColorToPixel(c.textColor);
    // The background of the whole cell comes before any glyph. Filled glyph by glyph, it would
    // wipe out the part of a glyph that reaches over the next one.
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (c.bkMode == OPAQUE && drawable(x, y)) pixel(x, y) = ColorToPixel(c.bkColor);
    const int baseline = cell.top + metrics.ascent;
    int pen = cell.left;
    // Order matters where glyphs overlap: the later one blends over what the earlier one left.
    for (char32_t ch : characters) {
        const GlyphImage& glyph = font.Glyph(ch);
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // The glyph's top counts upwards from the baseline, so its first row lies that
                // many rows above it. Its left bearing shifts the image from the pen without
                // moving the pen.
                const int x = pen + glyph.left + column, y = baseline - glyph.top + row;
                const uint32_t k = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
                if (drawable(x, y)) pixel(x, y) = PlainPixel(text, pixel(x, y), k);
            }
        }
        pen += glyph.advance;
    }
    if (c.underline) {
        // One pixel for every 14 of the em, but at least one: an em of 17 gives 1, an em of 28
        // gives 2.
        const int thickness = std::max(1, metrics.emPixels / 14);
        // The underline starts one row below the baseline, the strike-out three tenths of the
        // ascent above it: 4 rows for an ascent of 15. Both run the full cell width in the plain
        // text colour, over the glyphs.
        for (int top : {baseline + 1, baseline - metrics.ascent * 3 / 10})
            for (int y = top; y < top + thickness; ++y)
                for (int x = cell.left; x < cell.right; ++x)
                    if (drawable(x, y)) pixel(x, y) = text;
    }
    return pixels;
}

// The case's font, colours, mode and clips in a context, and its text.
void OutputText(HDC dc, const TextCase& c) {
    const LOGFONTA lf = CaseFont(c);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    HRGN selected = IsEmpty(c.selectedClip) ? nullptr : CreateRectRgnIndirect(&c.selectedClip);
    if (selected) SelectClipRgn(dc, selected);
    SetTextColor(dc, c.textColor);
    SetBkMode(dc, c.bkMode);
    SetBkColor(dc, c.bkColor);
    // The flag and the rectangle are given together or not at all. No spacing array is passed, so
    // characters advance by the font's own widths, as the model assumes.
    ExtTextOutA(dc, c.at.x, c.at.y, IsEmpty(c.limit) ? 0 : ETO_CLIPPED, IsEmpty(c.limit) ? nullptr : &c.limit,
                c.text.c_str(), static_cast<UINT>(c.text.size()), nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    if (selected) DeleteObject(selected);
}

// Row y of a surface of `pixels` stored top row first or bottom row first.
uint32_t* SurfaceRow(std::vector<uint32_t>& pixels, bool bottomUp, int y) {
    // Stored bottom row first, row 0 is the last of the 53 in memory and starts at pixel 52 * 97 =
    // 5044.
    return pixels.data() + static_cast<size_t>(bottomUp ? kSurfaceHeight - 1 - y : y) * kSurfaceWidth;
}

// The case's text on a surface context over `before`.
std::vector<uint32_t> OnSurface(const TextCase& c, std::vector<uint32_t> before) {
    std::vector<uint32_t> memory(before.size());
    for (int y = 0; y < kSurfaceHeight; ++y)
        std::copy_n(SurfaceRow(before, false, y), kSurfaceWidth, SurfaceRow(memory, c.bottomUp, y));
    // The surface always starts at its top row. For bottom-up storage that row lies last in
    // memory, and a negative row distance of -388 bytes leads back to the lower rows.
    const PixelSurface surface{SurfaceRow(memory, c.bottomUp, 0), kSurfaceWidth, kSurfaceHeight,
                               (c.bottomUp ? -1 : 1) * kSurfaceWidth * 4};
    Region clip(RECT{0, 0, kSurfaceWidth, kSurfaceHeight});
    if (!c.deviceClip.empty()) {
        // The full-surface region has to be emptied first, or the union with the case's rectangles
        // would still be the full surface.
        clip.Clear();
        for (const RECT& rc : c.deviceClip) clip.Union(rc);
    }
    HDC dc = CreateSurfaceDC(surface, c.origin, clip);
    OutputText(dc, c);
    DeleteDC(dc);
    for (int y = 0; y < kSurfaceHeight; ++y)
        std::copy_n(SurfaceRow(memory, c.bottomUp, y), kSurfaceWidth, SurfaceRow(before, false, y));
    return before;
}

// The case's text on a 24-bit section in a memory context over `before`.
std::vector<uint32_t> OnTwentyFourBits(const TextCase& c, std::vector<uint32_t> before) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSurfaceWidth;
    // A negative height stores the top row first, so byteAt can multiply y by the stride directly.
    info.bmiHeader.biHeight = -kSurfaceHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows of a bitmap are padded to four bytes: 97 * 3 = 291 becomes 292.
    const size_t stride = (kSurfaceWidth * 3 + 3) & ~3;
    auto byteAt = [bits, stride](int x, int y) {
        return static_cast<unsigned char*>(bits) + y * stride + static_cast<size_t>(x) * 3;
    };
    // Three bytes of each pixel move in each direction. The fourth byte of the result is therefore
    // the one that was in `before`.
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x) std::memcpy(byteAt(x, y), &SurfaceRow(before, false, y)[x], 3);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    OutputText(dc, c);
    SelectObject(dc, old);
    DeleteDC(dc);
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x) std::memcpy(&SurfaceRow(before, false, y)[x], byteAt(x, y), 3);
    // The section's memory belongs to the bitmap, so it is deleted only after the pixels have been
    // read back.
    DeleteObject(bitmap);
    return before;
}

std::vector<TextCase> TextCases() {
    const std::string mixed = kMixed;
    std::vector<TextCase> cases;
    // The settings after each call go to the case just added, through cases.back(), so they have
    // to stay behind their own add.
    auto add = [&cases](const char* name, std::string text, LONG height) {
        cases.push_back(TextCase{});
        cases.back().name = name;
        cases.back().text = std::move(text);
        cases.back().height = height;
    };
    add("plain black", "Hello, World", -12);
    cases.back().at = {3, 2};
    add("white, an odd origin", mixed + " 12", -16);
    cases.back().textColor = RGB(255, 255, 255);
    cases.back().at = {-4, 5};
    cases.back().origin = {7, 3};
    add("opaque, colours, off the left and top", "Item " + mixed, -20);
    cases.back().textColor = RGB(0x12, 0x9A, 0xF3);
    cases.back().bkMode = OPAQUE;
    cases.back().bkColor = RGB(0x40, 0x05, 0x77);
    cases.back().at = {-13, -9};
    add("off the right and bottom, bottom-up", "Wide text " + mixed + mixed, -24);
    cases.back().at = {30, 35};
    cases.back().textColor = RGB(200, 30, 90);
    cases.back().bottomUp = true;
    add("window clip of several rectangles", mixed + "xyz" + mixed, -18);
    // The gaps at x 20 to 25 and 31 to 33 and the differing heights make one line of text break
    // off and start again within a row.
    cases.back().deviceClip = {RECT{0, 0, 20, 53}, RECT{25, 4, 31, 40}, RECT{33, 10, 97, 17}, RECT{40, 20, 61, 30}};
    cases.back().textColor = RGB(0x70, 0x80, 0x90);
    cases.back().at = {1, 6};
    add("opaque in a window clip of several rectangles", "Opaque " + mixed, -15);
    cases.back().deviceClip = {RECT{3, 0, 9, 53}, RECT{11, 0, 50, 9}, RECT{11, 12, 97, 14}};
    cases.back().bkMode = OPAQUE;
    cases.back().bkColor = RGB(1, 2, 3);
    cases.back().origin = {-5, 1};
    cases.back().at = {9, 0};
    add("selected clip and clipping rectangle", "Cut through " + mixed, -22);
    cases.back().selectedClip = RECT{-2, 3, 61, 40};
    cases.back().limit = RECT{5, 8, 47, 19};
    cases.back().origin = {3, 2};
    cases.back().bkMode = OPAQUE;
    cases.back().bkColor = RGB(0xFF, 0xEE, 0xDD);
    cases.back().textColor = RGB(0x22, 0x11, 0x00);
    add("slanted glyphs reach over each other", "Wavy " + mixed, -20);
    cases.back().italic = true;
    cases.back().at = {2, 10};
    cases.back().textColor = RGB(0, 0x80, 0xFF);
    add("underlined and struck out, clipped", "Lined " + mixed, -17);
    cases.back().underline = true;
    cases.back().limit = RECT{4, 0, 70, 50};
    cases.back().deviceClip = {RECT{0, 0, 60, 53}, RECT{62, 5, 97, 53}};
    cases.back().at = {1, 11};
    add("entirely outside the surface", "Nothing", -12);
    // Starts right of the 97-pixel surface. The mode is opaque, so the background must stay away
    // too.
    cases.back().at = {120, 0};
    cases.back().bkMode = OPAQUE;
    add("clipping rectangle left of the text", "Gone", -12);
    cases.back().at = {40, 20};
    // The rectangle ends at x 30 and the text starts at 40, which takes ModelText through its
    // early return.
    cases.back().limit = RECT{0, 0, 30, 53};
    add("24 bits, opaque, clipped", "Three bytes " + mixed, -19);
    cases.back().twentyFourBits = true;
    cases.back().bkMode = OPAQUE;
    cases.back().bkColor = RGB(0x10, 0x20, 0x30);
    cases.back().textColor = RGB(0xF0, 0xE0, 0x0D);
    cases.back().at = {-3, 4};
    cases.back().limit = RECT{2, 0, 90, 20};
    add("24 bits, transparent", mixed + "abc", -26);
    cases.back().twentyFourBits = true;
    cases.back().selectedClip = RECT{0, 10, 97, 53};
    cases.back().at = {5, 8};
    add("large glyphs", mixed, -44);
    cases.back().at = {-7, 1};
    cases.back().textColor = RGB(0x80, 0x80, 0x80);
    return cases;
}

TEST_F(Text, OutputMatchesThePlainRoadPixelForPixel) {
    std::mt19937 random(5);
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> before(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight);
        // A 24-bit section cannot hold the fourth byte, so it is zero from the start there and
        // matches the zero that blending leaves in the model.
        for (uint32_t& pixel : before) pixel = random() & (c.twentyFourBits ? 0xFFFFFFu : 0xFFFFFFFFu);
        const std::vector<uint32_t> expected = ModelText(c, before);
        const std::vector<uint32_t> drawn = c.twentyFourBits ? OnTwentyFourBits(c, before) : OnSurface(c, before);
        int differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i];
        EXPECT_EQ(differing, 0);
        // Guards against a model and an output that agree because neither draws. The two cases
        // that must leave the surface alone are found by name, so renaming them in TextCases means
        // changing the names here.
        EXPECT_EQ(drawn == before, c.name == std::string("entirely outside the surface") ||
                                       c.name == std::string("clipping rectangle left of the text"));
    }
}

}  // namespace
