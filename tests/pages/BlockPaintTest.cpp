// Blocks paint their skin's background colour double-buffered, clipped to
// what needs painting, and erase nothing.
#include "platform/graphics/GdiTesting.h"
#include "tests/pages/SkinnedPageFixture.h"

namespace {

class BlockPaintTest : public SkinnedBlockTest {
protected:
    // Reads back a pixel at a client point, so the tests judge what is on the window and not only
    // the stored colour.
    COLORREF ColorIn(CWnd* block, int x, int y) { return harness.WindowColor(block->m_hWnd, x, y); }
};

TEST_F(BlockPaintTest, BackgroundIsTheSkinColourOfItsName) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    EXPECT_EQ(skin::kBlockBackground, block->BackgroundColor());
    EXPECT_EQ(skin::kBlockBackground, ColorIn(block, 0, 0));
    // The last pixel of a block that is 100 wide and 50 high.
    EXPECT_EQ(skin::kBlockBackground, ColorIn(block, 99, 49));

    block->SetParamers(ParamMap{{"background_color", "Color_Quote_BG"}});
    // A new colour name alone changes nothing; the colour is looked up again in OnSkinChanged.
    EXPECT_EQ(skin::kBlockBackground, block->BackgroundColor());
    block->OnSkinChanged();
    // The name is kept in lower case, whatever the case in the parameter.
    EXPECT_STREQ("color_quote_bg", block->BackgroundColorName());
    EXPECT_TRUE(harness.ErasePending(block->m_hWnd) == false);
    // The skin change asks for the whole client area to be painted again, without asking for an
    // erase.
    EXPECT_EQ(CRect(0, 0, 100, 50), CRect(harness.UpdateRect(block->m_hWnd)));
    harness.PumpUntilIdle();
    EXPECT_EQ(skin::kQuoteBackground, ColorIn(block, 50, 25));

    block->SetParamers(ParamMap{{"background_color", "color_unknown"}});
    block->OnSkinChanged();
    // An unknown name does not keep the previous colour but gives the not-found value.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, block->BackgroundColor());
}

TEST_F(BlockPaintTest, BlockWithoutAPageKeepsItsColourAndGetsNoWindow) {
    // The first null is the page. Without one there is no parent for a window and no skin to take
    // a colour from.
    ProbeBlock orphan(nullptr, nullptr, &log);
    orphan.SetVisible(TRUE);
    EXPECT_FALSE(::IsWindow(orphan.m_hWnd));
    orphan.OnSkinChanged();
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, orphan.BackgroundColor());
}

TEST_F(BlockPaintTest, PaintingIsClippedToWhatNeedsPainting) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    block->SetParamers(ParamMap{{"background_color", "color_quote_bg"}});
    block->OnSkinChanged();
    // The skin change has marked the whole block for painting; this clears it so that only the
    // small part below is pending.
    block->ValidateRect(nullptr);
    CRect part(5, 5, 20, 15);
    block->InvalidateRect(&part, FALSE);

    GdiCallRecorder calls;
    harness.PumpUntilIdle();
    EXPECT_EQ(part, block->lastClipBox);
    EXPECT_EQ(skin::kQuoteBackground, ColorIn(block, 5, 5));
    // Right and bottom edges are exclusive: (19,14) is the last pixel painted, and (20,14) still
    // shows the old colour.
    EXPECT_EQ(skin::kQuoteBackground, ColorIn(block, 19, 14));
    EXPECT_EQ(skin::kBlockBackground, ColorIn(block, 20, 14));
    EXPECT_EQ(skin::kBlockBackground, ColorIn(block, 50, 25));
    // One copy of the whole client area reaches the window.
    ASSERT_EQ(1u, calls.blits.size());
    EXPECT_EQ(CRect(0, 0, 100, 50), CRect(calls.blits[0].dstRect));
}

TEST_F(BlockPaintTest, PaintWithAnEmptyClipBoxDrawsTheWholeClientArea) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    int draws = block->draws;
    // Nothing is invalid at this point, so the clip box comes out empty; the block then takes the
    // whole client area instead of drawing nothing.
    block->SendMessage(WM_PAINT);
    EXPECT_EQ(draws + 1, block->draws);
    EXPECT_EQ(CRect(0, 0, 100, 50), block->lastClipBox);
}

// A paint of the whole client area, as of a part, gives Draw that area as
// its clip box, and every pixel of it, and no other, takes the new colour.
TEST_F(BlockPaintTest, WholeAndPartPaintsDrawTheirAreaAndOnlyIt) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    struct Case {
        CRect area;
        const char* colorName;
        COLORREF color;
    };
    const Case cases[] = {{CRect(0, 0, 100, 50), "color_quote_bg", skin::kQuoteBackground},
                          {CRect(30, 10, 100, 50), "color_block_bgcolor", skin::kBlockBackground},
                          {CRect(0, 0, 100, 49), "color_quote_bg", skin::kQuoteBackground}};
    for (const Case& c : cases) {
        block->SetParamers(ParamMap{{"background_color", c.colorName}});
        block->OnSkinChanged();
        block->ValidateRect(nullptr);
        const TestHarness::Pixels before = harness.CaptureWindow(block->m_hWnd);
        block->InvalidateRect(&c.area, FALSE);
        const int draws = block->draws;
        harness.PumpUntilIdle();
        EXPECT_EQ(draws + 1, block->draws);
        EXPECT_EQ(c.area, block->lastClipBox);
        const TestHarness::Pixels after = harness.CaptureWindow(block->m_hWnd);
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                const bool inside = c.area.PtInRect(CPoint(x, y)) != FALSE;
                ASSERT_EQ(inside ? c.color : before.ColorAt(x, y), after.ColorAt(x, y))
                    << c.area.left << "," << c.area.bottom << " at " << x << "," << y;
            }
    }
}

TEST_F(BlockPaintTest, NothingIsErasedAndNothingLeaks) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    // TRUE tells the system that erasing has been dealt with, which avoids a flash before the
    // paint.
    EXPECT_EQ(TRUE, block->SendMessage(WM_ERASEBKGND, 0, 0));
    // Counted after the block exists, so that only objects left over from the paint itself would
    // show.
    int objects = GdiLiveObjectCount();
    block->InvalidateRect(nullptr, TRUE);
    harness.PumpUntilIdle();
    EXPECT_EQ(skin::kBlockBackground, ColorIn(block, 1, 1));
    EXPECT_EQ(objects, GdiLiveObjectCount());
}

TEST_F(BlockPaintTest, WithoutAMemoryBitmapNothingIsPainted) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    // A new size needs a new memory bitmap.
    block->MoveWindow(0, 0, 90, 40, FALSE);
    int draws = block->draws;
    block->InvalidateRect(nullptr, FALSE);
    GdiFailNextCreations(GdiFault::Bitmap);
    harness.PumpUntilIdle();
    GdiClearFaults();
    EXPECT_EQ(draws, block->draws);
    EXPECT_TRUE(harness.UpdateRegion(block->m_hWnd).IsEmpty());
}

TEST_F(BlockPaintTest, UpdateWindowThroughABlockDoesNotPaint) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    int draws = block->draws;
    block->InvalidateRect(nullptr, FALSE);
    block->UpdateWindow();
    EXPECT_EQ(draws, block->draws);
    // The block's UpdateWindow hides that of CWnd and is not virtual, so the type of the pointer
    // decides: through CWnd the pending paint happens at once.
    static_cast<CWnd*>(block)->UpdateWindow();
    EXPECT_EQ(draws + 1, block->draws);
}

}  // namespace
