// The page keeps its paint bitmap from one paint to the next and fills its
// background only where a paint shows it: whatever a switch left in the
// bitmap, a paint of part of the page, and the page after the switch, show
// what a fresh paint of the whole page shows.
#include "skins/DibMgr.h"
#include "tests/pages/GroupSwitchHost.h"

namespace {

struct RepaintCase {
    const char* name;
    ANIMATE_TYPE type;
    int total;
    int step;
};

class GroupSwitchRepaintTest : public GroupSwitchTest, public testing::WithParamInterface<RepaintCase> {
protected:
    TestHarness::Pixels Screen() { return harness.CaptureWindow(page->m_hWnd); }
    // The page and its children painted anew, all of them.
    TestHarness::Pixels FreshPaint() {
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        harness.PumpUntilIdle();
        return Screen();
    }
    void ExpectSame(const TestHarness::Pixels& expected, const TestHarness::Pixels& shown) {
        ASSERT_EQ(expected.width, shown.width);
        ASSERT_EQ(expected.height, shown.height);
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (expected.At(x, y) != shown.At(x, y) && wrong++ < 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ")";
    }
};

// Mid-switch, paints of parts of the page across the group's rectangle and
// the header, then the page once the switch is over.
TEST_P(GroupSwitchRepaintTest, PartialAndFinalPaintsShowAFreshPaint) {
    const RepaintCase& c = GetParam();
    ShowSwitchPage(c.type, c.total, c.step);
    page->SetGroupActive(2);
    Tick();
    Tick();
    for (const CRect& part : {CRect(30, 10, 150, 60), CRect(120, 40, 200, 120), CRect(0, 0, 200, 25)}) {
        SCOPED_TRACE(testing::Message() << "part " << part.left << "," << part.top << "," << part.right << ","
                                        << part.bottom);
        page->InvalidateRect(&part, FALSE);
        harness.PumpUntilIdle();
        const TestHarness::Pixels partial = Screen();
        ExpectSame(FreshPaint(), partial);
    }
    while (page->Animating()) Tick();
    const TestHarness::Pixels final = Screen();
    ExpectSame(FreshPaint(), final);
}

// The page does not paint its background under a frame that covers the
// group's rectangle: each tick shows in that rectangle what the frame drawn
// over a fresh background shows, whatever the previous frame left there.
TEST_P(GroupSwitchRepaintTest, EachTickShowsItsFrameOverTheBackground) {
    const RepaintCase& c = GetParam();
    ShowSwitchPage(c.type, c.total, c.step);
    page->SetGroupActive(2);
    while (page->Animating()) {
        const CRect r = page->AnimateRect();
        CDibMgr expected(nullptr, 200, 120);
        expected.FlushRGB(SwitchPage::kSurface);
        page->DrawAnimate(expected.GetDC());
        const TestHarness::Pixels shown = Screen();
        SCOPED_TRACE(testing::Message() << "at step " << page->AnimateStep());
        int wrong = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (shown.ColorAt(x, y) != expected.GetDC()->GetPixel(x, y) && wrong++ < 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ")";
        Tick();
    }
}

// A block hidden after a paint: the ground it covered shows a fresh paint.
TEST_F(GroupSwitchTest, GroundOfAHiddenBlockShowsAFreshPaint) {
    ShowSwitchPage(ANIMATE_NONE, 10, 1);
    Block("A")->HideAnyway(TRUE, FALSE);
    harness.PumpUntilIdle();
    const TestHarness::Pixels shown = harness.CaptureWindow(page->m_hWnd);
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.CaptureWindow(page->m_hWnd).data, shown.data);
}

INSTANTIATE_TEST_SUITE_P(Effects, GroupSwitchRepaintTest,
                         testing::Values(RepaintCase{"SlideRight", ANIMATE_SLIDE_RIGHT, 10, 1},
                                         RepaintCase{"SlideLeft", ANIMATE_SLIDE_LEFT, 10, 1},
                                         RepaintCase{"SlideDown", ANIMATE_SLIDE_DOWN, 10, 1},
                                         RepaintCase{"SlideUp", ANIMATE_SLIDE_UP, 10, 1},
                                         RepaintCase{"Fade", ANIMATE_FADE, 10, 1},
                                         RepaintCase{"Blinds", ANIMATE_BLINDS, 40, 7},
                                         RepaintCase{"Flip", ANIMATE_FLIP, 360, 30}),
                         [](const testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

}  // namespace
