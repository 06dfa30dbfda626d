// Painting into the virtual screen: device contexts clipped to what a
// window may show, update regions, erasing and exposure.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/window/TestHarness.h"
#include "platform/window/WindowDC.h"
#include "tests/support/TempDirectory.h"

namespace {

// The four window colours differ from each other and from the black desktop, so one pixel tells
// whose paint is on top.
const COLORREF kHost = RGB(255, 255, 255);
const COLORREF kRed = RGB(200, 0, 0);
const COLORREF kBlue = RGB(0, 0, 200);
const COLORREF kGreen = RGB(0, 150, 0);

// Fills its whole client area with one colour on every paint and keeps
// what BeginPaint and GetClipBox said.
class FillWnd : public CWnd {
public:
    explicit FillWnd(COLORREF color) : m_color(color) {}
    COLORREF m_color;
    int m_paints = 0;
    int m_erases = 0;
    CRect m_clipBox;
    // Read after BeginPaint. It is TRUE if an erase was requested and OnEraseBkgnd returned FALSE,
    // meaning the background is still to be drawn.
    BOOL m_fErase = FALSE;
    // TRUE claims that the background is erased although the handler draws nothing; the visible
    // colour comes from OnPaint alone.
    BOOL m_eraseResult = TRUE;

protected:
    afx_msg void OnPaint() {
        // The constructor calls BeginPaint, which may send WM_ERASEBKGND first, so m_erases rises
        // before m_paints. The destructor calls EndPaint; without this object the window would
        // stay invalid and be asked to paint again and again.
        CPaintDC dc(this);
        ++m_paints;
        m_fErase = dc.m_ps.fErase;
        dc.GetClipBox(&m_clipBox);
        CRect client;
        GetClientRect(&client);
        // Fills the whole client area whatever is invalid, so that clipping alone decides which
        // pixels change.
        dc.FillSolidRect(&client, m_color);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        ++m_erases;
        EXPECT_NE(pDC, nullptr);
        return m_eraseResult;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FillWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class WindowPaintingTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running with a null host.
    void SetUp() override { ASSERT_NE(host, nullptr); }

    // Creates a shown window whose rectangle is in the parent's client coordinates. The fixture
    // owns the object, so the returned pointer stays valid to the end of the test, even after
    // DestroyWindow. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    FillWnd* Make(COLORREF color, CWnd* parent, const CRect& rc, DWORD style) {
        auto* wnd = new FillWnd(color);
        owned.emplace_back(wnd);
        EXPECT_TRUE(wnd->Create(windowClass, "", style | WS_VISIBLE, rc, parent, 0));
        return wnd;
    }

    // Reads what the screen shows at a client position of wnd, which may be the paint of a window
    // above it. Several tests use this to look at a covered spot.
    COLORREF At(CWnd* wnd, int x, int y) { return harness.WindowColor(wnd->m_hWnd, x, y); }

    // Declared before owned, so the windows are destroyed while the harness still exists.
    TestHarness harness;
    std::vector<std::unique_ptr<CWnd>> owned;
    // Covers 500x400 pixels from screen position 100,100, so client coordinates in the host are
    // screen coordinates minus 100.
    CWnd* host = harness.CreateHostWindow(CRect(100, 100, 600, 500), true, kHost);
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
};

TEST_F(WindowPaintingTest, ClipChildrenKeepsTheParentOffItsChildren) {
    FillWnd* page = Make(kRed, host, CRect(10, 10, 310, 210), WS_CHILD | WS_CLIPCHILDREN);
    FillWnd* block = Make(kBlue, page, CRect(50, 50, 150, 100), WS_CHILD | WS_CLIPSIBLINGS);
    harness.PumpUntilIdle();
    EXPECT_EQ(At(block, 0, 0), kBlue);
    // One pixel left of the block, whose left edge is at 50; the line below tests the pixel just
    // outside the page's corner at 10,10.
    EXPECT_EQ(At(page, 49, 50), kRed);
    EXPECT_EQ(At(host, 9, 9), kHost);
    EXPECT_EQ(harness.ScreenColor(99, 99), RGB(0, 0, 0));  // the desktop

    // The page repaints alone; its fill does not reach the block.
    page->Invalidate(FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(At(block, 10, 10), kBlue);
    // Still just the first paint: the block kept its pixels because it was never painted over, not
    // because it repainted.
    EXPECT_EQ(block->m_paints, 1);
    EXPECT_EQ(page->m_paints, 2);
}

TEST_F(WindowPaintingTest, WithoutClipChildrenTheParentPaintsUnderItsChildrenWhichRepaint) {
    FillWnd* page = Make(kRed, host, CRect(10, 10, 310, 210), WS_CHILD);
    FillWnd* block = Make(kBlue, page, CRect(50, 50, 150, 100), WS_CHILD);
    harness.PumpUntilIdle();
    page->Invalidate(FALSE);
    // Without WS_CLIPCHILDREN, invalidating the parent invalidates the child as well. Otherwise
    // the red fill would stay on top of the block.
    EXPECT_FALSE(harness.UpdateRegion(block->m_hWnd).IsEmpty());
    harness.PumpUntilIdle();
    EXPECT_EQ(block->m_paints, 2);
    EXPECT_EQ(At(block, 10, 10), kBlue);
}

TEST_F(WindowPaintingTest, ClipSiblingsKeepsALowerSiblingOffTheOneAbove) {
    FillWnd* lower = Make(kGreen, host, CRect(0, 0, 100, 100), WS_CHILD | WS_CLIPSIBLINGS);
    // Created later, so it lies above lower. They overlap from 50,50 to 100,100 in the host, and
    // 10,10 in this window is 60,60 there, inside the overlap.
    FillWnd* upper = Make(kBlue, host, CRect(50, 50, 150, 150), WS_CHILD | WS_CLIPSIBLINGS);
    harness.PumpUntilIdle();
    lower->Invalidate(FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(At(upper, 10, 10), kBlue);
    EXPECT_EQ(At(lower, 10, 10), kGreen);

    // Without the style a sibling may paint over the window above it.
    lower->ModifyStyle(WS_CLIPSIBLINGS, 0);
    lower->Invalidate(FALSE);
    harness.PumpUntilIdle();
    // The upper window is not told that it was painted over, so the green stays even after all
    // messages have run.
    EXPECT_EQ(At(upper, 10, 10), kGreen);
}

TEST_F(WindowPaintingTest, PopupsAboveAWindowAreCutOutOfItsContext) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
    FillWnd menu(kGreen);
    ASSERT_TRUE(menu.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "menu",
                              WS_POPUP, CRect(0, 0, 0, 0), page, 0));
    // Pop-ups are placed in screen coordinates, unlike children. The window was created hidden and
    // empty, and this call gives it its place and shows it.
    menu.SetWindowPos(&CWnd::wndTopMost, 150, 150, 60, 40, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    harness.PumpUntilIdle();
    page->Invalidate(FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.ScreenColor(160, 160), kGreen);
    EXPECT_EQ(harness.ScreenColor(140, 140), kRed);

    // Hiding the menu exposes the page there, which repaints.
    menu.ShowWindow(SW_HIDE);
    // The menu at 150,150 with size 60x40 covers 50,50 to 110,90 of the page, whose origin is at
    // 100,100 on the screen. Exactly that part becomes invalid.
    EXPECT_EQ(CRect(harness.UpdateRect(page->m_hWnd)), CRect(50, 50, 110, 90));
    EXPECT_TRUE(harness.ErasePending(page->m_hWnd));
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.ScreenColor(160, 160), kRed);
}

TEST_F(WindowPaintingTest, PaintContextIsClippedToTheUpdateRegionAndReportsItsBox) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
    harness.PumpUntilIdle();
    // The new colour makes the repainted pixels differ from those left over from the first paint.
    page->m_color = kBlue;
    CRect line(20, 30, 220, 36);
    page->InvalidateRect(&line, FALSE);
    // Paints at once without going through the message queue, so the recorded clip box can be
    // checked on the next line.
    page->UpdateWindow();
    EXPECT_EQ(page->m_clipBox, line);
    EXPECT_EQ(At(page, 20, 30), kBlue);
    // Right and bottom edges are exclusive: 219,35 is the last pixel inside the rectangle, while
    // row 36 and column 19 lie outside.
    EXPECT_EQ(At(page, 219, 35), kBlue);
    EXPECT_EQ(At(page, 20, 36), kRed);
    EXPECT_EQ(At(page, 19, 30), kRed);

    // A WM_PAINT sent without anything invalid gets an empty clip; EndPaint
    // leaves the window valid all the same.
    page->SendMessage(WM_PAINT);
    // The box still held the line from the paint before, so an empty one shows that it was set
    // anew by this paint.
    EXPECT_TRUE(page->m_clipBox.IsRectEmpty());
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
}

TEST_F(WindowPaintingTest, RegionsAndRedrawWindow) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 100, 100), WS_CHILD | WS_CLIPCHILDREN);
    FillWnd* block = Make(kBlue, page, CRect(10, 10, 20, 20), WS_CHILD);
    harness.PumpUntilIdle();
    HRGN region = CreateRectRgn(30, 30, 40, 50);
    InvalidateRgn(page->m_hWnd, region, FALSE);
    EXPECT_EQ(CRect(harness.UpdateRect(page->m_hWnd)), CRect(30, 30, 40, 50));
    // Invalidating did not take over the region: the same handle is used again here, and the test
    // has to delete it itself.
    ValidateRgn(page->m_hWnd, region);
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
    DeleteObject(region);

    // RDW_ALLCHILDREN reaches children that WS_CLIPCHILDREN would spare;
    // RDW_UPDATENOW paints them at once.
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // One paint from creation and one from RedrawWindow. No messages are pumped in between, so the
    // count proves that painting was immediate.
    EXPECT_EQ(page->m_paints, 2);
    EXPECT_EQ(block->m_paints, 2);
}

TEST_F(WindowPaintingTest, EraseIsAskedInsideBeginPaintOnlyWhenRequested) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 100, 100), WS_CHILD);
    harness.PumpUntilIdle();
    EXPECT_EQ(page->m_erases, 1);  // showing invalidates with erase
    page->Invalidate(FALSE);
    page->UpdateWindow();
    // Unchanged: a repaint without the erase flag sends no WM_ERASEBKGND.
    EXPECT_EQ(page->m_erases, 1);
    page->m_eraseResult = FALSE;
    page->Invalidate(TRUE);
    page->UpdateWindow();
    EXPECT_EQ(page->m_erases, 2);
    EXPECT_TRUE(page->m_fErase);
}

TEST_F(WindowPaintingTest, MovingAWindowRepaintsWhatItLeftAndWhereItWent) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
    FillWnd* block = Make(kBlue, page, CRect(10, 10, 60, 60), WS_CHILD | WS_CLIPSIBLINGS);
    harness.PumpUntilIdle();
    // Moves without resizing. The spot at 20,20 was under the block and must turn red again, while
    // 120,120 lies in its new place.
    block->MoveWindow(100, 100, 50, 50, TRUE);
    harness.PumpUntilIdle();
    EXPECT_EQ(At(page, 20, 20), kRed);
    EXPECT_EQ(At(page, 120, 120), kBlue);
    EXPECT_EQ(block->m_paints, 2);

    // Without repainting nothing is invalidated.
    block->MoveWindow(200, 200, 50, 50, FALSE);
    // With FALSE the old pixels stay on the screen and nobody is asked to repaint them; that is
    // left to the caller.
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
    EXPECT_TRUE(harness.UpdateRegion(block->m_hWnd).IsEmpty());
}

// A window that showed nothing before it moves hands nothing back: a
// covered, an empty and a hidden one leave the page and the sibling above
// as they were; a shown one has to paint whole where it went.
TEST_F(WindowPaintingTest, WindowsThatShowedNothingUncoverNothingWhenMoved) {
    struct Case {
        const char* name;
        CRect from;
        bool visible;
        // Whether the whole window must be invalid after the move. A hidden window has nothing to
        // paint at its new place either.
        bool paintsWhole;
    };
    const Case cases[] = {{"covered by the sibling above", CRect(10, 10, 60, 60), true, true},
                          {"empty", CRect(20, 20, 20, 20), true, true},
                          {"hidden", CRect(200, 10, 250, 60), false, false}};
    for (const Case& test : cases) {
        FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
        FillWnd* moving = Make(kBlue, page, test.from, WS_CHILD | WS_CLIPSIBLINGS);
        // Created after the moving window, so it lies above it. It hides the first case
        // completely; the third case starts to the right of it.
        FillWnd* cover = Make(kGreen, page, CRect(0, 0, 100, 100), WS_CHILD | WS_CLIPSIBLINGS);
        harness.PumpUntilIdle();
        // Make always adds WS_VISIBLE, so the hidden case has to be hidden afterwards. The next
        // pump repaints what that exposed, leaving the page valid before the move.
        if (!test.visible) moving->ShowWindow(SW_HIDE);
        harness.PumpUntilIdle();

        moving->MoveWindow(150, 150, 50, 50, TRUE);
        EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty()) << test.name;
        EXPECT_TRUE(harness.UpdateRegion(cover->m_hWnd).IsEmpty()) << test.name;
        const Region whole(CRect(0, 0, 50, 50));
        EXPECT_TRUE(harness.UpdateRegion(moving->m_hWnd).Equals(test.paintsWhole ? whole : Region()))
            << test.name;
        harness.PumpUntilIdle();
        EXPECT_EQ(At(page, 120, 120), kRed) << test.name;
        // The new place covers 150,150 to 200,200, so 160,160 shows the moved window, or the page
        // if it is hidden.
        EXPECT_EQ(At(page, 160, 160), test.visible ? kBlue : kRed) << test.name;
        page->DestroyWindow();
    }
}

// Growing in place: a class with CS_HREDRAW | CS_VREDRAW repaints the whole
// window, one without them only the area it gained; shrinking hands the
// vacated area to the parent.
TEST_F(WindowPaintingTest, ResizingRepaintsByTheClassRedrawStyles) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
    FillWnd* redraws = Make(kBlue, page, CRect(10, 10, 60, 60), WS_CHILD | WS_CLIPSIBLINGS);
    FillWnd plain(kGreen);
    // Needs a class without the redraw styles, so it cannot come from Make, which uses the
    // fixture's class.
    ASSERT_TRUE(plain.Create(AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE,
                             CRect(100, 10, 150, 60), page, 0));
    harness.PumpUntilIdle();

    // Only the width grows, from 50 to 80, yet all 80x50 pixels become invalid because of
    // CS_HREDRAW.
    redraws->MoveWindow(10, 10, 80, 50, TRUE);
    EXPECT_EQ(CRect(harness.UpdateRect(redraws->m_hWnd)), CRect(0, 0, 80, 50));
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty()) << "the page lost area, gained none";
    plain.MoveWindow(100, 10, 70, 40, TRUE);  // wider and lower
    // From 50x50 to 70x40 the window gains the strip from x 50 to 70 and keeps its other pixels.
    EXPECT_EQ(CRect(harness.UpdateRect(plain.m_hWnd)), CRect(50, 0, 70, 40));
    // The lost strip is y 40 to 50 in the window, which starts at 100,10 in the page. That makes
    // 100,50 to 150,60 there.
    EXPECT_EQ(CRect(harness.UpdateRect(page->m_hWnd)), CRect(100, 50, 150, 60));
    EXPECT_TRUE(harness.ErasePending(page->m_hWnd));
    harness.PumpUntilIdle();
    EXPECT_EQ(At(page, 120, 55), kRed);
    EXPECT_EQ(At(&plain, 60, 10), kGreen);
    EXPECT_EQ(At(redraws, 70, 10), kBlue);
}

// Windows put back at their own place and size, overlapping siblings with
// and without WS_CLIPSIBLINGS and under a pop-up, repaint nothing: a
// lower sibling that does not clip would otherwise paint over the one
// above it.
TEST_F(WindowPaintingTest, WindowsPutWhereTheyAreRepaintNothing) {
    struct Case {
        const char* name;
        DWORD lowerStyle;
        DWORD upperStyle;
    };
    const Case cases[] = {{"both clip", WS_CLIPSIBLINGS, WS_CLIPSIBLINGS},
                          {"the lower does not clip", 0, WS_CLIPSIBLINGS},
                          {"neither clips", 0, 0}};
    for (const Case& test : cases) {
        FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
        FillWnd* lower = Make(kGreen, page, CRect(10, 10, 110, 110), WS_CHILD | test.lowerStyle);
        FillWnd* upper = Make(kBlue, page, CRect(60, 60, 160, 160), WS_CHILD | test.upperStyle);
        FillWnd menu(kHost);
        ASSERT_TRUE(menu.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "menu",
                                  WS_POPUP, CRect(0, 0, 0, 0), page, 0));
        // Covers 80,80 to 140,140 of the page and so lies over parts of both siblings.
        menu.SetWindowPos(&CWnd::wndTopMost, 180, 180, 60, 60, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        harness.PumpUntilIdle();
        // Checks the starting picture: 60,60 in lower is 70,70 in the page, where upper lies on
        // top. A wrong picture here would make the later comparison worthless.
        ASSERT_EQ(At(lower, 60, 60), kBlue) << test.name;
        const TestHarness::Pixels screen = harness.CaptureScreen();
        // Forgets the messages of creation, so the counts below cover only what the moves cause.
        harness.Spy().Clear();

        const std::vector<CWnd*> all{page, lower, upper, &menu};
        for (CWnd* wnd : all) {
            CRect rc;
            wnd->GetWindowRect(&rc);
            // GetWindowRect gives screen coordinates, but a child is moved in its parent's client
            // coordinates. Without the conversion the children would really move; the pop-up keeps
            // screen coordinates.
            if (wnd->GetStyle() & WS_CHILD) wnd->GetParent()->ScreenToClient(&rc);
            wnd->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
            // SWP_NOSIZE makes the two zeros ignored, so the size is kept.
            wnd->SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
            // Checks all four windows after each move, because moving one could invalidate
            // another.
            for (CWnd* any : all) EXPECT_TRUE(harness.UpdateRegion(any->m_hWnd).IsEmpty()) << test.name;
        }
        harness.PumpUntilIdle();
        for (CWnd* wnd : all) {
            EXPECT_EQ(harness.Spy().CountReceived(wnd->m_hWnd, WM_PAINT), 0u) << test.name;
            EXPECT_EQ(harness.Spy().CountReceived(wnd->m_hWnd, WM_WINDOWPOSCHANGED), 0u) << test.name;
        }
        EXPECT_EQ(screen.data, harness.CaptureScreen().data) << test.name;
        // Both go before the next case, so its windows do not overlap leftovers of this one.
        menu.DestroyWindow();
        page->DestroyWindow();
    }
}

TEST_F(WindowPaintingTest, ClientContextsFollowTheWindowsVisibleRegion) {
    FillWnd* page = Make(kRed, host, CRect(0, 0, 400, 300), WS_CHILD | WS_CLIPCHILDREN);
    FillWnd* block = Make(kBlue, page, CRect(10, 10, 60, 60), WS_CHILD);
    harness.PumpUntilIdle();
    {
        CClientDC dc(page);
        CRect box;
        dc.GetClipBox(&box);
        // The box is the rectangle around the clip region, so it spans the whole client area
        // although the block is cut out of it.
        EXPECT_EQ(box, CRect(0, 0, 400, 300));
        dc.FillSolidRect(0, 0, 400, 300, kGreen);
        block->ShowWindow(SW_HIDE);  // the open context now may draw there
        // The same open context fills again and now reaches the spot the block left. The page has
        // not repainted in between, so green at 20,20 can only come from this fill.
        dc.FillSolidRect(0, 0, 400, 300, kGreen);
    }
    EXPECT_EQ(At(page, 20, 20), kGreen);
    CWnd* wnd = page;
    CDC* dc = wnd->GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc->m_hDC), page->m_hWnd);
    // Each GetDC needs its ReleaseDC; the result 1 says that the context was released.
    EXPECT_EQ(wnd->ReleaseDC(dc), 1);
}

TEST_F(WindowPaintingTest, HidingATopLevelWindowShowsTheDesktopAgain) {
    harness.SetDesktopColor(RGB(10, 20, 30));
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.ScreenColor(300, 300), kHost);
    host->ShowWindow(SW_HIDE);
    // No messages are pumped after hiding, so the desktop has to be drawn right away. The point
    // 300,300 lies inside the host.
    EXPECT_EQ(harness.ScreenColor(300, 300), RGB(10, 20, 30));
    EXPECT_EQ(harness.ScreenPixel(300, 300) >> 24, 0u);
}

TEST_F(WindowPaintingTest, ScreenAndWindowsSaveAsPng) {
    harness.PumpUntilIdle();
    TempDirectory folder;
    std::string path = folder.File("screen.png");
    ASSERT_TRUE(harness.SaveWindowPng(host->m_hWnd, path.c_str()));
    std::ifstream file(path, std::ios::binary);
    // Zeroed first, so a missing or short file fails the comparison instead of comparing leftover
    // bytes.
    char signature[8] = {};
    file.read(signature, 8);
    // The first byte of a PNG file is not a letter; the three after it spell the name.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // Lies wholly off the screen, leaving no pixels to save, so the call must report failure.
    CRect outside(-10, -10, -1, -1);
    EXPECT_FALSE(harness.SaveScreenPng(path.c_str(), &outside));
}

TEST_F(WindowPaintingTest, ScreenSizeIsSettable) {
    harness.SetScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // Changing the screen size invalidates the host, erase included, so it repaints on the new
    // screen.
    EXPECT_TRUE(harness.ErasePending(host->m_hWnd));
    harness.PumpUntilIdle();
    // The last pixel of the host, whose exclusive right and bottom edges are 600 and 500.
    EXPECT_EQ(harness.ScreenColor(599, 499), kHost);
    // The capture holds one element per pixel, 480000 for this size.
    EXPECT_EQ(harness.CaptureScreen().data.size(), 800u * 600u);
}

}  // namespace
