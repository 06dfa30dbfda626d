/*
 * Checks BitBlt, StretchBlt, AlphaBlend and TransparentBlt by drawing between small canvases and
 * reading the pixels back. Number fills a canvas with values that encode their own position and
 * Numbered computes the same value, so a copied pixel tells which source pixel it came from. The
 * tests with fixed inputs cover orientation, clipping, overlap, rounding and logging. The random
 * test runs the same-size transfers through RunTransfer and compares them with ModelPixel, which
 * works one pixel at a time. The road chosen with SetPixelRowsRoad is state outside the test, so
 * it is put back after use.
 */
#include <random>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/graphics/PixelRows.h"

namespace {

using Blits = GdiTest;

// Every pixel of a canvas a distinct value with a non-zero fourth byte.
void Number(Canvas& canvas) {
    // The row goes into bits 8 to 15 and the column into bits 0 to 7, so values stay distinct
    // while both sides are at most 256. Pixel (3, 2) becomes 0xA0000203.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.Put(x, y, 0xA0000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x));
}

// Repeats the formula of Number for one position; the two must change together, or the
// expectations built on it fail.
uint32_t Numbered(int x, int y) { return 0xA0000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x); }

// A copy between different row orders must flip rows in memory but not in the picture. If the flip
// were missed, destination (1, 2) would hold Numbered(0, 2) instead of Numbered(0, 0).
TEST_F(Blits, CopyTakesAllFourBytesWhateverTheOrientation) {
    for (bool sourceTopDown : {true, false}) {
        for (bool destinationTopDown : {true, false}) {
            SCOPED_TRACE(testing::Message() << sourceTopDown << destinationTopDown);
            Canvas source(4, 3, sourceTopDown);
            Number(source);
            // The fill can't be mistaken for a copied value, since those have 0xA0 in the fourth
            // byte.
            Canvas destination(5, 5, destinationTopDown, 0x11111111);
            EXPECT_TRUE(BitBlt(destination.dc(), 1, 2, 4, 3, source.dc(), 0, 0, SRCCOPY));
            EXPECT_EQ(destination.Pixel(1, 2), Numbered(0, 0));
            EXPECT_EQ(destination.Pixel(4, 4), Numbered(3, 2));
            EXPECT_EQ(destination.Pixel(0, 2), 0x11111111u);
            // The 4 by 3 copy placed at (1, 2) ends at 1 + 4 = 5 and 2 + 3 = 5, exactly the canvas
            // edge.
            EXPECT_EQ(destination.Changed(0x11111111), (RECT{1, 2, 5, 5}));
        }
    }
}

TEST_F(Blits, CopiesClipSilently) {
    Canvas source(4, 4);
    Number(source);
    // The changed rectangle is what remains after clipping at both bitmaps. With the source at
    // (-3, -2), source pixel (0, 0) lands on destination (3, 2), and the 4 by 4 request ends at
    // (4, 4), which leaves {3, 2, 4, 4}.
    struct Case {
        int x, y, width, height, xSrc, ySrc;
        RECT changed;
        const char* why;
    } cases[] = {
        {-2, -1, 4, 4, 0, 0, {0, 0, 2, 3}, "destination beyond the top left"},
        {4, 4, 4, 4, 0, 0, {4, 4, 6, 6}, "destination beyond the bottom right"},
        {0, 0, 6, 6, 2, 1, {0, 0, 2, 3}, "source beyond its bitmap leaves the rest"},
        {0, 0, 4, 4, -3, -2, {3, 2, 4, 4}, "source before its bitmap"},
        {0, 0, 0, 4, 0, 0, {0, 0, 0, 0}, "zero width"},
        {0, 0, 4, -1, 0, 0, {0, 0, 0, 0}, "negative height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Canvas destination(6, 6, false, 0x11111111);
        // Success is expected even where nothing is left to copy, as with zero width or negative
        // height.
        EXPECT_TRUE(BitBlt(destination.dc(), c.x, c.y, c.width, c.height, source.dc(), c.xSrc, c.ySrc, SRCCOPY));
        EXPECT_EQ(destination.Changed(0x11111111), c.changed);
        // An empty rectangle has no first pixel to compare.
        if (c.changed.right > c.changed.left) {
            // Subtracting the destination origin and adding the source origin gives the source
            // pixel. In the first case, destination (0, 0) maps to (0 + 2 + 0, 0 + 1 + 0) = (2,
            // 1).
            EXPECT_EQ(destination.Pixel(c.changed.left, c.changed.top),
                      Numbered(c.changed.left - c.x + c.xSrc, c.changed.top - c.y + c.ySrc));
        }
    }
}

TEST_F(Blits, CopyRespectsTheDestinationClip) {
    Canvas source(6, 6);
    Number(source);
    // Numbered pixels are non-zero, so over a fill of 0 each copied pixel counts as changed and a
    // leak past the clip shows.
    Canvas destination(6, 6, true, 0);
    HRGN region = CreateRectRgn(1, 1, 3, 4);
    SelectClipRgn(destination.dc(), region);
    DeleteObject(region);  // the context keeps its own copy
    BitBlt(destination.dc(), 0, 0, 6, 6, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(destination.Changed(0), (RECT{1, 1, 3, 4}));
}

TEST_F(Blits, OverlappingCopyWithinOneBitmap) {
    Canvas canvas(5, 1);
    Number(canvas);
    // The destination starts one pixel right of the source in the same row. A plain left-to-right
    // loop would read pixels it had just written and spread pixel 0 over the whole row.
    BitBlt(canvas.dc(), 1, 0, 4, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(canvas.Pixel(x, 0), Numbered(x - 1, 0));
}

TEST_F(Blits, OnlySourceCopyIsOffered) {
    Canvas source(2, 2), destination(2, 2);
    // A raster operation other than SRCCOPY is refused with FALSE, and so is a null context on
    // either side.
    EXPECT_FALSE(BitBlt(destination.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(destination.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY));
}

TEST_F(Blits, StretchOfEqualSizesCopiesAndOtherSizesPickNearest) {
    Canvas source(2, 2);
    Number(source);
    Canvas same(2, 2, false);
    EXPECT_TRUE(StretchBlt(same.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(same.Pixel(1, 1), Numbered(1, 1));

    // Doubling maps destination x to source x / 2, so columns 0 and 1 take source column 0, and
    // columns 2 and 3 take column 1. Averaging neighbours would fail here, because the checks
    // demand exact source values.
    Canvas doubled(4, 4);
    EXPECT_TRUE(StretchBlt(doubled.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(doubled.Pixel(0, 0), Numbered(0, 0));
    EXPECT_EQ(doubled.Pixel(1, 1), Numbered(0, 0));
    EXPECT_EQ(doubled.Pixel(2, 1), Numbered(1, 0));
    EXPECT_EQ(doubled.Pixel(3, 3), Numbered(1, 1));
}

// Constant alpha: d' = (s*a + d*(255-a) + 127) / 255 on all four bytes.
TEST_F(Blits, ConstantAlphaBlendRounding) {
    // The four bytes of a pixel are equal in source (200) and destination (100), so one expected
    // value checks the colour bytes and the fourth byte together.
    struct Case {
        BYTE alpha;
        uint32_t expected;
    } cases[] = {
        {255, 0xC8C8C8C8},  // the source exactly
        {0, 0x64646464},    // the destination exactly
        {192, 0xAFAFAFAF},  // (200*192 + 100*63 + 127) / 255 = 175
        {63, 0x7D7D7D7D},   // (200*63 + 100*192 + 127) / 255 = 125
        {128, 0x96969696},  // (200*128 + 100*127 + 127) / 255 = 150
        {64, 0x7D7D7D7D},   // (200*64 + 100*191 + 127) / 255 = 125.6 -> 125
        {127, 0x96969696},  // (200*127 + 100*128 + 127) / 255 = 150.3 -> 150
        {191, 0xAFAFAFAF},  // (200*191 + 100*64 + 127) / 255 = 175.4 -> 175
        {1, 0x64646464},    // 100.39 -> 100
    };
    Canvas source(2, 2, true, 0xC8C8C8C8);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alpha));
        Canvas destination(2, 2, false, 0x64646464);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, c.alpha, 0};
        EXPECT_TRUE(AlphaBlend(destination.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 2, 2, blend));
        EXPECT_EQ(destination.Pixel(1, 1), c.expected);
    }
}

// Premultiplied source: d' = s + (d*(255-sa) + 127) / 255, after scaling by the constant alpha.
TEST_F(Blits, PerPixelAlphaBlendRounding) {
    Canvas source(3, 1);
    source.Put(0, 0, 0x80400000);  // half-covered blue-ish red: a 0x80, r 0x40
    source.Put(1, 0, 0xFF102030);  // opaque
    source.Put(2, 0, 0x00000000);  // fully transparent
    // The fourth byte differs from the colour bytes, so the result shows that it is blended by the
    // same rule. For the first pixel red is 0x40 + 0x64 = 0xA4 and the fourth byte 0x80 + 0x10 =
    // 0x90.
    Canvas destination(3, 1, true, 0x20C8C8C8);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(AlphaBlend(destination.dc(), 0, 0, 3, 1, source.dc(), 0, 0, 3, 1, blend));
    // 0xC8 * 127 / 255 = 99.6 -> 100 (0x64); 0x20 * 127 / 255 = 15.9 -> 16 (0x10)
    EXPECT_EQ(destination.Pixel(0, 0), 0x90A46464u);
    // With source alpha 255 the destination is weighted by 0 and drops out; with source alpha 0,
    // below, it comes through unchanged.
    EXPECT_EQ(destination.Pixel(1, 0), 0xFF102030u);
    EXPECT_EQ(destination.Pixel(2, 0), 0x20C8C8C8u);

    // Over a destination of 0 the result is just the source after scaling by the constant alpha.
    Canvas faded(1, 1, true, 0);
    const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
    AlphaBlend(faded.dc(), 0, 0, 1, 1, source.dc(), 1, 0, 1, 1, half);
    // each source byte * 128 / 255: 0xFF -> 0x80, 0x10 -> 8, 0x20 -> 0x10, 0x30 -> 0x18
    EXPECT_EQ(faded.Pixel(0, 0), 0x80081018u);
}

// The transfers of equal sizes, pixel by pixel as the interface specifies them.
enum class Transfer { BitBlt, StretchBlt, ConstantAlpha, PremultipliedAlpha };

// Rounds to the nearest whole number: 127 gives 254 / 255 = 0 and 128 gives 255 / 255 = 1. There
// are no ties, because 255 is odd.
uint32_t Divide255(uint32_t x) { return (x + 127) / 255; }

// Computes the expected pixel from source s, destination d and the constant alpha, byte by byte.
// Both copies give s unchanged, since a stretch between equal sizes has nothing to scale.
uint32_t ModelPixel(Transfer transfer, uint32_t s, uint32_t d, uint32_t alpha) {
    if (transfer == Transfer::BitBlt || transfer == Transfer::StretchBlt) return s;
    uint32_t scaled[4], result = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t sb = (s >> (8 * i)) & 0xFF, db = (d >> (8 * i)) & 0xFF;
        if (transfer == Transfer::ConstantAlpha) result |= Divide255(sb * alpha + db * (255 - alpha)) << (8 * i);
        // The scaled bytes are collected in a loop of their own because the next loop needs
        // scaled[3], the scaled source alpha, for its very first byte.
        scaled[i] = alpha == 255 ? sb : Divide255(sb * alpha);
    }
    if (transfer == Transfer::ConstantAlpha) return result;
    for (int i = 0; i < 4; ++i) {
        const uint32_t sum = scaled[i] + Divide255(((d >> (8 * i)) & 0xFF) * (255 - scaled[3]));
        // Random source pixels need not be premultiplied, so a sum can pass 255: colour 0xFF with
        // alpha 0 over 0xFF gives 510. Without the limit it would carry into the neighbouring
        // byte.
        result |= std::min<uint32_t>(255, sum) << (8 * i);
    }
    return result;
}

// Passes w and h for both rectangles, so no transfer scales. The two copies ignore alpha.
BOOL RunTransfer(Transfer transfer, HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, BYTE alpha) {
    switch (transfer) {
    case Transfer::BitBlt: return BitBlt(dst, x, y, w, h, src, xs, ys, SRCCOPY);
    case Transfer::StretchBlt: return StretchBlt(dst, x, y, w, h, src, xs, ys, w, h, SRCCOPY);
    case Transfer::ConstantAlpha:
        return AlphaBlend(dst, x, y, w, h, src, xs, ys, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0});
    case Transfer::PremultipliedAlpha:
        return AlphaBlend(dst, x, y, w, h, src, xs, ys, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA});
    }
    return FALSE;
}

// Random pictures of odd sizes in either row order, transferred from odd
// places to odd places (partly outside the destination, now and then under
// a clip region or within one bitmap) on every road of the row loops,
// against the model applied to a copy of the destination.
TEST_F(Blits, SameSizeTransfersMatchThePixelModelOnEveryRoad) {
    // The fixed seed gives the same random numbers on each run, so a failing round can be
    // repeated.
    std::mt19937 random(3);
    // Gives a number from 0 to n - 1. n must be above zero, which the calls below ensure by adding
    // 1 where a difference may be 0.
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (SpanRoad road : {SpanRoad::Portable, SpanRoad::Sse2, SpanRoad::Avx2, SpanRoad::Avx512}) {
        // Relies on SpanRoad being ordered from slowest to fastest; roads beyond the fastest one
        // available are skipped.
        if (road > FastestSpanRoad()) continue;
        const SpanRoad previous = SetPixelRowsRoad(road);
        for (int round = 0; round < 200; ++round) {
            const Transfer transfer = static_cast<Transfer>(below(4));
            Canvas destination(1 + below(41), 1 + below(23), below(2) == 0);
            Canvas other(1 + below(41), 1 + below(23), below(2) == 0);
            // In about one round of five the source is the destination itself, which brings in
            // overlapping transfers.
            Canvas& source = below(5) == 0 ? destination : other;
            for (Canvas* canvas : {&destination, &other})
                for (int py = 0; py < canvas->height(); ++py)
                    for (int px = 0; px < canvas->width(); ++px) canvas->Put(px, py, random());
            // The source rectangle is kept inside its bitmap, since AlphaBlend refuses one that
            // reaches outside. For a width of 10 and w = 4, xs runs from 0 to 6.
            const int w = 1 + below(source.width()), h = 1 + below(source.height());
            const int xs = below(source.width() - w + 1), ys = below(source.height() - h + 1);
            // The position runs from -4 to 3 beyond the far edge, so a transfer may be cut at any
            // side or miss the bitmap altogether.
            const int x = below(destination.width() + 8) - 4, y = below(destination.height() + 8) - 4;
            const BYTE alpha = static_cast<BYTE>(below(256));
            RECT clip{0, 0, destination.width(), destination.height()};
            if (below(3) == 0) {
                // Left and top are drawn first because the far edges depend on them. Right lies
                // between left + 1 and the width, so the clip is never empty and stays inside the
                // bitmap.
                clip = RECT{below(destination.width()), below(destination.height()), 0, 0};
                clip.right = clip.left + 1 + below(destination.width() - clip.left);
                clip.bottom = clip.top + 1 + below(destination.height() - clip.top);
                HRGN region = CreateRectRgnIndirect(&clip);
                SelectClipRgn(destination.dc(), region);
                DeleteObject(region);
            }
            // Both pictures are saved before the transfer. The source needs its own copy because
            // it may be the destination and be overwritten.
            std::vector<uint32_t> before, sourceBefore;
            for (int py = 0; py < destination.height(); ++py)
                for (int px = 0; px < destination.width(); ++px) before.push_back(destination.Pixel(px, py));
            for (int py = 0; py < source.height(); ++py)
                for (int px = 0; px < source.width(); ++px) sourceBefore.push_back(source.Pixel(px, py));

            SCOPED_TRACE(testing::Message() << "road " << static_cast<int>(road) << " round " << round);
            EXPECT_TRUE(RunTransfer(transfer, destination.dc(), x, y, w, h, source.dc(), xs, ys, alpha));
            int wrong = 0;
            for (int py = 0; py < destination.height(); ++py)
                for (int px = 0; px < destination.width(); ++px) {
                    const uint32_t d = before[static_cast<size_t>(py * destination.width() + px)];
                    // Pixels outside the rectangle or the clip must keep their old value.
                    uint32_t expected = d;
                    if (px >= x && px < x + w && py >= y && py < y + h && px >= clip.left && px < clip.right &&
                        py >= clip.top && py < clip.bottom) {
                        // With x = -2 and xs = 3, destination column 0 reads source column 3 + 0 +
                        // 2 = 5.
                        const int sx = xs + px - x, sy = ys + py - y;
                        expected = ModelPixel(transfer, sourceBefore[static_cast<size_t>(sy * source.width() + sx)], d,
                                              alpha);
                    }
                    // Short-circuiting makes wrong count mismatches alone, so a broken round
                    // reports its first bad pixel and not hundreds.
                    if (destination.Pixel(px, py) != expected && wrong++ == 0)
                        ADD_FAILURE() << "pixel " << px << "," << py << " of transfer " << static_cast<int>(transfer);
                }
        }
        // The checks above are of the kind that carries on after a failure, so this line is
        // reached; an ASSERT in the loop would leave the road switched for later tests.
        SetPixelRowsRoad(previous);
    }
}

TEST_F(Blits, AlphaBlendNeedsTheSourceInsideItsBitmap) {
    Canvas source(2, 2, true, 0xFFFFFFFF);
    Canvas destination(4, 4, true, 0);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, 0};
    // Unlike BitBlt, which copies the part it can, AlphaBlend fails and draws nothing when the
    // source rectangle passes its bitmap. Passing the destination's edge merely clips: 2 by 2 at
    // (3, 3) leaves one pixel.
    EXPECT_FALSE(AlphaBlend(destination.dc(), 0, 0, 3, 3, source.dc(), 0, 0, 3, 3, blend));
    EXPECT_EQ(destination.Changed(0), (RECT{0, 0, 0, 0}));
    EXPECT_TRUE(AlphaBlend(destination.dc(), 3, 3, 2, 2, source.dc(), 0, 0, 2, 2, blend)) << "clipped at the destination";
    EXPECT_EQ(destination.Changed(0), (RECT{3, 3, 4, 4}));
}

TEST_F(Blits, TransparentCopySkipsTheKeyColour) {
    Canvas source(3, 1);
    source.Put(0, 0, 0x00FF00FF);  // magenta: the key
    source.Put(1, 0, 0xFFFF00FF);  // magenta with a fourth byte: still the key
    source.Put(2, 0, 0x7F010203);
    Canvas destination(3, 1, false, 0x11111111);
    // The key is compared on the three colour bytes, but a pixel that is copied keeps its fourth
    // byte, here 0x7F.
    EXPECT_TRUE(TransparentBlt(destination.dc(), 0, 0, 3, 1, source.dc(), 0, 0, 3, 1, RGB(255, 0, 255)));
    EXPECT_EQ(destination.Pixel(0, 0), 0x11111111u);
    EXPECT_EQ(destination.Pixel(1, 0), 0x11111111u);
    EXPECT_EQ(destination.Pixel(2, 0), 0x7F010203u);
}

TEST_F(Blits, TwentyFourBitSectionsDrawAndCopy) {
    BITMAPINFO info{};
    // Three pixels of 3 bytes make 9, padded to 12. The positive height of 2 stores the bottom row
    // first.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION ds{};
    GetObject(bitmap, sizeof(ds), &ds);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12) << "rows padded to 4 bytes";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 2, 0, RGB(0x12, 0x34, 0x56));  // the top row is the second in memory
    const unsigned char* bytes = static_cast<const unsigned char*>(bits);
    // The top row starts at byte 12 and pixel 2 lies 6 bytes into it, stored as blue, green, red.
    EXPECT_EQ(bytes[12 + 6], 0x56);
    EXPECT_EQ(bytes[12 + 7], 0x34);
    EXPECT_EQ(bytes[12 + 8], 0x12);

    Canvas wide(3, 2, true, 0xFFFFFFFF);
    BitBlt(wide.dc(), 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(wide.Pixel(2, 0), 0x00123456u) << "no fourth byte to copy: 0";
    wide.Put(0, 1, 0xFFABCDEF);
    BitBlt(dc, 0, 0, 3, 2, wide.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0xAB, 0xCD, 0xEF));
    // The old bitmap goes back first, because a bitmap still selected into a context can't be
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(Blits, TransfersAreLogged) {
    Canvas source(2, 2), destination(2, 2);
    GdiCallRecorder recorder;
    // The rectangles are logged as requested, not as clipped: the source one, {5, 6, 8, 10}, lies
    // wholly outside the 2 by 2 bitmap.
    BitBlt(destination.dc(), 1, 2, 3, 4, source.dc(), 5, 6, SRCCOPY);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 63, 0};
    AlphaBlend(destination.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 2, 2, blend);
    ASSERT_EQ(recorder.blits.size(), 2u);
    const GdiBlitCall& copy = recorder.blits[0];
    EXPECT_EQ(copy.kind, GdiBlitKind::BitBlt);
    EXPECT_EQ(copy.dst, destination.dc());
    EXPECT_EQ(copy.dstRect, (RECT{1, 2, 4, 6}));
    EXPECT_EQ(copy.src, source.dc());
    EXPECT_EQ(copy.srcRect, (RECT{5, 6, 8, 10}));
    EXPECT_EQ(copy.rop, SRCCOPY);
    EXPECT_EQ(recorder.blits[1].kind, GdiBlitKind::AlphaBlend);
    EXPECT_EQ(recorder.blits[1].blend.SourceConstantAlpha, 63);
}

}  // namespace
