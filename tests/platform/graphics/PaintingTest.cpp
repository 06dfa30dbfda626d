#include <vector>

#include "GdiTestSupport.h"

namespace {

using Painting = GdiTest;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;  // fourth byte set, to see it cleared

// Which pixels of a canvas differ from the background, as rows of '#' and '.'.
std::vector<std::string> Picture(const Canvas& canvas, uint32_t background) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) row += canvas.Pixel(x, y) == background ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// A polygon in a black brush with the null pen: only the fill shows.
void FillOnly(HDC dc, const POINT* points, int count) {
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, count);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
}

TEST_F(Painting, FillsWriteTheColourWithAZeroFourthByte) {
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Canvas canvas(6, 5, topDown, kOpaqueWhite);
        CDC* dc = CDC::FromHandle(canvas.dc());
        const CRect rect(1, 1, 4, 3);
        dc->FillSolidRect(&rect, RGB(0x12, 0x34, 0x56));
        EXPECT_EQ(dc->GetBkColor(), RGB(0x12, 0x34, 0x56));
        EXPECT_EQ(canvas.Changed(kOpaqueWhite), (RECT{1, 1, 4, 3}));
        EXPECT_EQ(canvas.Pixel(1, 1), 0x00123456u);
        EXPECT_EQ(canvas.Pixel(3, 2), 0x00123456u);

        const CRect empty(4, 4, 4, 6);
        dc->FillSolidRect(&empty, RGB(0, 0, 0));
        EXPECT_EQ(canvas.Pixel(4, 4), kOpaqueWhite);
    }
}

TEST_F(Painting, FrameRectPaintsOnePixelInsideTheRectangle) {
    Canvas canvas(6, 5, true, kOpaqueWhite);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    const RECT rect{1, 1, 5, 4};
    FrameRect(canvas.dc(), &rect, brush);
    const std::vector<std::string> expected = {
        "......",
        ".####.",
        ".#..#.",
        ".####.",
        "......",
    };
    EXPECT_EQ(Picture(canvas, kOpaqueWhite), expected);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x000000FFu);
    DeleteObject(brush);
}

TEST_F(Painting, LinesLeaveOutTheirEndPoint) {
    struct Case {
        POINT from;
        POINT to;
        std::vector<std::string> picture;
    } cases[] = {
        {{1, 1}, {5, 1}, {"......", ".####.", "......", "......"}},
        {{5, 2}, {1, 2}, {"......", "......", "..####", "......"}},
        {{0, 0}, {0, 3}, {"#.....", "#.....", "#.....", "......"}},
        {{2, 3}, {2, 0}, {"......", "..#...", "..#...", "..#..."}},
        {{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
        {{3, 3}, {3, 3}, {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << ","
                                        << c.to.y << ")");
        Canvas canvas(6, 4, false, kOpaqueWhite);
        Line(canvas.dc(), c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(Picture(canvas, kOpaqueWhite), c.picture);
        POINT position{};
        GetCurrentPositionEx(canvas.dc(), &position);
        EXPECT_EQ(position.x, c.to.x);
        EXPECT_EQ(position.y, c.to.y);
    }
}

TEST_F(Painting, TwoPixelPenCoversTheRowAboveAndTheColumnLeft) {
    Canvas canvas(7, 5, true, kOpaqueWhite);
    CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
    CDC* dc = CDC::FromHandle(canvas.dc());
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(2, 2);
    dc->LineTo(5, 2);
    const std::vector<std::string> expected = {
        ".......",
        ".####..",
        ".####..",
        ".......",
        ".......",
    };
    EXPECT_EQ(Picture(canvas, kOpaqueWhite), expected);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x00FF0000u);
    dc->SelectObject(old);
}

// The menu's check mark: 2-pixel strokes through (10, mid), (15, mid + 5), (20, mid - 5).
TEST_F(Painting, CheckMarkStrokesCoverTheSquaresOfTheirPoints) {
    const int mid = 8;
    Canvas canvas(24, 16, false, kOpaqueWhite);
    CDC* dc = CDC::FromHandle(canvas.dc());
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(10, mid);
    dc->LineTo(15, mid + 5);
    dc->LineTo(20, mid - 5);
    dc->SelectObject(old);
    // The last point before the end is (20, mid - 4), whose square reaches up to mid - 5.
    EXPECT_EQ(canvas.Changed(kOpaqueWhite), (RECT{9, mid - 5, 21, mid + 6}));
    EXPECT_EQ(canvas.Pixel(15, mid + 5), 0u) << "the corner";
    EXPECT_EQ(canvas.Pixel(9, mid - 1), 0u) << "the start's square";
    EXPECT_EQ(canvas.Pixel(10, mid - 2), kOpaqueWhite);
}

// The border painter's lines: a frame of inner lines around (L-1, T-1, R+1, B+1).
TEST_F(Painting, BorderLinesCloseAFrame) {
    Canvas canvas(8, 7, false, kOpaqueWhite);
    HDC dc = canvas.dc();
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const int saved = SaveDC(dc);
    SelectObject(dc, light);
    const int L = 2, T = 2, R = 6, B = 5;
    Line(dc, L - 1, T - 1, L - 1, B);      // left
    Line(dc, L - 1, T - 1, R + 1, T - 1);  // top
    Line(dc, R, T - 1, R, B + 1);          // right
    Line(dc, L - 1, B, R + 1, B);          // bottom
    RestoreDC(dc, saved);
    EXPECT_TRUE(DeleteObject(light));
    const std::vector<std::string> expected = {
        "........",
        ".######.",
        ".#....#.",
        ".#....#.",
        ".#....#.",
        ".######.",
        "........",
    };
    EXPECT_EQ(Picture(canvas, kOpaqueWhite), expected);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x00FFFFFFu) << "white, fourth byte 0";
}

TEST_F(Painting, PolygonIsFilledThenOutlined) {
    // The sub-menu arrow: corners (r-10, mid), (r-14, mid-4), (r-14, mid+4) with r = 16, mid = 5.
    Canvas canvas(10, 11, true, kOpaqueWhite);
    CDC* dc = CDC::FromHandle(canvas.dc());
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 255, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const POINT corners[3] = {{6, 5}, {2, 1}, {2, 9}};
    EXPECT_TRUE(dc->Polygon(corners, 3));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    for (const POINT& corner : corners) EXPECT_EQ(canvas.Pixel(corner.x, corner.y), 0u) << "corners outlined";
    EXPECT_EQ(canvas.Pixel(3, 5), 0x0000FF00u) << "inside filled";
    EXPECT_EQ(canvas.Pixel(7, 5), kOpaqueWhite);
    EXPECT_EQ(canvas.Pixel(2, 10), kOpaqueWhite);
    EXPECT_EQ(canvas.Changed(kOpaqueWhite), (RECT{2, 1, 7, 10}));
}

// The arrow of a menu item 25 pixels high (mid 39, right 140), pen and brush
// of one colour: integer points inside are filled, so no pixel along the
// slanted edges stays background.
TEST_F(Painting, FilledAndOutlinedTriangleIsSolid) {
    Canvas canvas(8, 12, false, kOpaqueWhite);
    CDC* dc = CDC::FromHandle(canvas.dc());
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // (130, 39), (126, 35), (126, 43) shifted by (-124, -34).
    const POINT corners[3] = {{6, 5}, {2, 1}, {2, 9}};
    dc->Polygon(corners, 3);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    const std::vector<std::string> expected = {
        "........",
        "..#.....",
        "..##....",
        "..###...",
        "..####..",
        "..#####.",
        "..####..",
        "..###...",  // (127, 41) of the menu: the pixel next to the lower edge
        "..##....",
        "..#.....",
        "........",
        "........",
    };
    EXPECT_EQ(Picture(canvas, kOpaqueWhite), expected);
}

// With a pen of another colour the fill shows what the brush covers: the
// points left of the right edges, the right edges' own points left out.
TEST_F(Painting, PolygonFillCoversTheIntegerPointsInside) {
    Canvas canvas(8, 12, true, kOpaqueWhite);
    const POINT corners[3] = {{6, 5}, {2, 1}, {2, 9}};
    FillOnly(canvas.dc(), corners, 3);
    const std::vector<std::string> expected = {
        "........",
        "........",
        "..#.....",
        "..##....",
        "..###...",
        "..####..",
        "..###...",
        "..##....",
        "..#.....",
        "........",
        "........",
        "........",
    };
    EXPECT_EQ(Picture(canvas, kOpaqueWhite), expected);
}

// Corners at the ends of the coordinate range: only the rows and columns the
// bitmap has are filled, and the crossings are computed without overflow.
TEST_F(Painting, FarOffPolygonFillsWhatTheBitmapShows) {
    Canvas canvas(6, 5, true, kOpaqueWhite);
    // A triangle whose slanted edge is the line x + y = 4.
    const LONG a = -2147483640;
    const POINT corners[3] = {{a, a}, {4 - a, a}, {a, 4 - a}};
    FillOnly(canvas.dc(), corners, 3);
    const std::vector<std::string> expected = {
        "####..",
        "###...",
        "##....",
        "#.....",
        "......",
    };
    EXPECT_EQ(Picture(canvas, kOpaqueWhite), expected);
}

TEST_F(Painting, PolygonWithNullPenAndAlternateRule) {
    Canvas canvas(12, 12, true, kOpaqueWhite);
    // A square outline traced twice around a hole: the inner square is left empty.
    const POINT points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}};
    FillOnly(canvas.dc(), points, 10);
    EXPECT_EQ(canvas.Pixel(1, 1), 0u);
    EXPECT_EQ(canvas.Pixel(9, 9), 0u);
    EXPECT_EQ(canvas.Pixel(5, 5), kOpaqueWhite) << "the hole";
    EXPECT_EQ(canvas.Pixel(10, 5), kOpaqueWhite) << "right edge excluded";
}

TEST_F(Painting, ClipRegionLimitsDrawing) {
    Canvas canvas(8, 8, false, kOpaqueWhite);
    CDC* dc = CDC::FromHandle(canvas.dc());
    CRgn region;
    region.CreateRectRgn(2, 2, 6, 5);
    EXPECT_EQ(dc->SelectClipRgn(&region, RGN_COPY), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 2, 6, 5}));

    dc->FillSolidRect(0, 0, 8, 8, RGB(1, 1, 1));
    EXPECT_EQ(canvas.Changed(kOpaqueWhite), (RECT{2, 2, 6, 5}));
    EXPECT_EQ(dc->SetPixel(0, 0, RGB(0, 0, 0)), CLR_INVALID);
    EXPECT_EQ(dc->GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(dc->GetPixel(2, 2), RGB(1, 1, 1));

    EXPECT_EQ(dc->SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 8, 8}));
    EXPECT_EQ(dc->GetPixel(8, 0), CLR_INVALID) << "outside the bitmap";
}

// Fills at every kind of place against a clip of one rectangle, and
// against the bitmap alone, pixel for pixel: the part inside both changes.
TEST_F(Painting, FillsUnderAOneRectangleClipChangeWhatLiesInsideIt) {
    struct Case {
        const char* name;
        RECT fill;
    } cases[] = {
        {"inside", {4, 3, 7, 5}},
        {"across the left edge", {-3, 1, 5, 9}},
        {"over everything", {-9, -9, 40, 40}},
        {"touching the clip", {9, 2, 12, 7}},
        {"beyond the bitmap", {10, 4, 30, 6}},
        {"inverted", {8, 6, 4, 3}},
        {"empty", {5, 5, 5, 8}},
    };
    const RECT clips[] = {{3, 2, 9, 7}, {0, 0, 12, 10}};
    for (const RECT& clip : clips)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in " << clip);
            Canvas canvas(12, 10, true, kOpaqueWhite);
            HRGN region = CreateRectRgnIndirect(&clip);
            SelectClipRgn(canvas.dc(), region);
            DeleteObject(region);
            CDC::FromHandle(canvas.dc())->FillSolidRect(&c.fill, RGB(1, 2, 3));
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 12; ++x) {
                    const bool inside = x >= c.fill.left && x < c.fill.right && y >= c.fill.top &&
                                        y < c.fill.bottom && x >= clip.left && x < clip.right && y >= clip.top &&
                                        y < clip.bottom;
                    EXPECT_EQ(canvas.Pixel(x, y), inside ? 0x00010203u : kOpaqueWhite) << x << "," << y;
                }
        }
}

TEST_F(Painting, NullBrushFillsNothing) {
    Canvas canvas(4, 4, true, kOpaqueWhite);
    const RECT rect{0, 0, 4, 4};
    EXPECT_TRUE(FillRect(canvas.dc(), &rect, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_TRUE(FrameRect(canvas.dc(), &rect, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(canvas.Changed(kOpaqueWhite), (RECT{0, 0, 0, 0}));
    EXPECT_FALSE(FillRect(canvas.dc(), &rect, nullptr));
}

}  // namespace
