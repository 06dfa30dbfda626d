/*
 * Checks GradientFill on memory canvases whose pixels are read back directly. Fixed cases go
 * through FillVertical and compare known rows, the recorded call, a clipped fill and refused
 * input. The last test calls GradientFill itself with random vertices and recomputes each pixel
 * from the formula. Every canvas is local to its test body, so it is gone before the fixture's
 * TearDown counts live objects.
 */
#include <random>

#include "GdiTestSupport.h"

namespace {

using Gradients = GdiTest;

// The page's gradient painter: 8-bit channels become c << 8, alpha 0.
void FillVertical(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom) {
    // Full intensity 0xFF becomes 0xFF00, not 0xFFFF. The casts are needed because the shift
    // yields an int, which braces refuse to narrow.
    TRIVERTEX vertices[2] = {
        {rc.left, rc.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
         static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {rc.right, rc.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
         static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0},
    };
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

TEST_F(Gradients, RowsInterpolateSixteenBitChannelsDownward) {
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        // The background has its fourth byte set, so painted white in row 1 (0x00FFFFFF) differs
        // from the untouched rows 0 and 5.
        Canvas canvas(3, 6, topDown, 0xFFFFFFFF);
        FillVertical(canvas.dc(), RECT{0, 1, 3, 5}, RGB(255, 255, 255), RGB(0, 0, 0));
        // c = 0xFF00 - 0xFF00 * i / 4: 0xFF00, 0xBF40, 0x7F80, 0x3FC0
        const uint32_t rows[] = {0xFFFFFFFF, 0x00FFFFFF, 0x00BFBFBF, 0x007F7F7F, 0x003F3F3F, 0xFFFFFFFF};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.Pixel(x, y), rows[y]) << x << "," << y;
    }
}

TEST_F(Gradients, TopRowIsExactlyTheTopColour) {
    Canvas canvas(1, 100, false);
    // The divisor is the height, 100, so the last row stops one step short of the bottom colour:
    // red ends at 0xFB, not 0xFE. Green falls while red and blue rise, which covers both signs.
    FillVertical(canvas.dc(), RECT{0, 0, 1, 100}, RGB(0x12, 0x34, 0x56), RGB(0xFE, 0x01, 0x80));
    EXPECT_EQ(canvas.Pixel(0, 0), 0x00123456u);
    // row 99: 0x1200 + (0xFE00 - 0x1200) * 99 / 100 = 0xFB8C -> 0xFB; 0x3400 - 0x3300 * 99/100 = 0x0184 -> 1;
    // 0x5600 + 0x2A00 * 99 / 100 = 0x7F96 -> 0x7F
    EXPECT_EQ(canvas.Pixel(0, 99), 0x00FB017Fu);
}

TEST_F(Gradients, VerticesAreLoggedAsGiven) {
    Canvas canvas(4, 4);
    GdiCallRecorder recorder;
    FillVertical(canvas.dc(), RECT{0, 0, 4, 4}, RGB(255, 255, 255), RGB(1, 2, 3));
    // Asserted, since the indexing below needs an element.
    ASSERT_EQ(recorder.gradients.size(), 1u);
    const GdiGradientCall& call = recorder.gradients[0];
    EXPECT_EQ(call.mode, static_cast<ULONG>(GRADIENT_FILL_RECT_V));
    ASSERT_EQ(call.vertices.size(), 2u);
    EXPECT_EQ(call.vertices[0].Red, 0xFF00);
    EXPECT_EQ(call.vertices[0].Alpha, 0);
    EXPECT_EQ(call.vertices[1].x, 4);
    EXPECT_EQ(call.vertices[1].Blue, 0x0300);
    ASSERT_EQ(call.rects.size(), 1u);
    EXPECT_EQ(call.rects[0].LowerRight, 1u);
}

TEST_F(Gradients, ClippedAndCheckedForBadVertices) {
    Canvas canvas(4, 4, true, 0xFFFFFFFF);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    SelectClipRgn(canvas.dc(), region);
    // SelectClipRgn works on a copy, so the region can be deleted while the clip stays in force.
    DeleteObject(region);
    FillVertical(canvas.dc(), RECT{0, 0, 4, 4}, RGB(0, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Changed(0xFFFFFFFF), (RECT{0, 0, 2, 2}));

    TRIVERTEX vertices[2] = {};
    // Index 2 is one past the two vertices.
    GRADIENT_RECT mesh{0, 2};
    EXPECT_FALSE(GradientFill(canvas.dc(), vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    // The index is valid again, leaving the mode as the reason for refusal.
    mesh.LowerRight = 1;
    EXPECT_FALSE(GradientFill(canvas.dc(), vertices, 2, &mesh, 1, GRADIENT_FILL_TRIANGLE));
}

// Random rectangles, partly outside the canvas and at times clipped, in
// either mode and row order, against the interpolation written out pixel by
// pixel: channel c0 + (c1 - c0) * i / steps truncated, its high byte taken.
TEST_F(Gradients, EveryPixelFollowsTheInterpolationModel) {
    // The fixed seed repeats the same rounds on each run of a build. Another compiler may evaluate
    // the Canvas arguments in a different order and draw other cases.
    std::mt19937 random(9);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 120; ++round) {
        const bool vertical = below(2) == 0;
        Canvas canvas(1 + below(37), 1 + below(29), below(2) == 0, 0xFFFFFFFF);
        TRIVERTEX vertices[2];
        for (TRIVERTEX& v : vertices) {
            v = TRIVERTEX{below(canvas.width() + 10) - 5, below(canvas.height() + 10) - 5,
                          static_cast<COLOR16>(random()), static_cast<COLOR16>(random()),
                          static_cast<COLOR16>(random()), 0};
        }
        // Canvases are at most 37 by 29, so this default clip limits nothing.
        RECT clip{-100, -100, 100, 100};
        if (below(3) == 0) {
            clip = RECT{below(canvas.width()), below(canvas.height()), canvas.width(), canvas.height()};
            HRGN region = CreateRectRgnIndirect(&clip);
            SelectClipRgn(canvas.dc(), region);
            DeleteObject(region);
        }
        GRADIENT_RECT mesh{0, 1};
        GradientFill(canvas.dc(), vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);

        // The vertex with the smaller coordinate along the gradient starts it and brings its
        // colour along: with y 7 and 2, vertices[1] comes first.
        const TRIVERTEX& first = (vertical ? vertices[0].y > vertices[1].y : vertices[0].x > vertices[1].x)
                                     ? vertices[1]
                                     : vertices[0];
        const TRIVERTEX& second = &first == &vertices[0] ? vertices[1] : vertices[0];
        // The swap orders one axis only; the other may still run backwards, hence min and max on
        // both.
        const RECT area{std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
                        std::max(first.y, second.y)};
        // This can be 0, but then the area holds no pixel and channel, which divides by it, is not
        // called.
        const long long steps = vertical ? area.bottom - area.top : area.right - area.left;
        // Signed arithmetic lets a channel fall, and the division truncates toward zero: from
        // 0x100 to 0xFF at step 1 of 2 adds 0, so the high byte stays 1.
        auto channel = [steps](COLOR16 from, COLOR16 to, long long i) {
            return static_cast<uint32_t>((from + (static_cast<long long>(to) - from) * i / steps) >> 8) & 0xFF;
        };
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                uint32_t expected = 0xFFFFFFFF;
                if (x >= area.left && x < area.right && y >= area.top && y < area.bottom && x >= clip.left &&
                    x < clip.right && y >= clip.top && y < clip.bottom) {
                    // Counted from the area's own edge, even off the canvas or outside the clip:
                    // with top -3, row 0 is step 3.
                    const long long i = vertical ? y - area.top : x - area.left;
                    expected = channel(first.Red, second.Red, i) << 16 | channel(first.Green, second.Green, i) << 8 |
                               channel(first.Blue, second.Blue, i);
                }
                // The counter moves only on a mismatch, so a round reports just its first wrong
                // pixel.
                if (canvas.Pixel(x, y) != expected && wrong++ == 0)
                    ADD_FAILURE() << "round " << round << " pixel " << x << "," << y;
            }
    }
}

}  // namespace
