// The frames of every group-switch effect, read back from the page window:
// the group's rectangle is (0, 20, 200, 120) on a 200 x 120 page, the
// outgoing picture is block A's pattern and the incoming one block B's.
#include <cstring>
#include <random>

#include "platform/graphics/GdiTesting.h"
#include "platform/pixelkit/RasterPainter.h"
#include "skins/DibMgr.h"
#include "tests/pages/GroupSwitchHost.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// What a slide shows at page point (x, y) of the rectangle at progress p.
COLORREF ExpectedSlide(ANIMATE_TYPE type, int p, int total, int x, int y) {
    const int rx = x, ry = y - 20;
    const COLORREF surface = SwitchPage::kSurface;
    const int dx = kWidth * p / total, dy = kHeight * p / total;
    switch (type) {
    case ANIMATE_SLIDE_RIGHT:
        return rx >= dx ? PatternColor(100, rx - dx, ry) : PatternColor(200, kWidth - dx + rx, ry);
    case ANIMATE_SLIDE_LEFT:
        return rx < kWidth - dx ? PatternColor(100, rx + dx, ry)
                                : PatternColor(200, rx - (kWidth - dx), ry);
    case ANIMATE_SLIDE_DOWN:
        if (dy == 0) return surface;
        return ry >= dy ? PatternColor(100, rx, ry - dy) : PatternColor(200, rx, kHeight - dy + ry);
    case ANIMATE_SLIDE_UP:
        if (dy == 0) return surface;
        return ry < kHeight - dy ? PatternColor(100, rx, ry + dy)
                                 : PatternColor(200, rx, ry - (kHeight - dy));
    default:
        return CLR_INVALID;
    }
}

class SlideFramesTest : public GroupSwitchTest, public testing::WithParamInterface<ANIMATE_TYPE> {
protected:
    // Every pixel of a few rows and columns across the rectangle.
    void ExpectFrame(int p) {
        SCOPED_TRACE("progress " + std::to_string(p));
        int wrong = 0;
        for (int y : {20, 21, 49, 50, 69, 70, 91, 119})
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) != ExpectedSlide(GetParam(), p, 10, x, y) && wrong++ < 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ")";
        for (int x : {0, 1, 99, 100, 179, 180, 199})
            for (int y = 20; y < 120; ++y)
                if (At(x, y) != ExpectedSlide(GetParam(), p, 10, x, y) && wrong++ < 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ")";
    }
};

// Ten frames at the offsets 0, 1/10, ..., 9/10 of the rectangle; the tenth
// tick shows the incoming child. The horizontal slides show the whole
// outgoing picture at progress 0, the vertical ones neither picture.
TEST_P(SlideFramesTest, EachFrameShiftsBothPictures) {
    ShowSwitchPage(GetParam(), 10, 1);
    page->SetGroupActive(2);
    for (int p = 0; p < 10; ++p) {
        ExpectFrame(p);
        Tick();
    }
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideFramesTest,
                         testing::Values(ANIMATE_SLIDE_RIGHT, ANIMATE_SLIDE_LEFT, ANIMATE_SLIDE_DOWN,
                                         ANIMATE_SLIDE_UP));

BYTE Blend(BYTE source, BYTE destination, int alpha) {
    return static_cast<BYTE>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

COLORREF Blend(COLORREF source, COLORREF destination, int alpha) {
    return RGB(Blend(GetRValue(source), GetRValue(destination), alpha),
               Blend(GetGValue(source), GetGValue(destination), alpha),
               Blend(GetBValue(source), GetBValue(destination), alpha));
}

// Each frame blends the old picture over the surface with 255 - a and the
// new one over that with a, for the pairs (255, 0), (192, 63), (128, 127)
// and (64, 191) at the progress values 0 to 3.
TEST_F(GroupSwitchTest, FadeBlendsTheOldPictureOutAndTheNewOneIn) {
    ShowSwitchPage(ANIMATE_FADE, 4, 1);
    page->SetGroupActive(2);
    const int alphas[] = {0, 63, 127, 191};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE("progress " + std::to_string(p));
        const int a = alphas[p];
        for (CPoint pt : {CPoint(0, 20), CPoint(57, 83), CPoint(131, 20), CPoint(199, 119)}) {
            const COLORREF old = Picture(kRedA, pt.x, pt.y), incoming = Picture(kRedB, pt.x, pt.y);
            EXPECT_EQ(Blend(incoming, Blend(old, SwitchPage::kSurface, 255 - a), a), At(pt.x, pt.y))
                << pt.x << ", " << pt.y;
        }
        EXPECT_EQ(PatternColor(10, 57, 10), At(57, 10)) << "nothing outside the rectangle";
        if (p < 3) Tick();
    }
    Tick();
    EXPECT_FALSE(page->Animating());
}

// Strips of `total` pixels from the left edge, each uncovering the new
// picture over its first `progress` pixels.
TEST_F(GroupSwitchTest, BlindsUncoverTheNewPictureStripByStrip) {
    ShowSwitchPage(ANIMATE_BLINDS, 30, 10, CRect(0, 0, 100, 120));
    page->SetGroupActive(2);
    for (int x = 0; x < 100; ++x) EXPECT_EQ(Picture(kRedA, x, 60), At(x, 60)) << x;
    Tick();
    Tick();
    // Progress 20: four strips, at 0, 30, 60 and 90; the last only 10 wide.
    for (int x = 0; x < 100; ++x) {
        const bool uncovered = x % 30 < 20;
        EXPECT_EQ(Picture(uncovered ? kRedB : kRedA, x, 60), At(x, 60)) << x;
    }
    EXPECT_EQ(Picture(kRedB, 99, 119), At(99, 119));
    Tick();
    EXPECT_FALSE(page->Animating());
}

class FlipFramesTest : public GroupSwitchTest {
protected:
    SwitchPage* ShowFlipPage(int step) {
        ShowSwitchPage(ANIMATE_FLIP, 360, step);
        EXPECT_NE(nullptr, page->AnimateBuffer()) << "made by the window's sizing";
        return page;
    }
    int Red(int x, int y) { return GetRValue(At(x, y)); }
    int Green(int x, int y) { return GetGValue(At(x, y)); }
    bool ShowsSurface(int x, int y) { return At(x, y) == SwitchPage::kSurface; }
};

// At angle 0 the outgoing picture stands exactly in place, opaque.
TEST_F(FlipFramesTest, AngleZeroIsTheOutgoingPictureExactly) {
    ShowFlipPage(30);
    page->SetGroupActive(2);
    EXPECT_TRUE(page->OldImage().IsNull()) << "the flip keeps its pictures as animation bitmaps";
    EXPECT_TRUE(page->NewImage().IsNull());
    ASSERT_NE(nullptr, page->OldItemBitmap());
    ASSERT_NE(nullptr, page->NewItemBitmap());
    EXPECT_EQ(kWidth, page->NewItemBitmap()->width);
    EXPECT_EQ(kHeight, page->NewItemBitmap()->height);
    int wrong = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (At(x, y) != Picture(kRedA, x, y) && wrong++ < 3) ADD_FAILURE() << x << ", " << y;
    EXPECT_EQ(0xFFu, harness.WindowPixel(page->m_hWnd, 10, 30) >> 24);
}

// Steps of 30: the tick that reaches 90 jumps to 270, so the outgoing
// picture turns toward edge-on and the incoming one comes back from it.
TEST_F(FlipFramesTest, StepsOfThirtyJumpFromNinetyTo270) {
    ShowFlipPage(30);
    page->SetGroupActive(2);
    Tick();
    Tick();
    // 60 degrees: the picture narrows about the centre line; its top edge
    // stays on the rectangle's top and its nearer right edge grows.
    EXPECT_EQ((std::vector<std::string>{"main:paint(0)", "main:paint(30)", "main:paint(60)"}), Paints());
    EXPECT_TRUE(ShowsSurface(30, 60));
    EXPECT_TRUE(ShowsSurface(190, 60));
    EXPECT_EQ(kRedA, Red(100, 60));
    EXPECT_EQ(PatternColor(kRedA, 100, 0), At(100, 20)) << "the top edge in place";
    EXPECT_LT(Green(70, 60), Green(130, 60)) << "the picture's left stays on the left";

    Tick();  // 90 becomes 270: edge-on, nothing to see.
    EXPECT_EQ(270, page->AnimateStep());
    EXPECT_TRUE(ShowsSurface(100, 60));
    Tick();  // 300: the incoming picture, the right way round.
    EXPECT_EQ(kRedB, Red(100, 60));
    EXPECT_TRUE(ShowsSurface(20, 60));
    EXPECT_LT(Green(60, 60), Green(130, 60));
    Tick();
    Tick();
    EXPECT_EQ((std::vector<std::string>{"main:paint(0)", "main:paint(30)", "main:paint(60)",
                                        "main:paint(270)", "main:paint(300)", "main:paint(330)",
                                        "main:paint"}),
              Paints());
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
}

// Steps of 40 never land on 90: from 120 to 240 the incoming picture is
// seen from behind, mirrored.
TEST_F(FlipFramesTest, AnglesPastNinetyShowTheIncomingPictureMirrored) {
    ShowFlipPage(40);
    page->SetGroupActive(2);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(120, page->AnimateStep());
    EXPECT_EQ(kRedB, Red(100, 60));
    EXPECT_GT(Green(60, 60), Green(130, 60)) << "the picture's left shows on the right";
    for (int i = 0; i < 6; ++i) Tick();
    EXPECT_EQ((std::vector<std::string>{"main:paint(0)", "main:paint(40)", "main:paint(80)",
                                        "main:paint(120)", "main:paint(160)", "main:paint(200)",
                                        "main:paint(240)", "main:paint(280)", "main:paint(320)",
                                        "main:paint"}),
              Paints());
}

// Without the buffer, or for a frame whose painter cannot be made, the
// rectangle shows the page's surface.
TEST_F(FlipFramesTest, MissingBufferOrPainterDrawsNothing) {
    ShowFlipPage(30);
    page->DropAnimateBuffer();
    page->SetGroupActive(2);
    EXPECT_TRUE(ShowsSurface(100, 60));
    page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 120));
    ASSERT_NE(nullptr, page->AnimateBuffer()) << "the next sizing makes it again";
    Tick();
    EXPECT_EQ(kRedA, Red(100, 60));
    SetRasterPainterFailures(1);
    Tick();
    EXPECT_TRUE(ShowsSurface(100, 60));
    Tick();
    EXPECT_TRUE(ShowsSurface(100, 60)) << "270: edge-on";
    Tick();
    EXPECT_EQ(kRedB, Red(100, 60));
}

// A picture bitmap kept from a wider switch: only its top-left part, the
// new picture, is turned.
TEST_F(FlipFramesTest, BitmapsFromALargerRectangleAreUsedInPart) {
    ShowFlipPage(30);
    page->SetGroupActive(2);
    harness.AdvanceTime(100);
    ASSERT_FALSE(page->Animating());
    RasterBitmap* kept = page->NewItemBitmap();
    page->SetRect(CRect(0, 0, 150, 120));
    harness.PumpUntilIdle();
    log.Clear();
    page->SetGroupActive(1);
    EXPECT_EQ(kept, page->NewItemBitmap()) << "a bitmap large enough is reused";
    EXPECT_EQ(CRect(0, 20, 150, 120), page->AnimateRect());
    for (int x = 0; x < 150; ++x) EXPECT_EQ(Picture(kRedB, x, 60), At(x, 60)) << x;
}

// Margins put the group's rectangle at (13, 20, 194, 120): away from the
// page's left edge and 181 pixels wide. Every effect keeps to it.
class OffsetFramesTest : public GroupSwitchTest {
protected:
    static constexpr int kLeft = 13, kRight = 194, kWidth = kRight - kLeft;

    void ShowOffsetPage(ANIMATE_TYPE type, int total, int step) {
        ShowSwitchPage(type, total, step);
        page->SetMargins(CRect(kLeft, 0, 200 - kRight, 0));
        harness.PumpUntilIdle();
        ASSERT_EQ(CRect(kLeft, 20, kRight, 120), Block("A")->GetRect());
    }
    // The picture of the block of red at page point (x, y).
    static COLORREF Offset(int red, int x, int y) { return PatternColor(red, x - kLeft, y - 20); }
    // Every pixel of a few rows, across the whole page.
    template <typename Expected>
    void ExpectRows(Expected expected) {
        int wrong = 0;
        for (int y : {20, 21, 57, 90, 119})
            for (int x = 0; x < 200; ++x)
                if (At(x, y) != expected(x, y) && wrong++ < 3) ADD_FAILURE() << "at (" << x << ", " << y << ")";
    }
};

TEST_F(OffsetFramesTest, SlidesKeepToARectangleAwayFromTheLeftEdge) {
    ShowOffsetPage(ANIMATE_SLIDE_LEFT, 10, 1);
    page->SetGroupActive(2);
    for (int p = 0; p < 10; ++p) {
        SCOPED_TRACE("progress " + std::to_string(p));
        const int d = kWidth * p / 10;
        ExpectRows([&](int x, int y) {
            if (x < kLeft || x >= kRight) return SwitchPage::kSurface;
            const int rx = x - kLeft;
            return rx < kWidth - d ? Offset(kRedA, x + d, y) : Offset(kRedB, x - (kWidth - d), y);
        });
        Tick();
    }
    EXPECT_FALSE(page->Animating());
}

TEST_F(OffsetFramesTest, FadeAndStripsKeepToARectangleAwayFromTheLeftEdge) {
    ShowOffsetPage(ANIMATE_FADE, 4, 1);
    page->SetGroupActive(2);
    Tick();
    ExpectRows([&](int x, int y) {
        if (x < kLeft || x >= kRight) return SwitchPage::kSurface;
        return Blend(Offset(kRedB, x, y), Blend(Offset(kRedA, x, y), SwitchPage::kSurface, 192), 63);
    });
    harness.AdvanceTime(50);

    ASSERT_FALSE(page->Animating());
    Tabs()->SetAnimateType(ANIMATE_BLINDS);
    Tabs()->SetTotalAnimateStep(30);
    Tabs()->SetStepPerAnimate(10);
    page->SetGroupActive(1);
    Tick();
    // Progress 10: strips from the rectangle's left edge, the last 1 wide,
    // uncovering A again.
    ExpectRows([&](int x, int y) {
        if (x < kLeft || x >= kRight) return SwitchPage::kSurface;
        return Offset((x - kLeft) % 30 < 10 ? kRedA : kRedB, x, y);
    });
}

TEST_F(OffsetFramesTest, FlipAtAngleZeroIsTheOutgoingPictureInItsRectangle) {
    ShowOffsetPage(ANIMATE_FLIP, 360, 30);
    page->SetGroupActive(2);
    EXPECT_EQ(kWidth, page->OldItemBitmap()->width);
    ExpectRows([&](int x, int y) {
        return x < kLeft || x >= kRight ? SwitchPage::kSurface : Offset(kRedA, x, y);
    });
    Tick();
    EXPECT_EQ(kRedA, GetRValue(At(103, 60))) << "30 degrees about the centre line";
    EXPECT_EQ(SwitchPage::kSurface, At(kLeft + 2, 60));
}

// A flip bitmap kept from a taller rectangle holds the new picture in its
// top part only: nothing of the rows below shows.
TEST_F(FlipFramesTest, BitmapsFromATallerRectangleShowOnlyTheNewRows) {
    ShowFlipPage(30);
    page->SetGroupActive(2);
    harness.AdvanceTime(100);
    ASSERT_FALSE(page->Animating());
    RasterBitmap* kept = page->OldItemBitmap();
    page->SetMargins(CRect(0, 0, 0, 30));
    harness.PumpUntilIdle();
    page->SetGroupActive(1);
    EXPECT_EQ(kept, page->OldItemBitmap()) << "a bitmap large enough is reused";
    EXPECT_EQ(100, kept->height);
    EXPECT_EQ(CRect(0, 20, 200, 90), page->AnimateRect());
    for (int y : {20, 50, 89, 90, 100, 119})
        for (int x : {0, 77, 199})
            EXPECT_EQ(y < 90 ? Picture(kRedB, x, y) : SwitchPage::kSurface, At(x, y)) << x << ", " << y;
    Tick();
    for (int x = 0; x < 200; ++x)
        EXPECT_EQ(SwitchPage::kSurface, At(x, 105)) << "30 degrees, below the picture: " << x;
}

// A snapshot that cannot be made leaves its part of every frame undrawn.
TEST_F(GroupSwitchTest, MissingOutgoingPictureLeavesItsPartOfTheFramesEmpty) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    GdiFailNextCreations(GdiFault::Bitmap);
    page->SetGroupActive(2);
    GdiClearFaults();
    ASSERT_TRUE(page->OldImage().IsNull());
    ASSERT_FALSE(page->NewImage().IsNull());
    EXPECT_EQ(SwitchPage::kSurface, At(100, 60));
    for (int i = 0; i < 5; ++i) Tick();
    // Half way: the incoming picture's right half on the left, nothing beside it.
    EXPECT_EQ(Picture(kRedB, 150, 60), At(50, 60));
    EXPECT_EQ(SwitchPage::kSurface, At(150, 60));
    harness.AdvanceTime(50);
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
}

// An effect number beyond the flip runs the switch but draws neither picture.
TEST_F(GroupSwitchTest, UnknownEffectHidesBothChildrenAndDrawsNothing) {
    ShowSwitchPage(static_cast<ANIMATE_TYPE>(8), 3, 1);
    page->SetGroupActive(2);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(SwitchPage::kSurface, At(100, 60));
        EXPECT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
        EXPECT_FALSE(harness.IsVisible(Block("B")->m_hWnd));
        Tick();
    }
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
}

// An outgoing child without width: no effect shows anything of either
// picture.
TEST_F(GroupSwitchTest, RectangleWithoutWidthShowsNothing) {
    for (int type = ANIMATE_SLIDE_RIGHT; type <= ANIMATE_FLIP; ++type) {
        SCOPED_TRACE("effect " + std::to_string(type));
        ShowSwitchPage(static_cast<ANIMATE_TYPE>(type), 4, 1);
        const DWORD from = Tabs()->GetSelectGroupID(), to = from == 1 ? 2 : 1;
        Tabs()->GetSelectedPageItem()->SetRect(CRect(60, 20, 60, 120));
        page->SetGroupActive(to);
        EXPECT_EQ(CRect(60, 20, 60, 120), page->AnimateRect());
        for (int p = 0; p < 2; ++p) {
            for (int x : {0, 59, 60, 61, 199}) EXPECT_EQ(SwitchPage::kSurface, At(x, 60)) << x;
            Tick();
        }
        harness.AdvanceTime(50);
    }
}

// The page's animation bitmaps go with the page.
TEST_F(FlipFramesTest, PageReleasesItsAnimationBitmaps) {
    const int before = GetLiveRasterBitmapCount();
    ShowFlipPage(30);
    page->SetGroupActive(2);
    EXPECT_EQ(before + 3, GetLiveRasterBitmapCount());
    factory.reset();
    EXPECT_EQ(before, GetLiveRasterBitmapCount());
}

// A page without a window whose frame the test sets: its pictures, the
// rectangle, the effect and the progress.
class FramePage : public CPage {
public:
    using CPage::DrawAnimate;
    void SetFrame(ANIMATE_TYPE type, const CRect& rc, int progress, int total) {
        m_eAnimateType = type;
        m_rcAnimate = rc;
        m_nAnimateStep = progress;
        m_nTotalAnimateStep = total;
        m_bAnimating = TRUE;
    }
    CImage& OldPicture() { return m_imgOldItem; }
    CImage& NewPicture() { return m_imgNewItem; }
};

void FillRandom(CImage& image, int width, int height, std::mt19937& random) {
    image.Create(width, height, 32, 0);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint32_t*>(image.GetPixelAddress(0, y));
        for (int x = 0; x < width; ++x) row[x] = random();
    }
}

// The page's memory bitmap, one column wider than the page, in random
// pixels. Clipped to the page, as no paint bitmap is, the frames take the
// device contexts' own road; unclipped, they reach the pixels directly.
class FrameTarget {
public:
    FrameTarget(int width, int height, uint32_t seed, bool clipped) : m_width(width), m_height(height) {
        m_bitmap.Create(nullptr, width + 1, height);
        std::mt19937 random(seed);
        auto* bits = reinterpret_cast<uint32_t*>(m_bitmap.GetBits());
        for (int i = 0; i < (width + 1) * height; ++i) bits[i] = random();
        if (clipped) {
            CRgn page;
            page.CreateRectRgn(0, 0, width, height);
            DC()->SelectClipRgn(&page);
        }
    }
    CDC* DC() { return m_bitmap.GetDC(); }
    // The page's pixels, all four bytes of each.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        const auto* bits = reinterpret_cast<const uint32_t*>(m_bitmap.GetBits());
        for (int y = 0; y < m_height; ++y) pixels.insert(pixels.end(), bits + y * (m_width + 1), bits + y * (m_width + 1) + m_width);
        return pixels;
    }

private:
    int m_width, m_height;
    CDibMgr m_bitmap;
};

// Slides, fade and strips reaching the pixels directly give what the
// device contexts' road gives, byte for byte: random pictures, rectangles
// of odd sizes away from the page's corner, every progress, a missing
// picture.
TEST(GroupFrameRoadsTest, DirectFramesAreTheDeviceContextFramesExactly) {
    constexpr int kPageWidth = 61, kPageHeight = 45;
    std::mt19937 random(23);
    FramePage page;
    const CRect rects[] = {CRect(3, 5, 50, 38), CRect(0, 0, kPageWidth, kPageHeight), CRect(7, 2, 8, 44),
                           CRect(60, 1, 61, 45), CRect(11, 13, 42, 14)};
    for (int missing = 0; missing < 3; ++missing) {
        FillRandom(page.OldPicture(), kPageWidth, kPageHeight, random);
        FillRandom(page.NewPicture(), kPageWidth, kPageHeight, random);
        if (missing == 1) page.OldPicture().Destroy();
        if (missing == 2) page.NewPicture().Destroy();
        for (int type = ANIMATE_SLIDE_RIGHT; type <= ANIMATE_BLINDS; ++type) {
            for (const CRect& rc : rects) {
                for (int total : {4, 7, 10, 30}) {
                    for (int progress = 0; progress < total; ++progress) {
                        SCOPED_TRACE(testing::Message() << "effect " << type << " missing " << missing << " rect "
                                                        << rc.left << "," << rc.top << "," << rc.right << ","
                                                        << rc.bottom << " at " << progress << "/" << total);
                        page.SetFrame(static_cast<ANIMATE_TYPE>(type), rc, progress, total);
                        const uint32_t seed = random();
                        FrameTarget direct(kPageWidth, kPageHeight, seed, false);
                        FrameTarget plain(kPageWidth, kPageHeight, seed, true);
                        {
                            CImageCallRecorder calls;
                            page.DrawAnimate(direct.DC());
                            ASSERT_TRUE(calls.calls.empty()) << "the pixels are reached directly";
                        }
                        page.DrawAnimate(plain.DC());
                        ASSERT_EQ(plain.Pixels(), direct.Pixels());
                    }
                }
            }
        }
    }
}

}  // namespace
