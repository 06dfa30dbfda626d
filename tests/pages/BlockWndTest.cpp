// The page-item part of blocks: reading, parameters, placing the window and
// the data hooks as the block is shown and hidden.
#include "tests/pages/PageWindowFixture.h"

namespace {

// Puts a shown page of 300 by 200 under the blocks. The tests hold their blocks as locals, so
// these are destroyed before the page they point to.
class BlockWndTest : public PageWindowTest {
protected:
    void SetUp() override {
        page.SetPageFactory(factory.get());
        ASSERT_TRUE(page.CreatePage("blocks", host, nullptr, ""));
        page.ShowWindow(SW_SHOW);
        page.SetRect(CRect(0, 0, 300, 200));
    }
    std::unique_ptr<TestBlock> Block(const std::string& xml) {
        auto block = std::make_unique<TestBlock>(&page, nullptr, &log);
        // Only reads the properties; a window is made later, when the block is shown.
        block->ReadProperty(m_xml.Parse(xml));
        return block;
    }

    XmlFixture m_xml;
    TestPage page;
};

TEST_F(BlockWndTest, RunTimeClassAndKind) {
    auto block = Block("<block name=\"B\"/>");
    EXPECT_TRUE(block->IsKindOf(RUNTIME_CLASS(CBlockWnd)));
    EXPECT_STREQ("CBlockWnd", block->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(PAGEITEM_BLOCK, block->GetType());
}

TEST_F(BlockWndTest, WindowSitsInsideMarginsAndBorder) {
    auto block = Block("<block name=\"B\" margins=\"2,2,2,2\" border=\"1,0,1,0\"/>");
    block->SetRect(CRect(0, 0, 100, 50));
    // SetRect before the first showing only stores the rectangle.
    EXPECT_FALSE(::IsWindow(block->m_hWnd));
    block->SetVisible(TRUE);
    ASSERT_TRUE(::IsWindow(block->m_hWnd));
    // Each side moves in by its margin of 2 and by 1 where its border flag is set. Left is
    // 0+2+1=3, top 0+2=2, right 100-2-1=97 and bottom 50-2=48.
    EXPECT_EQ(CRect(3, 2, 97, 48), WindowRectIn(block.get(), &page));
    EXPECT_EQ(&page, block->GetParent());
}

TEST_F(BlockWndTest, MarginsAndBorderKeepWhatTheTextDoesNotGive) {
    auto block = Block("<block margins=\"5\" border=\"\"/>");
    // A single number sets only the left margin; the other sides keep their zeros, and an empty
    // border text sets no flag.
    EXPECT_EQ(CRect(5, 0, 0, 0), block->GetMargins());
    EXPECT_EQ(CRect(), block->BorderFlags());
}

TEST_F(BlockWndTest, DataHooksRunOncePerShowing) {
    auto block = Block("<block name=\"B\"/>");
    block->SetVisible(TRUE);
    block->SetVisible(TRUE);
    // The second SetVisible(TRUE) adds nothing. Old data is dropped before new data is requested,
    // and hiding drops it once more without a request.
    EXPECT_EQ((std::vector<std::string>{"B:_DeleteSocketData", "B:_RequestData",
                                        "B:_RequestDataEx(1,0)"}),
              log.With("B:_"));
    log.Clear();
    block->SetVisible(FALSE);
    block->SetVisible(FALSE);
    EXPECT_EQ((std::vector<std::string>{"B:_DeleteSocketData"}), log.With("B:_"));
    EXPECT_FALSE(harness.IsVisible(block->m_hWnd));
}

TEST_F(BlockWndTest, HiddenBlockGetsNoWindow) {
    auto block = Block("<block name=\"B\" visible=\"false\"/>");
    block->SetVisible(block->IsVisible());
    block->SetRect(CRect(1, 1, 50, 50));
    EXPECT_FALSE(::IsWindow(block->m_hWnd));
    // The rectangle is kept although there is no window to place, so it is there for a later
    // showing.
    EXPECT_EQ(CRect(1, 1, 50, 50), block->GetRect());
    block->HideAnyway(TRUE, FALSE);
    // Activating the block has no visible effect while it is forced to stay hidden, but lifting
    // the force then creates and shows the window at once.
    block->SetActiveStatus(TRUE);
    EXPECT_FALSE(::IsWindow(block->m_hWnd));
    block->HideAnyway(FALSE, FALSE);
    EXPECT_TRUE(::IsWindow(block->m_hWnd));
    EXPECT_TRUE(harness.IsVisible(block->m_hWnd));
}

TEST_F(BlockWndTest, WindowThatCannotBeMadeIsTriedAgainAtTheNextShowing) {
    auto block = Block("<block name=\"B\"/>");
    block->SetRect(CRect(0, 0, 80, 40));
    // Only the next creation fails, so the second attempt can succeed.
    harness.FailWindowCreations(1);
    block->SetVisible(TRUE);
    EXPECT_FALSE(::IsWindow(block->m_hWnd));
    // Without a window no data is requested.
    EXPECT_TRUE(log.With("B:_").empty());
    // The block has already been told to be visible, yet the call is not skipped: what counts is
    // that the window is still missing. The stored rectangle and the data hooks then follow as in
    // a first showing.
    block->SetVisible(TRUE);
    ASSERT_TRUE(::IsWindow(block->m_hWnd));
    EXPECT_EQ(CRect(0, 0, 80, 40), WindowRectIn(block.get(), &page));
    EXPECT_EQ((std::vector<std::string>{"B:_DeleteSocketData", "B:_RequestData",
                                        "B:_RequestDataEx(1,0)"}),
              log.With("B:_"));
}

TEST_F(BlockWndTest, StateIsRestoredAtCreationBeforeTheWindowIsPlaced) {
    auto block = Block(
        "<block name=\"B\"><parameters><serialize>TRUE</serialize></parameters></block>");
    block->SetRect(CRect(0, 0, 80, 40));
    block->SetVisible(TRUE);
    // The whole log is compared, so this pins the full order: state is restored first, then the
    // skin is applied, and data is requested last.
    EXPECT_EQ((std::vector<std::string>{"B:SetVisible(TRUE)", "B:Serialize(FALSE)", "B:OnSkinChanged",
                                        "B:_DeleteSocketData", "B:_RequestData",
                                        "B:_RequestDataEx(1,0)"}),
              log.Entries());
}

TEST_F(BlockWndTest, ParametersAndTheKeysTheBlockUses) {
    auto block = Block(
        "<block name=\"B\" default_focus=\"TRUE\"><parameters><a>1</a><a>2</a><goodsid>x7</goodsid>"
        "<none/></parameters></block>");
    EXPECT_TRUE(block->IsDefaultFocus());
    // Reading alone keeps the first of two equal tags and skips empty ones.
    EXPECT_STREQ("1", block->_GetParameter("a"));
    EXPECT_EQ(0u, block->Params().count("none"));
    // "x7" is no number and gives 0, as "abc" does further down.
    EXPECT_EQ(0u, block->GoodsID());

    block->SetParamers(ParamMap{});
    // Without the parameter, or with an empty one, the default colour name stays in use.
    EXPECT_STREQ("color_block_bgcolor", block->BackgroundColorName());
    block->SetParamers(ParamMap{{"background_color", ""}, {"goodsid", "42"}});
    EXPECT_STREQ("color_block_bgcolor", block->BackgroundColorName());
    EXPECT_EQ(42u, block->GoodsID());
    block->SetParamers(ParamMap{{"background_color", "color_quote_bg"}, {"goodsid", "abc"}});
    EXPECT_STREQ("color_quote_bg", block->BackgroundColorName());
    EXPECT_EQ(0u, block->GoodsID());
    // SetParamers adds to the map and does not replace it: "a" is still there after three calls
    // that did not contain it.
    EXPECT_STREQ("1", block->_GetParameter("a"));

    // Only "true", in whatever case, turns the flag on; "yes" does not.
    EXPECT_FALSE(Block("<block default_focus=\"yes\"/>")->IsDefaultFocus());
}

TEST_F(BlockWndTest, LoginsRequestDataOnlyForAShownBlock) {
    auto block = Block("<block name=\"B\"/>");
    block->OnAfterLogin(TRUE);
    // The block has not been shown yet, so even a successful login requests nothing. It gets its
    // data when it is shown.
    EXPECT_TRUE(log.With("B:_RequestData").empty());
    block->SetVisible(TRUE);
    log.Clear();
    block->OnAfterLogin(FALSE);
    // A failed login makes no request either, although the block is now visible.
    EXPECT_TRUE(log.With("B:_Request").empty());
    block->OnAfterLogin(TRUE);
    block->OnAfterLoginEx(3, 4);
    // The two login calls are separate: the first leads only to _RequestData, the second only to
    // _RequestDataEx with its own arguments.
    EXPECT_EQ((std::vector<std::string>{"B:_RequestData", "B:_RequestDataEx(3,4)"}),
              log.With("B:_Request"));
}

TEST_F(BlockWndTest, ClickMakesTheBlockActiveAndFocused) {
    auto block = Block("<block name=\"B\"/>");
    block->SetRect(CRect(10, 10, 110, 60));
    block->SetVisible(TRUE);
    // A point inside the block, in its own client coordinates; the queue must be worked off before
    // the focus and the active block are looked at.
    harness.Click(At(block.get(), 5, 5));
    harness.PumpUntilIdle();
    EXPECT_EQ(block.get(), page.GetActiveBlock());
    EXPECT_EQ(block->m_hWnd, harness.Focus());
}

}  // namespace
