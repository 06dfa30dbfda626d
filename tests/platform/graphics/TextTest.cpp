/*
 * Selects fonts into memory contexts, then measures and draws text and compares the two.
 * SelectedFont keeps a font in a context for one scope, Extent and Metrics give the measured
 * sizes, and Ink and Pixels reduce a canvas to something comparable. Expected positions are
 * derived from measured widths and heights rather than fixed numbers, so the checks hold for
 * differing glyph shapes. Lengths are in bytes, with two bytes for each Chinese character.
 */
#include <string>
#include <vector>

#include "GdiTestSupport.h"

namespace {

// The names and texts are written as byte escapes, so the strings do not depend on the encoding in
// which the compiler reads the source.
const char kSimSun[] = "\xCB\xCE\xCC\xE5";
const char kYaHei[] = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";
const char kZhong[] = "\xD6\xD0";                          // zhong1, "middle"
const char kWen[] = "\xCE\xC4";                            // wen2, "writing"
const char kMixed[] = "ab\xD6\xD0\xCE\xC4\xD7\xD6\xB7\xFB";  // "ab" and four Chinese characters
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A font selected into a context for the life of the object.
class SelectedFont {
public:
    SelectedFont(HDC dc, const char* face, LONG height, LONG weight = FW_NORMAL) : m_dc(dc) {
        // Zeroing the structure also supplies the terminator: strncpy copies at most LF_FACESIZE -
        // 1 bytes and adds no null when the name fills them.
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = GB2312_CHARSET;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        m_font = CreateFontIndirect(&lf);
        m_old = SelectObject(dc, m_font);
    }
    ~SelectedFont() {
        // The previous font goes back first, so that the font is no longer selected when it is
        // deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

SIZE Extent(HDC dc, const std::string& text) {
    SIZE size{};
    // The length is the byte count of the string, so "ab" with one Chinese character is passed as
    // 4.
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
    // Only the low byte is read, so a white pixel adds 0 and a black one 255, whatever the fourth
    // byte holds. The sum measures ink only for dark text on a white canvas.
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
            // The font lives for one pass of the loop, so it is released before the canvases are.
            SelectedFont font(canvas->dc(), face, -20);
            SetBkMode(canvas->dc(), TRANSPARENT);
            TextOut(canvas->dc(), 2, 2, canvas == &first ? kZhong : kWen, 2);
        }
        // The threshold equals the ink of 20 fully black pixels, so a few stray dots would not
        // pass for a glyph.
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
            // Drawing clears the fourth byte, so a pixel still equal to kWhite was not touched,
            // and even a very faint edge pixel counts as drawn.
            if (pixel == kWhite) continue;
            EXPECT_EQ(pixel >> 24, 0u);
            EXPECT_EQ((pixel >> 16) & 0xFF, 0xFFu) << "red over white keeps red full";
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "blue and green fade together";
            // Full coverage gives the text colour itself. Lower coverage leaves some of the white
            // in green and blue, as in 0x00FF8080 at about half.
            if (pixel == 0x00FF0000) ++solid;
            else ++partial;
        }
    }
    EXPECT_GT(solid, 10);
    EXPECT_GT(partial, 0) << "anti-aliased edges";
}

TEST_F(Text, DrawingStaysInsideTheMeasuredCell) {
    for (const std::string& text : {std::string("Hello"), std::string(kMixed), std::string(kZhong) + "x"}) {
        // Negative heights give the em and positive ones the whole cell, so both ways of sizing
        // are measured against the drawing.
        for (LONG height : {-12, 16, -30}) {
            SCOPED_TRACE(testing::Message() << text.size() << " bytes, height " << height);
            Canvas canvas(400, 60, true, kWhite);
            SelectedFont font(canvas.dc(), kSimSun, height);
            const SIZE size = Extent(canvas.dc(), text);
            EXPECT_EQ(size.cy, Metrics(canvas.dc()).tmHeight);
            SetBkMode(canvas.dc(), TRANSPARENT);
            TextOut(canvas.dc(), 10, 5, text.c_str(), static_cast<int>(text.size()));
            const RECT ink = canvas.Changed(kWhite);
            // Ink may overhang the measured width by one pixel on either side, but vertically it
            // must stay within the cell.
            EXPECT_GE(ink.left, 10 - 1);
            EXPECT_LE(ink.right, 10 + size.cx + 1);
            EXPECT_GE(ink.top, 5);
            EXPECT_LE(ink.bottom, 5 + size.cy);
            EXPECT_GE(ink.right, 10 + size.cx - 3) << "the last character reaches the end of the extent";

            // In OPAQUE mode the background fills exactly the cell.
            Canvas opaque(400, 60, true, kWhite);
            SelectedFont again(opaque.dc(), kSimSun, height);
            SetBkColor(opaque.dc(), RGB(0, 0, 255));
            TextOut(opaque.dc(), 10, 5, text.c_str(), static_cast<int>(text.size()));
            // Unlike the ink, the background has no tolerance: its box must equal the measured
            // extent exactly.
            EXPECT_EQ(opaque.Changed(kWhite), (RECT{10, 5, 10 + size.cx, 5 + size.cy}));
        }
    }
}

TEST_F(Text, HeightsSelectEmOrCellSize) {
    HDC dc = CreateCompatibleDC(nullptr);
    {
        SelectedFont font(dc, kSimSun, 20);
        EXPECT_EQ(Metrics(dc).tmHeight, 20) << "positive: the cell";
    }
    {
        SelectedFont font(dc, kSimSun, -20);
        const TEXTMETRIC tm = Metrics(dc);
        // Internal leading is the part of the cell height beyond the em, so subtracting it
        // recovers the requested 20.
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
        // Skipping two bytes passes over "ab", and the 8 bytes left are the four Chinese
        // characters.
        TextOut(normal.dc(), 2, 2, kMixed + 2, 8);
    }
    {
        SelectedFont font(bold.dc(), kSimSun, -16, FW_BOLD);
        SetBkMode(bold.dc(), TRANSPARENT);
        TextOut(bold.dc(), 2, 2, kMixed + 2, 8);
    }
    // Bold must lay down over a tenth more ink: if normal gave 1000, bold would need at least
    // 1101.
    EXPECT_GT(Ink(bold), Ink(normal) * 11 / 10);
}

TEST_F(Text, EllipsisCutsAtWholeCharacters) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectedFont font(dc, kSimSun, -12);
    const std::string text = kMixed;
    const int full = Extent(dc, text).cx;
    const int dots = Extent(dc, "...").cx;
    // Offsets 1 and 2 end after "a" and "b", and each later step of 2 adds a whole Chinese
    // character. The full length, 10, is left out because the uncut text is handled separately.
    const size_t boundaries[] = {0, 1, 2, 4, 6, 8};  // never inside a double-byte pair
    for (int available = 0; available <= full + 4; ++available) {
        SCOPED_TRACE(available);
        // The dots are the minimum result: even at an available width of 0 the rectangle is
        // expected to be as wide as "...".
        int expected = dots;
        if (full <= available) {
            expected = full;
        } else {
            // The offsets ascend and the widths grow with them, so the last one that fits is the
            // longest prefix that leaves room for the dots.
            for (size_t end : boundaries) {
                const int width = Extent(dc, text.substr(0, end)).cx + dots;
                if (width <= available) expected = width;
            }
        }
        RECT rect{0, 0, available, 20};
        // DT_CALCRECT only stores the measured size in the rectangle and draws nothing, which is
        // why a context without a canvas is enough.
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
    CString text = CString(kMixed) + kMixed + kMixed;
    CRect rect(10, 5, 60, 30);

    GdiCallRecorder recorder;
    const int height = dc->DrawText(text, &rect, 0x8024);
    // The rectangle is 25 pixels high. With a line height of 14, the text would start at 5 + 11 /
    // 2 = 10, and the returned height, counted from the rectangle's top to the bottom of the text,
    // would be 19.
    const int top = 5 + (25 - lineHeight) / 2;
    EXPECT_EQ(height, top - 5 + lineHeight);
    EXPECT_EQ(text, CString(kMixed) + kMixed + kMixed) << "the text is not changed";
    EXPECT_EQ(rect, (RECT{10, 5, 60, 30}));

    const RECT ink = canvas.Changed(kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 60);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + lineHeight);

    ASSERT_EQ(recorder.texts.size(), 1u);
    const GdiTextCall& call = recorder.texts[0];
    // The log must hold the whole string, although the rectangle is too narrow to show it.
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
    // The rectangle is 20 x 7 pixels, while the em alone is 20 high and the text is wider than one
    // character, so the drawing would spill over both right and bottom without clipping.
    RECT rect{5, 5, 25, 12};
    DrawText(canvas.dc(), kMixed, -1, &rect, DT_SINGLELINE);
    const RECT ink = canvas.Changed(kWhite);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 25);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 12);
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
        // With a width of 21, centring gives 79 / 2 = 39 by integer division, and right alignment
        // gives 79.
        const int left = align == DT_CENTER ? (100 - width) / 2 : align == DT_RIGHT ? 100 - width : 0;
        EXPECT_EQ(canvas.Changed(kWhite).left, left);
        EXPECT_EQ(canvas.Changed(kWhite).right, left + width);
    }
}

TEST_F(Text, PrefixesAndLines) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectedFont font(dc, kSimSun, -12);
    // The rectangle starts at (0, 0), so its right and bottom after the call are the width and
    // height of the text.
    auto calc = [dc](const char* text, UINT format) {
        RECT rect{0, 0, 500, 100};
        DrawText(dc, text, -1, &rect, format | DT_CALCRECT);
        return rect;
    };
    EXPECT_EQ(calc("&File", DT_SINGLELINE).right, Extent(dc, "File").cx);
    // A doubled ampersand stands for one literal character, while a single one is dropped and
    // marks the next character.
    EXPECT_EQ(calc("a&&b", DT_SINGLELINE).right, Extent(dc, "a&b").cx);
    EXPECT_EQ(calc("&File", DT_SINGLELINE | DT_NOPREFIX).right, Extent(dc, "&File").cx);
    const int lineHeight = Metrics(dc).tmHeight;
    // "\r\n" counts as one break, just like "\n", so there are three lines; the width is that of
    // the widest.
    EXPECT_EQ(calc("one\r\ntwo\nthree", 0).bottom, 3 * lineHeight);
    EXPECT_EQ(calc("one\r\ntwo\nthree", 0).right, Extent(dc, "three").cx);
    // In single-line mode the line feed does not start a new line, so the height stays at one
    // line.
    EXPECT_EQ(calc("one\ntwo", DT_SINGLELINE).bottom, lineHeight);
    DeleteDC(dc);

    // The prefixed character is underlined.
    Canvas plain(40, 30, true, kWhite), prefixed(40, 30, true, kWhite);
    for (Canvas* canvas : {&plain, &prefixed}) {
        SelectedFont selected(canvas->dc(), kSimSun, -16);
        SetBkMode(canvas->dc(), TRANSPARENT);
        RECT rect{0, 0, 40, 30};
        DrawText(canvas->dc(), canvas == &plain ? "F" : "&F", -1, &rect, DT_SINGLELINE);
    }
    // Both canvases show the same letter in the same font, so the extra ink comes from the
    // underline.
    EXPECT_GT(Ink(prefixed), Ink(plain));
}

}  // namespace
