/*
 * Paints vertical gradients through GradientFill into memory canvases and compares the pixels, the
 * recorded call and the return values with what is expected. FillVertical turns a rectangle and
 * two colours into the two vertices and one mesh entry that the call takes. The tests then read
 * the canvas by logical row, so the same expected values serve both bitmap orientations.
 */
#include "GdiTestSupport.h"

namespace {

using Gradients = GdiTest;

// The page's gradient painter: 8-bit channels become c << 8, alpha 0.
void FillVertical(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom) {
    // The shift puts each 8-bit channel in the high byte of a 16-bit one: 0x12 becomes 0x1200, and
    // 255 becomes 0xFF00 rather than 0xFFFF.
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
        Canvas canvas(3, 6, topDown, 0xFFFFFFFF);
        // The rectangle covers rows 1 to 4, so rows 0 and 5 must keep the background, fourth byte
        // included.
        FillVertical(canvas.dc(), RECT{0, 1, 3, 5}, RGB(255, 255, 255), RGB(0, 0, 0));
        // c = 0xFF00 - 0xFF00 * i / 4: 0xFF00, 0xBF40, 0x7F80, 0x3FC0
        const uint32_t rows[] = {0xFFFFFFFF, 0x00FFFFFF, 0x00BFBFBF, 0x007F7F7F, 0x003F3F3F, 0xFFFFFFFF};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.Pixel(x, y), rows[y]) << x << "," << y;
    }
}

TEST_F(Gradients, TopRowIsExactlyTheTopColour) {
    Canvas canvas(1, 100, false);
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
    // SelectClipRgn works on a copy of the region, so the handle can go before anything is drawn.
    DeleteObject(region);
    FillVertical(canvas.dc(), RECT{0, 0, 4, 4}, RGB(0, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Changed(0xFFFFFFFF), (RECT{0, 0, 2, 2}));

    TRIVERTEX vertices[2] = {};
    // Index 2 is one past the two vertices, so the call must fail.
    GRADIENT_RECT mesh{0, 2};
    EXPECT_FALSE(GradientFill(canvas.dc(), vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    // The indices are valid now, so the second refusal comes from the triangle mode.
    mesh.LowerRight = 1;
    EXPECT_FALSE(GradientFill(canvas.dc(), vertices, 2, &mesh, 1, GRADIENT_FILL_TRIANGLE));
}

}  // namespace
