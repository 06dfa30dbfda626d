// Dragging splitter lines on a page window with injected mouse input.
#include "datafiles/DataFile.h"
#include "tests/pages/PageWindowFixture.h"

namespace {

// The numbers behind the Windows IDC_ARROW, IDC_SIZEWE and IDC_SIZENS macros. The macros
// themselves expand to resource name pointers, which do not compare with a numeric cursor id.
constexpr UINT kIdcArrow = 32512;
constexpr UINT kIdcSizeWE = 32644;
constexpr UINT kIdcSizeNS = 32645;

// Fixture with two blocks stacked in a 400 by 400 page and a 4 pixel line between them. The mouse
// helpers take page coordinates and pump after each input, so a test can check the outcome
// straight away.
class SplitterDragTest : public PageWindowTest {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests use the four pointers
    // without checking them again.
    void SetUp() override {
        page = Show("main", "drag");
        ASSERT_NE(nullptr, page);
        top = Item<CBlockWnd>(page, "Top");
        bottom = Item<CBlockWnd>(page, "Bottom");
        line = Item<TestLine>(page, "Line");
        ASSERT_TRUE(top && bottom && line);
    }

    void Press(int x, int y) {
        harness.ButtonDown(At(page, x, y));
        harness.PumpUntilIdle();
    }
    void Move(int x, int y) {
        harness.MoveMouse(At(page, x, y));
        harness.PumpUntilIdle();
    }
    void Release(int x, int y) {
        harness.ButtonUp(At(page, x, y));
        harness.PumpUntilIdle();
    }
    // The cursor clip is kept in screen coordinates, so a page rectangle has to be converted
    // before the two are compared.
    CRect ScreenRectOfPage(CRect rc) {
        page->ClientToScreen(&rc);
        return rc;
    }

    TestPage* page = nullptr;
    CBlockWnd* top = nullptr;
    CBlockWnd* bottom = nullptr;
    TestLine* line = nullptr;
};

TEST_F(SplitterDragTest, LayoutPlacesTheLineByItsOffset) {
    EXPECT_EQ(CRect(0, 0, 400, 238), top->GetRect());
    EXPECT_EQ(CRect(0, 238, 400, 242), line->GetRect());
    EXPECT_EQ(CRect(0, 242, 400, 400), bottom->GetRect());
    // GetRect reports the rectangle held by the item, while this checks where the block's window
    // really stands.
    EXPECT_EQ(CRect(0, 242, 400, 400), WindowRectIn(bottom, page));
}

TEST_F(SplitterDragTest, PressTakesTheCaptureClipsTheCursorAndShowsTheResizeCursor) {
    Press(200, 240);
    EXPECT_TRUE(page->Dragging());
    EXPECT_EQ(line, page->DragSplitter());
    EXPECT_EQ(page->m_hWnd, harness.Capture());
    RECT clip;
    // Fatal on failure, because clip stays uninitialised unless this call fills it.
    ASSERT_TRUE(harness.CursorClip(&clip));
    // The clip spans both neighbours whole, so it does not enforce their minimums; the drag itself
    // has to stop there.
    EXPECT_EQ(ScreenRectOfPage(CRect(0, 0, 400, 400)), CRect(clip));
    EXPECT_EQ(kIdcSizeNS, harness.CurrentCursorId());
}

TEST_F(SplitterDragTest, MovesWithinTheMinimumsAndReleaseEndsTheDrag) {
    Press(200, 240);
    Move(200, 250);
    EXPECT_EQ(CRect(0, 0, 400, 248), top->GetRect());
    EXPECT_EQ(CRect(0, 248, 400, 252), line->GetRect());
    EXPECT_EQ(CRect(0, 252, 400, 400), WindowRectIn(bottom, page));
    EXPECT_EQ(CRect(0, 0, 400, 248), WindowRectIn(top, page));

    // Down to the bottom block's minimum of 80, and no further.
    Move(200, 399);
    // The pointer asks for 149 more pixels, but the bottom block is 148 high and can give up only
    // 68, so its top goes from 252 to 320.
    EXPECT_EQ(CRect(0, 320, 400, 400), bottom->GetRect());
    // Back up to the top block's minimum of 100.
    Move(200, 0);
    EXPECT_EQ(CRect(0, 0, 400, 100), top->GetRect());

    Release(200, 0);
    EXPECT_FALSE(page->Dragging());
    EXPECT_EQ(nullptr, page->DragSplitter());
    EXPECT_EQ(nullptr, harness.Capture());
    EXPECT_FALSE(harness.CursorClip(nullptr));
    // A press elsewhere then reaches the line's own handler only over it.
    log.Clear();
    // The drag left the line at 100 to 104, so y 101 is over it.
    Release(200, 101);
    EXPECT_EQ((std::vector<std::string>{"Line:LButtonUp"}), log.With("Line:LButton"));
}

TEST_F(SplitterDragTest, RedrawMarksTheLineWithErasingOrPaintsThePageNow) {
    // The region must start out empty, or the single rectangle expected below could stem from an
    // earlier change.
    ASSERT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
    line->Redraw(FALSE);
    const std::vector<RECT> marked = harness.UpdateRegion(page->m_hWnd).Rects();
    ASSERT_EQ(1u, marked.size());
    EXPECT_EQ(line->GetRect(), CRect(marked[0]));
    EXPECT_TRUE(harness.ErasePending(page->m_hWnd));
    // Painting at once also uses up the area marked by the call before, which leaves nothing to
    // update.
    line->Redraw(TRUE);
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
    // Without the page's window it does nothing.
    CSplitterLine windowless(nullptr, nullptr);
    windowless.Redraw(FALSE);
    windowless.Redraw(TRUE);
}

TEST_F(SplitterDragTest, NextLayoutKeepsTheDraggedPosition) {
    Press(200, 240);
    Move(200, 250);
    Release(200, 250);
    // Setting the same rectangle lays the page out again. The line stays because the drag changed
    // its offset from 40 to 50, and 198 + 50 is 248.
    page->SetRect(CRect(0, 0, 400, 400));
    EXPECT_EQ(CRect(0, 248, 400, 252), line->GetRect());
    EXPECT_EQ(50, line->GetOffset());
}

TEST_F(SplitterDragTest, DraggedOffsetReachesTheStoredTemplate) {
    Press(200, 240);
    Move(200, 250);
    Release(200, 250);
    // The stored file is read after the pages are cleared, and page, top, bottom and line are not
    // used from here on. The dragged offset of 50 in a height of 400 is stored as 0.125.
    factory->ClearAllPages();
    TiXmlDocument doc;
    ASSERT_TRUE(LoadDataFile(&doc, dir.File("drag.xml").c_str()));
    TiXmlElement* splitter = FindElementNamed(doc.RootElement(), "Line");
    ASSERT_NE(nullptr, splitter);
    EXPECT_EQ("0.125", AttributeText(splitter, "offset"));
}

TEST_F(SplitterDragTest, LosingTheCaptureEndsTheDrag) {
    Press(200, 240);
    CWnd* other = harness.CreateChildWindow(host, CRect(500, 0, 600, 100));
    // Windows tells the page that it lost the capture; the drag has to end on that notice, since
    // no button release comes.
    other->SetCapture();
    harness.PumpUntilIdle();
    EXPECT_FALSE(page->Dragging());
    EXPECT_EQ(nullptr, page->DragSplitter());
    EXPECT_FALSE(harness.CursorClip(nullptr));
    ::ReleaseCapture();
    // Moves with the button still held no longer drag the line.
    harness.MoveMouse(At(page, 200, 260));
    harness.PumpUntilIdle();
    EXPECT_EQ(CRect(0, 238, 400, 242), line->GetRect());
}

TEST_F(SplitterDragTest, ReleasedCaptureEndsTheDragToo) {
    Press(200, 240);
    ::ReleaseCapture();
    harness.PumpUntilIdle();
    EXPECT_FALSE(page->Dragging());
    EXPECT_FALSE(harness.CursorClip(nullptr));
    // The late button release finds no drag and must not bring the capture back.
    Release(200, 240);
    EXPECT_EQ(nullptr, harness.Capture());
}

// A press elsewhere (here on a block) starts no drag: crossing the line with
// the button still held neither moves it nor its neighbours.
TEST_F(SplitterDragTest, CrossingTheLineWithTheButtonHeldMovesNothing) {
    Press(200, 100);
    Move(200, 239);
    Move(200, 241);
    EXPECT_EQ(CRect(0, 238, 400, 242), line->GetRect());
    EXPECT_EQ(CRect(0, 0, 400, 238), top->GetRect());
    EXPECT_EQ(CRect(0, 242, 400, 400), WindowRectIn(bottom, page));
    // The resize cursor depends on the pointer being over the line, not on a drag being under way.
    EXPECT_EQ(kIdcSizeNS, harness.CurrentCursorId());
    Release(200, 241);
    EXPECT_EQ(40, line->GetOffset());
}

TEST_F(SplitterDragTest, LineThatTakesTheClickStartsNoDrag) {
    // The page starts a drag only if the line's own handler leaves the press to it.
    line->takesClicks = 1;
    Press(200, 240);
    EXPECT_FALSE(page->Dragging());
    EXPECT_EQ(nullptr, harness.Capture());
    EXPECT_FALSE(harness.CursorClip(nullptr));
}

TEST_F(SplitterDragTest, PointerOverTheLineShowsTheResizeCursor) {
    Move(200, 100);
    EXPECT_EQ(kIdcArrow, harness.CurrentCursorId());
    Move(200, 239);
    EXPECT_EQ(kIdcSizeNS, harness.CurrentCursorId());
}

// Windows drops a leave request once it has reported the leave, so the page has to ask again on
// the next move over its own surface.
TEST_F(SplitterDragTest, LeaveTrackingIsArmedByAMoveAndRearmedAfterLeaving) {
    Move(200, 239);
    EXPECT_TRUE(harness.TrackingFlags(page->m_hWnd) & TME_LEAVE);
    log.Clear();
    // Onto a block window: the pointer leaves the page's own surface.
    Move(200, 100);
    // The line hears of the leave as one move without buttons to (-1, -1), a point outside it.
    EXPECT_EQ((std::vector<std::string>{"Line:MouseMove(0,-1,-1)"}), log.With("Line:MouseMove"));
    EXPECT_FALSE(harness.TrackingFlags(page->m_hWnd) & TME_LEAVE);
    Move(200, 240);
    EXPECT_TRUE(harness.TrackingFlags(page->m_hWnd) & TME_LEAVE);
}

class ColumnDragTest : public PageWindowTest {};

TEST_F(ColumnDragTest, VerticalLinesDragSidewaysAndFixedNeighboursBlock) {
    TestPage* page = Show("cols", "columns", CRect(0, 0, 358, 100));
    ASSERT_NE(nullptr, page);
    // avail 300: Left 150, Split 4, Right 150, Stuck 4, Tail 50.
    EXPECT_EQ(CRect(150, 0, 154, 100), Item(page, "Split")->GetRect());
    EXPECT_EQ(CRect(304, 0, 308, 100), Item(page, "Stuck")->GetRect());

    // Stuck borders on Tail, whose width is fixed, so it offers neither the resize cursor nor a
    // drag.
    harness.MoveMouse(At(page, 306, 50));
    harness.PumpUntilIdle();
    EXPECT_EQ(kIdcArrow, harness.CurrentCursorId());
    harness.ButtonDown(At(page, 306, 50));
    harness.PumpUntilIdle();
    EXPECT_EQ(nullptr, harness.Capture());
    harness.ButtonUp(At(page, 306, 50));

    harness.MoveMouse(At(page, 151, 50));
    harness.PumpUntilIdle();
    EXPECT_EQ(kIdcSizeWE, harness.CurrentCursorId());
    harness.ButtonDown(At(page, 151, 50));
    // Press, move and release are pumped together here. The 20 pixels to the left take Split from
    // 150 to 130 and narrow Left to match.
    harness.MoveMouse(At(page, 131, 50));
    harness.ButtonUp(At(page, 131, 50));
    harness.PumpUntilIdle();
    EXPECT_EQ(CRect(130, 0, 134, 100), Item(page, "Split")->GetRect());
    EXPECT_EQ(CRect(0, 0, 130, 100), WindowRectIn(Item<CBlockWnd>(page, "Left"), page));
}

}  // namespace
