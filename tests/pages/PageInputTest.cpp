// What a page hands its blocks (keys, wheel turns, messages, logins, goods
// ids, parameters), its look-ups, and the page menu on a right click.
#include "tests/pages/SkinnedPageFixture.h"

namespace {

// Works on one shown page whose blocks log the hooks they receive. The tests call the page, or
// click on it through the harness, and then read from the log which blocks were asked and in what
// order.
class PageInputTest : public SkinnedPageTest {
protected:
    void SetUp() override {
        page = ShowPage("routing", CRect(10, 20, 410, 320));
        ASSERT_NE(nullptr, page);
        // Showing the page logs calls of its own, so the log is emptied to leave each test with
        // its own entries.
        log.Clear();
    }
    ProbeBlock* Block(const char* name) { return BlockOf(page, name); }
    // The names of the blocks that logged the hook, in order.
    std::vector<std::string> Asked(const std::string& hook) {
        std::vector<std::string> names;
        for (const std::string& entry : log.Entries()) {
            // An entry reads name:Hook(arguments). In "First:HandleKeyDown(13)" the colon is at 5,
            // so the hook is compared from position 6. Only the start is compared: "HandleKeyDown"
            // matches with any arguments, "HandleKeyDown(13)" with just these.
            size_t colon = entry.find(':');
            // The page logs under its own name, routing; its entries are skipped so that the list
            // holds the receivers alone.
            if (entry.compare(0, colon, "routing") == 0) continue;
            if (entry.compare(colon + 1, hook.size(), hook) == 0) names.push_back(entry.substr(0, colon));
        }
        return names;
    }
    POINT OnPage(CPoint pt) { return At(page, pt.x, pt.y); }
    std::vector<std::string> NamesOf(const std::vector<CBlockWnd*>& blocks) {
        std::vector<std::string> names;
        for (CBlockWnd* block : blocks) names.push_back(std::string(block->GetName()));
        return names;
    }

    ProbePage* page = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(PageInputTest, KeyGoesToTheFocusedBlockThenTheDefaultBlockThenTheOthers) {
    // First has the focus and is asked first, Second is the default block and comes next, and
    // neither is asked again when the remaining blocks get their turn.
    Block("First")->SetFocus();
    EXPECT_FALSE(page->HandleKeyDown(13));
    // The hidden block that is marked first for the default focus is never
    // asked; the first shown block with the mark takes its place.
    EXPECT_EQ((Names{"First", "Second", "Third", "Under", "Over"}), Asked("HandleKeyDown(13)"));
}

TEST_F(PageInputTest, FocusedDefaultBlockIsAskedOnce) {
    // Second is both the focused and the default block. It is asked in the first role and left out
    // of the second, and the rest follow in their usual order.
    Block("Second")->SetFocus();
    EXPECT_FALSE(page->HandleKeyUp(40));
    EXPECT_EQ((Names{"Second", "First", "Third", "Under", "Over"}), Asked("HandleKeyUp(40)"));
}

TEST_F(PageInputTest, FocusOnAControlInsideABlockFindsNoFocusedBlock) {
    CWnd* control = harness.CreateChildWindow(Block("Third"), CRect(0, 0, 20, 20));
    control->SetFocus();
    // Makes sure the focus really landed on the control; otherwise the order below would also
    // appear with no focus at all.
    ASSERT_EQ(control->m_hWnd, harness.Focus());
    // The focus is on a child window of Third, which does not count as Third having it. The round
    // starts with the default block, and Third keeps its ordinary place.
    page->HandleKeyDown(9);
    EXPECT_EQ((Names{"Second", "First", "Third", "Under", "Over"}), Asked("HandleKeyDown(9)"));
}

TEST_F(PageInputTest, FirstBlockThatTakesTheKeyEndsTheRound) {
    // With no block focused the round starts at Second. Third is asked after First and takes the
    // key, so nothing behind it is asked; the hidden Under matters only in the second round, which
    // runs on to Over.
    Block("Third")->takesKeys = TRUE;
    Block("Under")->HideAnyway(TRUE, FALSE);
    EXPECT_TRUE(page->HandleKeyDown(65));
    EXPECT_EQ((Names{"Second", "First", "Third"}), Asked("HandleKeyDown"));
    log.Clear();
    Block("Third")->takesKeys = FALSE;
    Block("Over")->takesKeys = TRUE;
    EXPECT_TRUE(page->HandleKeyUp(65));
    // A block hidden on the page is skipped.
    EXPECT_EQ((Names{"Second", "First", "Third", "Over"}), Asked("HandleKeyUp"));
}

TEST_F(PageInputTest, HiddenPageOffersKeysToNoBlock) {
    page->ShowWindow(SW_HIDE);
    // Cleared after the hiding, so whatever that logs cannot be taken for an offered key.
    log.Clear();
    EXPECT_FALSE(page->HandleKeyDown(13));
    EXPECT_TRUE(Asked("HandleKeyDown").empty());
}

TEST_F(PageInputTest, WheelGoesToTheBlockUnderThePointerInItsClientCoordinates) {
    Block("Second")->takesWheel = TRUE;
    // The point 5, 6 lies in the client area of Second and is passed to the page as a screen
    // point. The block must log 5, 6 again, with MK_SHIFT showing as 4.
    POINT screen = At(Block("Second"), 5, 6);
    EXPECT_TRUE(page->HandleMouseWheel(MK_SHIFT, 120, screen));
    EXPECT_EQ((Names{"Second:HandleMouseWheel(4,120,5,6)"}), log.With("Second:HandleMouseWheel"));
    EXPECT_EQ(1u, Asked("HandleMouseWheel").size());
}

TEST_F(PageInputTest, WheelOverTheBorderBandGivesAPointOutsideTheClientArea) {
    // The block's window is 2 pixels smaller than its item on each side. The point at left + 1,
    // top + 1 is thus inside the item but one pixel outside the window, which gives -1, -1. The
    // block is found by its item rectangle, not by its window.
    CRect item = Block("First")->GetRect();
    ASSERT_EQ(CRect(item.left + 2, item.top + 2, item.right - 2, item.bottom - 2),
              PlaceOf(Block("First")));
    EXPECT_FALSE(page->HandleMouseWheel(0, -120, OnPage(CPoint(item.left + 1, item.top + 1))));
    EXPECT_EQ((Names{"First:HandleMouseWheel(0,-120,-1,-1)"}), log.With("First:"));
}

TEST_F(PageInputTest, OverlappingBlocksGiveTheWheelToTheFirstRegistered) {
    // The two blocks share one rectangle, so the order decides. Under refuses the wheel, yet the
    // page does not go on to Over.
    ASSERT_EQ(Block("Under")->GetRect(), Block("Over")->GetRect());
    EXPECT_FALSE(page->HandleMouseWheel(0, 120, OnPage(Block("Over")->GetRect().CenterPoint())));
    EXPECT_EQ((Names{"Under"}), Asked("HandleMouseWheel"));
}

TEST_F(PageInputTest, WheelOverNoBlockGivesFalse) {
    // The middle of a splitter line is a place on the page that belongs to no block.
    CPoint gap = page->GetSplitterLineByName("Gap")->GetRect().CenterPoint();
    EXPECT_FALSE(page->HandleMouseWheel(0, 120, OnPage(gap)));
    EXPECT_TRUE(Asked("HandleMouseWheel").empty());
}

TEST_F(PageInputTest, BroadcastsReachEveryBlockShownOrNot) {
    // The expected order for the broadcasts, with the hidden block in its place as second.
    const Names all{"First", "Hidden", "Second", "Third", "Under", "Over"};
    page->DoMessage(1, 2, 3);
    EXPECT_EQ(all, Asked("DoMessage(1,2,3)"));
    page->OnUserChanged("old", "new");
    EXPECT_EQ(all, Asked("OnUserChanged(old,new)"));
    page->OnAfterLoginEx(4, 5);
    EXPECT_EQ(all, Asked("OnAfterLoginEx(4,5)"));
    // Each block decides for itself: the hidden one requests nothing.
    EXPECT_EQ((Names{"First", "Second", "Third", "Under", "Over"}), Asked("_RequestDataEx(4,5)"));
    // Asked compares only the start of a hook, so the OnAfterLoginEx entries above would also
    // match "OnAfterLogin" and double the list.
    log.Clear();
    page->OnAfterLogin(TRUE);
    EXPECT_EQ(all, Asked("OnAfterLogin"));
}

TEST_F(PageInputTest, GoodsIdGoesToTheContextFirstThenToEveryBlock) {
    EXPECT_FALSE(page->SetGoods(7));
    // Second accepts the id, but Third, Under and Over still get it: unlike a key, a goods id does
    // not stop at the first taker. One acceptance is enough for TRUE.
    Block("Second")->takesGoods = TRUE;
    log.Clear();
    EXPECT_TRUE(page->SetGoods(8));
    EXPECT_EQ((Names{"context:SetGoods(8)", "First:SetGoods(8)", "Hidden:SetGoods(8)",
                     "Second:SetGoods(8)", "Third:SetGoods(8)", "Under:SetGoods(8)",
                     "Over:SetGoods(8)"}),
              log.Entries());
}

TEST_F(PageInputTest, ParametersAreMergedKeyByKey) {
    // An empty map removes nothing; the two parameters the page already had remain.
    page->SetParams(ParamMap{});
    EXPECT_EQ(2u, page->Params().size());
    // The first key exists and gets a new value. The second differs in case from an existing key
    // and is stored beside it, so both spellings can be read afterwards with their own values.
    page->SetParams(ParamMap{{"border_color_light", "color_custom_dark"}, {"Border_Color_Dark", "x"}});
    EXPECT_STREQ("color_custom_dark", page->_GetParameter("border_color_light"));
    EXPECT_STREQ("color_blockborder_dark", page->_GetParameter("border_color_dark"));
    EXPECT_STREQ("x", page->_GetParameter("Border_Color_Dark"));
    EXPECT_STREQ("", page->_GetParameter("absent"));
    // Asking for an absent name gave an empty string and must not have added an entry for it to
    // the map.
    EXPECT_EQ(0u, page->Params().count("absent"));
    page->OnChangeSkin();
    EXPECT_EQ(skin::kCustomDark, page->Border().GetLightColor());
}

TEST_F(PageInputTest, BlocksAndLinesByNameIgnoringCase) {
    EXPECT_EQ(Block("Second"), page->GetBlockByName("SECOND"));
    // Gap names a splitter line, so the block look-up does not return it; the line look-up below
    // refuses First in the same way.
    EXPECT_EQ(nullptr, page->GetBlockByName("Gap"));
    EXPECT_EQ(nullptr, page->GetBlockByName("Nothing"));
    CSplitterLine* gap = page->GetSplitterLineByName("gap");
    ASSERT_NE(nullptr, gap);
    EXPECT_STREQ("Gap", gap->GetName());
    EXPECT_EQ(nullptr, page->GetSplitterLineByName("First"));
    EXPECT_STREQ("Stack", page->GetPageItemByName("stack")->GetName());
}

TEST_F(PageInputTest, BlocksByClassNameCompareExactlyAndAppend) {
    CPtrArray found;
    // Class names are compared with case, unlike the item names in the test above, so "other"
    // finds nothing.
    EXPECT_FALSE(page->GetBlocksByClassName("other", found));
    EXPECT_EQ(0, found.GetSize());
    EXPECT_TRUE(page->GetBlocksByClassName("Other", found));
    ASSERT_EQ(2, found.GetSize());
    EXPECT_EQ(static_cast<void*>(Block("Third")), found.GetAt(0));
    EXPECT_EQ(static_cast<void*>(Block("Over")), found.GetAt(1));
    // Nothing new, but the array already held something.
    EXPECT_TRUE(page->GetBlocksByClassName("Nothing", found));
    EXPECT_EQ(2, found.GetSize());
}

TEST_F(PageInputTest, BlocksByGroupIdAppendWithoutClearing) {
    std::vector<CBlockWnd*> blocks;
    page->GetBlocksByGroup(3, blocks);
    EXPECT_EQ((Names{"Second", "Third"}), NamesOf(blocks));
    // The second call adds to what the first one found. Id 0 is an ordinary value here and matches
    // First and Hidden.
    page->GetBlocksByGroup(0, blocks);
    EXPECT_EQ((Names{"Second", "Third", "First", "Hidden"}), NamesOf(blocks));

    std::vector<CBlockWnd*> group;
    // Here id 0 gives nothing, although GetBlocksByGroup finds two blocks for it.
    EXPECT_FALSE(page->_GetBlockGroup(0, group));
    EXPECT_TRUE(group.empty());
    EXPECT_TRUE(page->_GetBlockGroup(5, group));
    EXPECT_EQ((Names{"Under", "Over"}), NamesOf(group));
    // The ids -1 and 9 add nothing, yet the result is TRUE while the vector still holds the two
    // blocks found for 5.
    EXPECT_TRUE(page->_GetBlockGroup(-1, group));
    EXPECT_EQ(2u, group.size());
    EXPECT_TRUE(page->_GetBlockGroup(9, group));
    EXPECT_EQ(2u, group.size());
}

// The item group that holds the first item of the id gives its blocks of
// that id; an id carried only outside item groups gives nothing.
TEST_F(PageInputTest, BlocksInsideGroupComeFromTheItemGroupHoldingTheId) {
    // Starts with a block already in the vector to show that results are appended. For id 5 Under
    // is added but Over is not, although Over carries the same id.
    std::vector<CBlockWnd*> blocks{Block("First")};
    page->GetBlocksInsideGroup(5, blocks);
    EXPECT_EQ((Names{"First", "Under"}), NamesOf(blocks));
    page->GetBlocksInsideGroup(3, blocks);
    page->GetBlocksInsideGroup(9, blocks);
    EXPECT_EQ((Names{"First", "Under"}), NamesOf(blocks));
}

TEST_F(PageInputTest, RightClickOnThePageOpensThePageMenuThere) {
    CContexMenuWnd* menu = page->BuildMenu();
    CPoint gap = page->GetSplitterLineByName("Gap")->GetRect().CenterPoint();
    POINT screen = OnPage(gap);
    harness.Click(screen, TestHarness::Button::Right);
    // The click is handled through the message queue, so the queue has to run empty before the
    // menu can be checked.
    harness.PumpUntilIdle();
    ASSERT_TRUE(harness.IsVisible(menu->m_hWnd));
    RECT placed = harness.WindowRect(menu->m_hWnd);
    EXPECT_EQ(screen.x, placed.left);
    EXPECT_EQ(screen.y, placed.top);
    // The listener is a static member of the menu class. The cast gives the page's address as an
    // IMenuListener, which is the form the pointer is stored in.
    EXPECT_EQ(static_cast<IMenuListener*>(page), CContexMenuWnd::m_pListener);

    // The centre of the item is turned into a screen point through the menu window; clicking there
    // must close the menu and hand the command to the page.
    CRect item = menu->GetSubMenu("page_cmd", FALSE)->GetRect();
    harness.Click(At(menu, item.CenterPoint().x, item.CenterPoint().y));
    harness.PumpUntilIdle();
    EXPECT_FALSE(harness.IsVisible(menu->m_hWnd));
    EXPECT_EQ((Names{"page:OnMenuCommand(page_cmd)"}), log.With("page:"));
}

TEST_F(PageInputTest, RightClickWithoutAMenuWindowOpensNothing) {
    CPoint gap = page->GetSplitterLineByName("Gap")->GetRect().CenterPoint();
    // The count of live windows before the click is the measure: an unchanged count afterwards
    // means that no menu window was made.
    int windows = harness.LiveWindowCount();
    harness.Click(OnPage(gap), TestHarness::Button::Right);
    harness.PumpUntilIdle();
    EXPECT_EQ(windows, harness.LiveWindowCount());

    CContexMenuWnd* menu = page->BuildMenu();
    // The page has built a menu, but its window is gone again. A right click must then leave the
    // listener unset.
    menu->DestroyWindow();
    harness.Click(OnPage(gap), TestHarness::Button::Right);
    harness.PumpUntilIdle();
    EXPECT_EQ(nullptr, CContexMenuWnd::m_pListener);
}

TEST_F(PageInputTest, PageMenuGoesWithThePage) {
    // Keeps the window handle and not the menu object, since a handle can still be tested with
    // IsWindow after the pages are cleared.
    HWND menu = page->BuildMenu()->m_hWnd;
    factory->ClearAllPages();
    EXPECT_FALSE(::IsWindow(menu));
}

}  // namespace
