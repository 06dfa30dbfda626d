// Pages paint their background gradient, the borders of their splitter lines
// and blocks, lay their trees out inside their margins, keep the animation
// buffer as large as the window, and take up skin changes.
#include "pages/Border.h"
#include "platform/pixelkit/RasterBitmap.h"
#include "platform/graphics/GdiTesting.h"
#include "skins/DibMgr.h"
#include "tests/pages/SkinnedPageFixture.h"

namespace {

// Expected gradient colours are read from the same row of the page and not computed. That works
// because the gradient changes only from top to bottom, and because the items of the "painted"
// page start at x = 10, clear of column 2.
class PagePaintTest : public SkinnedPageTest {
protected:
    // The window of a block in page coordinates.
    CRect WindowOf(ProbePage* page, const char* name) { return PlaceOf(BlockOf(page, name)); }
    // The gradient's colour of a row, taken from the left margin.
    COLORREF Gradient(ProbePage* page, int y) { return PageColor(page, 2, y); }
};

TEST_F(PagePaintTest, GradientFillsTheWholeWindowInOneCopy) {
    ProbePage* page = ShowPage("noitemset");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(skin::kPageTop, PageColor(page, 0, 0));
    EXPECT_EQ(skin::kPageTop, PageColor(page, 399, 0));
    EXPECT_EQ(skin::kPageBottom, PageColor(page, 0, 399));
    EXPECT_EQ(skin::kPageBottom, PageColor(page, 399, 399));

    // The recorder starts after the first paint, so it holds just the calls of the repaint asked
    // for below. The object count is taken at the same point, when whatever the page keeps between
    // paints already exists.
    GdiCallRecorder calls;
    int objects = GdiLiveObjectCount();
    page->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(objects, GdiLiveObjectCount());
    ASSERT_EQ(1u, calls.gradients.size());
    const std::vector<TRIVERTEX>& v = calls.gradients[0].vertices;
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(0, v[0].x);
    EXPECT_EQ(0, v[0].y);
    // A TRIVERTEX channel has 16 bits with the 8-bit colour in the high byte, so 0xF000 stands for
    // a red of 0xF0.
    EXPECT_EQ(0xF000, v[0].Red);
    EXPECT_EQ(0xA000, v[0].Blue);
    // The second corner is exclusive: it lies at 400, while the last pixel filled is 399.
    EXPECT_EQ(400, v[1].x);
    EXPECT_EQ(400, v[1].y);
    EXPECT_EQ(0x2800, v[1].Red);
    EXPECT_EQ(0x0A00, v[1].Blue);
    // The window is touched by one plain copy of its full size, so no half-painted state, such as
    // a gradient without borders, shows in between.
    ASSERT_EQ(1u, calls.blits.size());
    EXPECT_EQ(GdiBlitKind::BitBlt, calls.blits[0].kind);
    EXPECT_EQ(CRect(0, 0, 400, 400), CRect(calls.blits[0].dstRect));
    EXPECT_EQ(static_cast<DWORD>(SRCCOPY), calls.blits[0].rop);
}

TEST_F(PagePaintTest, OneLeftLineIsALightColumnJustLeftOfTheWindow) {
    ProbePage* page = ShowPage("painted");
    ASSERT_NE(nullptr, page);
    CRect window = WindowOf(page, "Top");
    CRect item = BlockOf(page, "Top")->GetRect();
    // The border count of 1 on the left takes one pixel from the item's rectangle; the count of 0
    // at the top takes none.
    ASSERT_EQ(item.left + 1, window.left);
    ASSERT_EQ(item.top, window.top);
    const int x = window.left - 1;
    // The column starts one row above the window, in the corner of the frame, and ends with the
    // window's last row. So window.top - 1 is light, while window.top - 2 and window.bottom are
    // not.
    for (int y : {window.top - 1, window.top, (window.top + window.bottom) / 2, window.bottom - 1})
        EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, x, y)) << y;
    EXPECT_EQ(Gradient(page, window.top - 2), PageColor(page, x, window.top - 2));
    EXPECT_NE(skin::kBlockBorderLight, PageColor(page, x, window.bottom));
    const int middle = (window.top + window.bottom) / 2;
    EXPECT_EQ(Gradient(page, middle), PageColor(page, x - 1, middle));
    // No line above the window: the top count is 0.
    EXPECT_EQ(Gradient(page, window.top - 1), PageColor(page, window.left + 20, window.top - 1));
}

TEST_F(PagePaintTest, SplitterLineBordersLieOnItsOwnEdges) {
    ProbePage* page = ShowPage("painted");
    CRect line = page->GetSplitterLineByName("Bar")->GetRect();
    // From the top, the six rows are dark, light, gradient, gradient, light, dark. A block has its
    // frames outside its window; a splitter line has them inside its own rectangle, with dark
    // still the outer colour.
    ASSERT_EQ(6, line.Height());
    const int x = line.CenterPoint().x;
    const int t = line.top;
    EXPECT_EQ(skin::kBlockBorderDark, PageColor(page, x, t));
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, x, t + 1));
    EXPECT_EQ(Gradient(page, t + 2), PageColor(page, x, t + 2));
    EXPECT_EQ(Gradient(page, t + 3), PageColor(page, x, t + 3));
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, x, t + 4));
    EXPECT_EQ(skin::kBlockBorderDark, PageColor(page, x, t + 5));
    // The sides too lie inside the line: its first column is dark.
    EXPECT_EQ(skin::kBlockBorderDark, PageColor(page, line.left, t + 3));
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, line.left + 1, t + 3));
}

TEST_F(PagePaintTest, CountsOfThreeDrawBothFramesInTheBandAroundTheWindow) {
    ProbePage* page = ShowPage("painted");
    CRect w = WindowOf(page, "Bottom");
    CRect item = BlockOf(page, "Bottom")->GetRect();
    // A count of 3 insets the window by 5 pixels on each side, but the two frames use just the
    // nearest two: light at distance 1, dark at distance 2. From distance 3 on the gradient shows
    // through.
    ASSERT_EQ(CRect(item.left + 5, item.top + 5, item.right - 5, item.bottom - 5), w);
    const int mx = (w.left + w.right) / 2, my = (w.top + w.bottom) / 2;
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, w.left - 1, my));
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, w.right, my));
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, mx, w.top - 1));
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, mx, w.bottom));
    // The right and bottom of a CRect are exclusive, so (w.right, w.bottom) is already the first
    // pixel outside the window and belongs to the corner of the light frame.
    EXPECT_EQ(skin::kBlockBorderLight, PageColor(page, w.right, w.bottom));
    EXPECT_EQ(skin::kBlockBorderDark, PageColor(page, w.left - 2, w.top - 2));
    EXPECT_EQ(skin::kBlockBorderDark, PageColor(page, w.right + 1, w.bottom + 1));
    EXPECT_EQ(skin::kBlockBorderDark, PageColor(page, mx, w.bottom + 1));
    EXPECT_EQ(Gradient(page, my), PageColor(page, w.left - 3, my));
    EXPECT_EQ(Gradient(page, w.bottom + 2), PageColor(page, mx, w.bottom + 2));
}

TEST_F(PagePaintTest, BlockWindowsKeepTheirOwnPaintWhenThePageRepaints) {
    ProbePage* page = ShowPage("painted");
    ProbeBlock* top = BlockOf(page, "Top");
    EXPECT_EQ(skin::kBlockBackground, harness.WindowColor(top->m_hWnd, 5, 5));
    // The counter catches a block that is made to draw again, and the colour check below catches a
    // page that paints over its child. Both must hold when the page repaints alone.
    int draws = top->draws;
    page->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(draws, top->draws);
    EXPECT_EQ(skin::kBlockBackground, harness.WindowColor(top->m_hWnd, 5, 5));
}

// A repaint of a band across a block's border, the splitter line and the
// gradient leaves there what the whole paint left, and nothing elsewhere.
TEST_F(PagePaintTest, ARepaintOfAPartPaintsThereWhatTheWholePaintPainted) {
    ProbePage* page = ShowPage("painted");
    ASSERT_NE(nullptr, page);
    const TestHarness::Pixels whole = harness.CaptureWindow(page->m_hWnd);
    HDC hdc = ::GetDC(page->m_hWnd);
    // Painting through GetDC leaves the update region alone, so this colour stays until a real
    // paint replaces it. That marks the pixels the partial repaint touched.
    CDC::FromHandle(hdc)->FillSolidRect(0, 0, 400, 400, RGB(7, 7, 7));
    ::ReleaseDC(page->m_hWnd, hdc);
    const TestHarness::Pixels scribbled = harness.CaptureWindow(page->m_hWnd);
    const CRect part(3, 170, 390, 230);
    page->InvalidateRect(&part, FALSE);
    harness.PumpUntilIdle();
    const TestHarness::Pixels after = harness.CaptureWindow(page->m_hWnd);
    ASSERT_EQ(whole.width, after.width);
    ASSERT_EQ(whole.height, after.height);
    int differences = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            // PtInRect leaves out the right and bottom edges, just as the invalidated rectangle
            // does: x = 389 must be repainted, x = 390 must still hold the scribble.
            const bool inside = part.PtInRect(CPoint(x, y));
            // Adds 1 for each wrong pixel, so a mistake shows as one count instead of thousands of
            // separate failures.
            differences += after.At(x, y) != (inside ? whole.At(x, y) : scribbled.At(x, y));
        }
    EXPECT_EQ(0, differences);
}

// Blocks that cover the page whole leave it nothing to paint: it draws no
// gradient, copies nothing and makes no bitmap, and its update is done.
TEST_F(PagePaintTest, APageItsBlocksCoverWholePaintsNothing) {
    ProbePage* page = ShowPage("painted");
    ASSERT_NE(nullptr, page);
    const int objects = GdiLiveObjectCount();
    ProbeBlock* top = BlockOf(page, "Top");
    ProbeBlock* bottom = BlockOf(page, "Bottom");
    // The two blocks now tile the 400 by 400 page without a gap. The pump that follows uses up the
    // paints caused by the moves before recording starts.
    top->MoveWindow(0, 0, 400, 200);
    bottom->MoveWindow(0, 200, 400, 200);
    harness.PumpUntilIdle();
    GdiCallRecorder calls;
    page->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_TRUE(calls.gradients.empty());
    EXPECT_TRUE(calls.blits.empty());
    // The page has to validate its window even when it draws nothing, because Windows keeps
    // sending WM_PAINT while an update region is left.
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
    EXPECT_EQ(skin::kBlockBackground, harness.WindowColor(top->m_hWnd, 5, 5));
    EXPECT_EQ(objects, GdiLiveObjectCount());
}

TEST_F(PagePaintTest, BordersLeaveNoDrawingObjectsBehind) {
    ProbePage* page = ShowPage("painted");
    // Counted after the page has been painted once, so the memory bitmap it keeps is included
    // already and a pen or brush left behind by the repaint would raise the number.
    int objects = GdiLiveObjectCount();
    page->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(objects, GdiLiveObjectCount());
}

TEST_F(PagePaintTest, HiddenBlocksGetNoBorder) {
    ProbePage* page = ShowPage("painted");
    // Taken before the block is hidden, while its window still has the place whose border is
    // looked for below.
    CRect window = WindowOf(page, "Top");
    BlockOf(page, "Top")->HideAnyway(TRUE, FALSE);
    // The border lay on the page itself, outside the block's window, so the whole page is
    // repainted before the check.
    page->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    const int y = (window.top + window.bottom) / 2;
    EXPECT_EQ(Gradient(page, y), PageColor(page, window.left - 1, y));
}

// The page fills its gradient only where it is shown; what a block covered
// gets the gradient when the block goes.
TEST_F(PagePaintTest, GroundABlockLeavesShowsTheGradient) {
    ProbePage* page = ShowPage("painted");
    CRect window = WindowOf(page, "Top");
    // This repaint runs while the block still covers its ground. The gradient checked below must
    // therefore come from the paint that the hiding itself brings about, since no further
    // InvalidateRect is made.
    page->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    BlockOf(page, "Top")->HideAnyway(TRUE, FALSE);
    harness.PumpUntilIdle();
    for (int y : {window.top, (window.top + window.bottom) / 2, window.bottom - 1})
        for (int x : {window.left, (window.left + window.right) / 2, window.right - 1})
            EXPECT_EQ(Gradient(page, y), PageColor(page, x, y)) << x << "," << y;
}

TEST_F(PagePaintTest, SkinChangeReachesBlocksThenLinesAndRepaintsWithErase) {
    ProbePage* page = ShowPage("painted");
    // Nothing may be pending here, or the update rectangle and erase flag checked below could stem
    // from an earlier change.
    ASSERT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
    log.Clear();
    page->OnChangeSkin();
    EXPECT_EQ((std::vector<std::string>{"painted:OnChangeSkin", "Top:OnSkinChanged",
                                        "Bottom:OnSkinChanged", "Bar:OnSkinChanged"}),
              log.Entries());
    EXPECT_TRUE(harness.ErasePending(page->m_hWnd));
    EXPECT_EQ(CRect(0, 0, 400, 400), CRect(harness.UpdateRect(page->m_hWnd)));
    harness.PumpUntilIdle();

    // ReSize repaints the whole page without erasing; nothing is erased anyway.
    page->ReSize();
    EXPECT_FALSE(harness.ErasePending(page->m_hWnd));
    EXPECT_EQ(CRect(0, 0, 400, 400), CRect(harness.UpdateRect(page->m_hWnd)));
    // A nonzero answer tells Windows that the background is dealt with; the page's own paint
    // covers it.
    EXPECT_EQ(TRUE, page->SendMessage(WM_ERASEBKGND, 0, 0));
}

TEST_F(PagePaintTest, EmptyBorderNameFallsBackToTheSkinsBorderLineColours) {
    ProbePage* page = ShowPage("painted");
    page->SetParams(ParamMap{{"border_color_light", ""}, {"border_color_dark", "color_custom_dark"}});
    // SetParams alone changes no colour: the names are looked up when OnChangeSkin runs, so the
    // border still has the old light colour here.
    EXPECT_EQ(skin::kBlockBorderLight, page->Border().GetLightColor());
    page->OnChangeSkin();
    EXPECT_EQ(skin::kLineLight, page->Border().GetLightColor());
    EXPECT_EQ(skin::kCustomDark, page->Border().GetDarkColor());
    harness.PumpUntilIdle();
    CRect window = WindowOf(page, "Top");
    EXPECT_EQ(skin::kLineLight, PageColor(page, window.left - 1, window.top + 3));

    page->SetParams(ParamMap{{"border_color_dark", ""}});
    page->OnChangeSkin();
    EXPECT_EQ(skin::kLineDark, page->Border().GetDarkColor());
    // A name that the skin does not know.
    page->SetParams(ParamMap{{"border_color_dark", "color_unknown"}});
    page->OnChangeSkin();
    // An unknown name does not fall back to the border line colour as an empty one does; the
    // marker value itself becomes the dark colour.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, page->Border().GetDarkColor());
}

TEST_F(PagePaintTest, BackgroundColourNamesComeFromNonEmptyParameters) {
    ProbePage* page = ShowPage("noitemset");
    // An empty parameter counts as not given, so the built-in name and its colour remain.
    page->SetParams(ParamMap{{"color_page_bgcolor", ""}});
    page->OnChangeSkin();
    EXPECT_STREQ("color_page_bgcolor", page->TopColor().m_strName);
    EXPECT_EQ(skin::kPageTop, page->TopColor().m_clrColor);

    page->SetParams(ParamMap{{"color_page_bgcolor", "Color_Custom_Top"}});
    page->OnChangeSkin();
    // The name is kept in lower case, although the parameter was given in mixed case. The bottom
    // colour has its own name and does not follow the top one.
    EXPECT_STREQ("color_custom_top", page->TopColor().m_strName);
    EXPECT_STREQ("color_page_bgcolor2", page->BottomColor().m_strName);
    harness.PumpUntilIdle();
    EXPECT_EQ(skin::kCustomTop, PageColor(page, 10, 0));
}

TEST_F(PagePaintTest, WithoutAResourceManagerThePageKeepsItsColours) {
    // This must come before the page is made, because the first colour lookup happens during
    // creation.
    factory->SetResourceManager(nullptr);
    ProbePage* page = ShowPage("painted");
    ASSERT_NE(nullptr, page);
    // The background takes on the marker value, while the border keeps the white and black a new
    // CBorder starts with. Painting goes on with both, and the blocks are still told of the skin
    // change.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, page->TopColor().m_clrColor);
    EXPECT_EQ(COLORREF(0xFFFFFF), page->Border().GetLightColor());
    EXPECT_EQ(COLORREF(0), page->Border().GetDarkColor());
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, PageColor(page, 2, 2));
    CRect window = WindowOf(page, "Top");
    EXPECT_EQ(COLORREF(0xFFFFFF), PageColor(page, window.left - 1, window.top + 3));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, BlockOf(page, "Top")->BackgroundColor());
    EXPECT_FALSE(log.With("Top:OnSkinChanged").empty());
}

TEST_F(PagePaintTest, FailedMemoryBitmapPaintsNothingButValidates) {
    ProbePage* page = ShowPage("noitemset");
    page->SetParams(ParamMap{{"color_page_bgcolor", "color_custom_top"}});
    page->OnChangeSkin();
    // The paint after a change of size needs a memory bitmap of the new size.
    GdiFailNextCreations(GdiFault::Bitmap);
    // The bitmap kept from the 400 by 400 paint no longer fits, so this paint has to make a new
    // one, which the fault prevents. Without the change of size it would reuse the old one and
    // succeed.
    page->SetRect(CRect(0, 0, 300, 300));
    harness.PumpUntilIdle();
    GdiClearFaults();
    // The skin change put a new top colour in place, so the old one in row 0 shows that nothing
    // was copied. The window is validated all the same and asks for no further paint.
    EXPECT_EQ(skin::kPageTop, PageColor(page, 10, 0));
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
}

// The memory bitmap stays from one paint to the next while the size stays:
// a paint that could make no bitmap still paints.
TEST_F(PagePaintTest, MemoryBitmapIsKeptWhileTheSizeStays) {
    ProbePage* page = ShowPage("noitemset");
    page->SetParams(ParamMap{{"color_page_bgcolor", "color_custom_top"}});
    page->OnChangeSkin();
    // Set just before the pending paint runs. The new colour in row 0 afterwards shows that this
    // paint succeeded without making a bitmap.
    GdiFailNextCreations(GdiFault::Bitmap);
    harness.PumpUntilIdle();
    GdiClearFaults();
    EXPECT_EQ(RGB(1, 2, 3), PageColor(page, 10, 0));
}

TEST_F(PagePaintTest, AnimationBufferGrowsToExactlyTheNewSizeOnlyWhenTooSmall) {
    factory->templates["painted"] = Template("painted");
    // GotoPage makes the page without giving it a size, so there is no animation buffer yet.
    auto* page = static_cast<ProbePage*>(factory->GotoPage("painted", ParamMap(), nullptr));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->AnimateBuffer());

    page->SetRect(CRect(0, 0, 800, 600));
    RasterBitmap* buffer = page->AnimateBuffer();
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(800, buffer->width);
    EXPECT_EQ(600, buffer->height);

    page->SetRect(CRect(0, 0, 300, 200));
    // The same pointer means that the larger buffer was reused: 800 by 600 still holds a 300 by
    // 200 window.
    EXPECT_EQ(buffer, page->AnimateBuffer());
    EXPECT_EQ(800, page->AnimateBuffer()->width);

    // A size with a zero side is ignored, even though the height of 5000 is far beyond the
    // buffer's 600.
    page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 5000));
    EXPECT_EQ(800, page->AnimateBuffer()->width);
    EXPECT_EQ(600, page->AnimateBuffer()->height);

    page->SetRect(CRect(0, 0, 900, 500));
    // The width of 900 is too much for 800, so the buffer is made anew at the window's size. Its
    // height drops from 600 to 500 and is not kept at the larger value.
    EXPECT_EQ(900, page->AnimateBuffer()->width);
    EXPECT_EQ(500, page->AnimateBuffer()->height);
    // Now only the height is too large, 700 against 500, and that alone is enough for a new
    // buffer.
    page->SetRect(CRect(0, 0, 900, 700));
    EXPECT_EQ(900, page->AnimateBuffer()->width);
    EXPECT_EQ(700, page->AnimateBuffer()->height);
}

TEST_F(PagePaintTest, FailedAnimationBufferIsMadeAtTheNextSize) {
    factory->templates["painted"] = Template("painted");
    auto* page = static_cast<ProbePage*>(factory->GotoPage("painted", ParamMap(), nullptr));
    GdiFailNextCreations(GdiFault::Bitmap);
    // The failed creation leaves the pointer null, which later counts as too small, so the next
    // SetRect tries again.
    page->SetRect(CRect(0, 0, 300, 200));
    GdiClearFaults();
    EXPECT_EQ(nullptr, page->AnimateBuffer());
    page->SetRect(CRect(0, 0, 300, 210));
    ASSERT_NE(nullptr, page->AnimateBuffer());
    EXPECT_EQ(210, page->AnimateBuffer()->height);
}

TEST_F(PagePaintTest, OnlySetRectMarginsAndReSizeLayThePageOut) {
    ProbePage* page = ShowPage("painted");
    CRect root = page->Root()->GetRect();
    EXPECT_EQ(CRect(10, 10, 390, 390), root);
    // Moving the window gives it a new size but leaves the tree where it was; ReSize then picks up
    // the 500 by 500 client area.
    page->MoveWindow(0, 0, 500, 500, TRUE);
    EXPECT_EQ(root, page->Root()->GetRect());
    page->ReSize();
    EXPECT_EQ(CRect(10, 10, 490, 490), page->Root()->GetRect());
    // Margins wider than the client area give an inverted rectangle.
    page->SetMargins(CRect(300, 0, 300, 0));
    // The right edge is 500 - 300 = 200, left of the left edge at 300. The layout passes this on
    // unchanged and does not clamp it.
    EXPECT_EQ(CRect(300, 0, 200, 500), page->Root()->GetRect());
}

// A border drawn straight into a memory bitmap, away from pages.
class BorderTest : public testing::Test {
protected:
    // Three different colours let a single pixel tell whether the light frame, the dark frame or
    // nothing was drawn there.
    static constexpr COLORREF kBackground = RGB(1, 1, 1);
    static constexpr COLORREF kLight = RGB(250, 250, 250);
    static constexpr COLORREF kDark = RGB(20, 30, 40);

    BorderTest() : bitmap(nullptr, 40, 40) {
        bitmap.FlushRGB(kBackground);
        border.SetBorderColor(kLight, kDark);
    }
    COLORREF At(int x, int y) { return bitmap.GetDC()->GetPixel(x, y); }
    void Draw(int l, int t, int r, int b) {
        // The rectangle covers pixels 10 to 29 across and 10 to 19 down. The light frame therefore
        // belongs at 9 and 30, 9 and 20, and the dark one a pixel further out. The 40 by 40 bitmap
        // leaves room for both.
        CRect rc(10, 10, 30, 20);
        border.Draw(bitmap.GetDC(), rc, l, t, r, b);
    }

    CDibMgr bitmap;
    CBorder border;
};

TEST_F(BorderTest, NewBorderIsWhiteInsideAndBlackOutsideAndCopiesKeepColours) {
    CBorder fresh;
    EXPECT_EQ(COLORREF(0xFFFFFF), fresh.GetLightColor());
    EXPECT_EQ(COLORREF(0), fresh.GetDarkColor());
    CBorder copy(border);
    EXPECT_EQ(kLight, copy.GetLightColor());
    fresh = border;
    EXPECT_EQ(kDark, fresh.GetDarkColor());
}

TEST_F(BorderTest, OnesMakeOneLightFrameAroundTheRectangle) {
    Draw(1, 1, 1, 1);
    for (POINT p : {POINT{9, 9}, POINT{30, 9}, POINT{9, 20}, POINT{30, 20}, POINT{20, 9}, POINT{9, 15}})
        EXPECT_EQ(kLight, At(p.x, p.y)) << p.x << "," << p.y;
    // The second ring outside and the corners inside stay untouched, so a count of 1 gives a frame
    // exactly one pixel wide that never enters the rectangle.
    for (POINT p : {POINT{8, 8}, POINT{31, 21}, POINT{10, 10}, POINT{29, 19}})
        EXPECT_EQ(kBackground, At(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(BorderTest, TwosAndThreesAddTheDarkFrameOutside) {
    // A count of 3 draws the same as 2; there is no third frame, as (7, 7) and (32, 22) show. The
    // flush in the loop keeps the first round's pixels from passing for the second's.
    for (int count : {2, 3}) {
        bitmap.FlushRGB(kBackground);
        Draw(count, count, count, count);
        for (POINT p : {POINT{8, 8}, POINT{31, 8}, POINT{8, 21}, POINT{31, 21}, POINT{20, 21}})
            EXPECT_EQ(kDark, At(p.x, p.y)) << count << ": " << p.x << "," << p.y;
        EXPECT_EQ(kLight, At(9, 9));
        EXPECT_EQ(kLight, At(30, 20));
        EXPECT_EQ(kBackground, At(7, 7));
        EXPECT_EQ(kBackground, At(32, 22));
    }
}

TEST_F(BorderTest, EachSideFollowsItsOwnCount) {
    // The order is left, top, right, bottom. The top gets light at 9 and dark at 8, the bottom
    // just light at 20, and the sides nothing.
    Draw(0, 2, 0, 1);
    EXPECT_EQ(kDark, At(20, 8));
    EXPECT_EQ(kLight, At(20, 9));
    EXPECT_EQ(kLight, At(20, 20));
    EXPECT_EQ(kBackground, At(20, 21));
    EXPECT_EQ(kBackground, At(9, 15));
    EXPECT_EQ(kBackground, At(30, 15));
}

TEST_F(BorderTest, ZerosDrawNothingAndThePenIsPutBack) {
    CDC* dc = bitmap.GetDC();
    // The handle is compared after drawing. Draw has to select the old pen back before its own
    // pens go, because GDI does not delete a pen that is still selected into a device context.
    HGDIOBJ pen = dc->GetCurrentPen()->m_hObject;
    int pens = GdiLiveObjectCount(OBJ_PEN);
    Draw(0, 0, 0, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(kBackground, At(x, y)) << x << "," << y;
    Draw(2, 2, 2, 2);
    EXPECT_EQ(pen, dc->GetCurrentPen()->m_hObject);
    EXPECT_EQ(pens, GdiLiveObjectCount(OBJ_PEN));
}

}  // namespace
