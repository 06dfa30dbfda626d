/*
 * Draws through contexts that CreateSurfaceDC lays over plain pixel arrays, then reads the arrays
 * back to see which pixels changed. Drawing coordinates are logical: the context's origin is added
 * to them, and the result is cut by the window's clip, which is given in device coordinates, and
 * by any selected clip region. The small tests draw on a Screen and compare the changed box with
 * hand-computed numbers. The large copies instead run the same BitBlt into a surface context and a
 * memory context and expect equal pixels.
 */
#include <random>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/graphics/PixelRows.h"

namespace {

using SurfaceContexts = GdiTest;

// A screen of its own: 20 x 12 pixels, top row first.
struct Screen {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(20 * 12, 0xFFFFFFFF);
    // The surface points into the vector and does not own it, so the Screen has to outlive any
    // context made from it. The last value is the distance between rows in bytes, 80.
    PixelSurface Surface() { return PixelSurface{pixels.data(), 20, 12, 20 * 4}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 20 + x]; }
    RECT Changed() const {
        // The box starts inside out, so the first changed pixel sets all four edges: a lone pixel
        // at (5, 3) gives (5, 3, 6, 4). Right is exclusive and at least 1 after any change, so 0
        // can stand for no change at all.
        RECT box{20, 12, 0, 0};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                if (At(x, y) != 0xFFFFFFFF) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right == 0 ? RECT{0, 0, 0, 0} : box;
    }
};

TEST_F(SurfaceContexts, DrawAtTheOriginInsideTheClip) {
    Screen screen;
    HDC dc = CreateSurfaceDC(screen.Surface(), POINT{5, 3}, Region(RECT{5, 3, 15, 9}));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 6})) << "logical coordinates";

    CDC::FromHandle(dc)->FillSolidRect(0, 0, 2, 2, RGB(1, 2, 3));
    EXPECT_EQ(screen.At(5, 3), 0x00010203u);
    EXPECT_EQ(screen.At(6, 4), 0x00010203u);
    EXPECT_EQ(screen.Changed(), (RECT{5, 3, 7, 5}));

    // With the origin added this covers device x -5 to 95 and y -7 to 93, past the clip on all
    // four sides.
    CDC::FromHandle(dc)->FillSolidRect(-10, -10, 100, 100, RGB(1, 2, 3));
    EXPECT_EQ(screen.Changed(), (RECT{5, 3, 15, 9})) << "never outside the window's clip";
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(SurfaceContexts, WindowClipAndClipRegionCombine) {
    Screen screen;
    Region visible(RECT{0, 0, 20, 12});
    visible.Subtract(RECT{0, 0, 10, 12});  // the left half is covered
    HDC dc = CreateSurfaceDC(screen.Surface(), POINT{2, 2}, Region(RECT{0, 0, 20, 12}));
    // Takes the place of the clip given at creation, which was the whole surface.
    SetSurfaceDCClip(dc, visible);
    HRGN region = CreateRectRgn(4, 0, 12, 5);  // logical: device x 6..14, y 2..7
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    // Selecting a clip region copies it, so the handle can go at once.
    DeleteObject(region);
    RECT box;
    GetClipBox(dc, &box);
    // Device x 10 to 20 of the window clip meets 6 to 14 of the region in 10 to 14; less the
    // origin of 2 that is 8 to 12.
    EXPECT_EQ(box, (RECT{8, 0, 12, 5}));
    HBRUSH brush = CreateSolidBrush(0);
    const RECT all{-5, -5, 30, 30};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(screen.Changed(), (RECT{10, 2, 14, 7}));
    DeleteDC(dc);
}

// The system region is the window's reach on the screen, in screen
// coordinates and without the clip region; memory contexts have none.
TEST_F(SurfaceContexts, SystemRegionIsTheReachInScreenCoordinates) {
    Screen screen;
    // Reaches ten pixels past the right edge of the surface, so the fill below must end at 20 and
    // not at 30.
    Region visible(RECT{2, 2, 30, 9});
    visible.Subtract(RECT{6, 4, 8, 6});
    HDC dc = CreateSurfaceDC(screen.Surface(), POINT{2, 2}, visible);
    HRGN clip = CreateRectRgn(0, 0, 3, 3);
    SelectClipRgn(dc, clip);
    HRGN system = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetRandomRgn(dc, system, SYSRGN), 1);
    // Back to logical coordinates, then the clip in place of (0, 0, 3, 3).
    EXPECT_EQ(OffsetRgn(system, -2, -2), COMPLEXREGION);
    SelectClipRgn(dc, system);
    HBRUSH brush = CreateSolidBrush(0);
    const RECT all{-5, -5, 30, 30};
    FillRect(dc, &all, brush);
    EXPECT_EQ(screen.Changed(), (RECT{2, 2, 20, 9})) << "the screen's part of the window's reach";
    EXPECT_EQ(screen.At(6, 4), 0xFFFFFFFFu) << "the hole stays";
    EXPECT_EQ(screen.At(7, 5), 0xFFFFFFFFu) << "the hole stays";
    // The results differ: 1 when the region was delivered, -1 for this index, and 0 for the memory
    // context, which has no system region.
    EXPECT_EQ(GetRandomRgn(dc, system, 1), -1);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetRandomRgn(memory, system, SYSRGN), 0);
    DeleteDC(memory);
    DeleteObject(brush);
    DeleteObject(clip);
    DeleteObject(system);
    DeleteDC(dc);
}

TEST_F(SurfaceContexts, CopiesToAndFromMemory) {
    Screen screen;
    HDC window = CreateSurfaceDC(screen.Surface(), POINT{4, 4}, Region(RECT{4, 4, 12, 10}));
    // The fourth byte is not zero, so a copy that cleared or filled it would show. The buffer is
    // exactly as large as the window's clip, 8 x 6, while the copy asks for 10 x 10.
    Canvas buffer(8, 6, false, 0xAB000000);
    buffer.Put(0, 0, 0xAB123456);
    // Memory to window: all four bytes, at the window's origin, cut at its clip.
    EXPECT_TRUE(BitBlt(window, 0, 0, 10, 10, buffer.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(screen.At(4, 4), 0xAB123456u);
    EXPECT_EQ(screen.Changed(), (RECT{4, 4, 12, 10}));

    // Window to memory: the client area read back.
    Canvas copy(8, 6, true, 0);
    EXPECT_TRUE(BitBlt(copy.dc(), 0, 0, 8, 6, window, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.Pixel(0, 0), 0xAB123456u);
    EXPECT_EQ(copy.Pixel(7, 5), 0xAB000000u);

    HBITMAP bitmap = CreateCompatibleBitmap(window, 2, 2);
    EXPECT_EQ(SelectObject(window, bitmap), nullptr) << "only memory contexts take bitmaps";
    DeleteObject(bitmap);
    DeleteDC(window);
}

// Copies to the screen large enough to stream past the caches, on every
// road of the row loops, against the same copies into a memory bitmap of
// the screen's size: odd sizes and places, either row order of the
// source, clip regions of one rectangle and of several, and rows that lie
// back to back in both.
TEST_F(SurfaceContexts, LargeCopiesMatchCopiesIntoMemory) {
    constexpr int kWidth = 700, kHeight = 420;
    // Places are chosen to leave the bitmaps too: "beyond the screen" starts at x -9, so column 0
    // takes source column 9, and columns 691 to 699 ask for source columns past 699. The test only
    // demands that both contexts treat these alike.
    struct Case {
        const char* name;
        int x, y, width, height, xSrc, ySrc;
        bool sourceTopDown;
        bool holedClip;
        RECT clip;
    } cases[] = {
        {"odd place", 3, 5, 601, 333, 7, 2, true, false, {0, 0, kWidth, kHeight}},
        {"bottom-up source", 1, 2, 627, 347, 5, 3, false, false, {0, 0, kWidth, kHeight}},
        {"beyond the screen", -9, 80, 720, 400, 0, 0, true, false, {0, 0, kWidth, kHeight}},
        {"one clip rectangle", 0, 0, 690, 410, 1, 1, true, false, {13, 7, 611, 399}},
        {"clip with a hole", 2, 3, 680, 400, 9, 4, false, true, {0, 0, kWidth, kHeight}},
        {"rows back to back", 0, 0, kWidth, 400, 0, 0, true, false, {0, 0, kWidth, kHeight}},
    };
    std::mt19937 random(29);
    for (SpanRoad road : {SpanRoad::Portable, SpanRoad::Sse2, SpanRoad::Avx2}) {
        if (road > FastestSpanRoad()) continue;
        // The road is a setting shared by all row copies, so the former one is put back after the
        // cases. The checks in between are non-fatal and do not leave the loop early.
        const SpanRoad previous = SetPixelRowsRoad(road);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", road " << static_cast<int>(road));
            Canvas source(kWidth, kHeight, c.sourceTopDown);
            Canvas memory(kWidth, kHeight, true);
            std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    source.Put(x, y, static_cast<uint32_t>(random()));
                    const uint32_t before = static_cast<uint32_t>(random());
                    memory.Put(x, y, before);
                    screen[static_cast<size_t>(y) * kWidth + x] = before;
                }
            Region reach(RECT{0, 0, kWidth, kHeight});
            if (c.holedClip) reach.Subtract(RECT{100, 50, 300, 200});
            // The origin is (0, 0), which makes logical and device coordinates equal. That is why
            // one region handle can be selected into both contexts, and the system region needs no
            // offset.
            HDC window =
                CreateSurfaceDC(PixelSurface{screen.data(), kWidth, kHeight, kWidth * 4}, POINT{0, 0}, reach);
            HRGN clip = CreateRectRgnIndirect(&c.clip);
            // The memory context takes the screen's reach with its hole as its clip.
            if (c.holedClip) {
                EXPECT_EQ(GetRandomRgn(window, clip, SYSRGN), 1);
            }
            for (HDC dc : {window, memory.dc()}) {
                SelectClipRgn(dc, clip);
                EXPECT_TRUE(BitBlt(dc, c.x, c.y, c.width, c.height, source.dc(), c.xSrc, c.ySrc, SRCCOPY));
            }
            DeleteObject(clip);
            DeleteDC(window);
            // Only the first differing pixel of a case is reported.
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (screen[static_cast<size_t>(y) * kWidth + x] != memory.Pixel(x, y) && wrong++ == 0)
                        ADD_FAILURE() << "pixel " << x << "," << y;
        }
        SetPixelRowsRoad(previous);
    }
}

TEST_F(SurfaceContexts, CreationCanBeMadeToFail) {
    Screen screen;
    GdiFailNextCreations(GdiFault::DeviceContext);
    EXPECT_EQ(CreateSurfaceDC(screen.Surface(), POINT{0, 0}, Region(RECT{0, 0, 20, 12})), nullptr);
}

}  // namespace
