// Blocks take mouse input into their hooks, open their own menu or the
// page's on a right click, pass unhandled commands to the page, relay mouse
// messages to the shared tool tip, and restore and save their state.
#include <algorithm>

#include "platform/window/CToolTipCtrl.h"
#include "tests/pages/SkinnedPageFixture.h"

namespace {

using Names = std::vector<std::string>;

// Adds menu and tool tip helpers to the shared block fixture. The tests act through simulated
// input and then read the log, where blocks and the page note their hooks in the order they are
// called.
class BlockInputTest : public SkinnedBlockTest {
protected:
    // Right-clicks the block at a client point; returns that screen point.
    POINT RightClick(CWnd* block, CPoint pt) {
        POINT screen = ScreenOf(block, pt);
        harness.Click(screen, TestHarness::Button::Right);
        // The click is only queued; the menu is not up until the queue has been worked off.
        harness.PumpUntilIdle();
        return screen;
    }
    void ChooseItem(CContexMenuWnd* menu, const char* id) {
        // The item's rectangle is in the menu's client coordinates and has to be turned into a
        // screen point. The id must exist in the menu, as the result is used without a test.
        CPoint centre = menu->GetSubMenu(id, FALSE)->GetRect().CenterPoint();
        harness.Click(ScreenOf(menu, centre));
        harness.PumpUntilIdle();
    }
    CXSystemTip* MakeTip() {
        // The main window is set before the tip window is created. The tip is one shared instance,
        // so tests get the same object and not one of their own.
        harness.SetMainWindow(host);
        CXSystemTip* tip = CXSystemTip::GetInstance();
        tip->CreateTipsWnd(nullptr, 200);
        return tip;
    }
};

TEST_F(BlockInputTest, MouseMessagesReachTheHooksInClientCoordinates) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    log.Clear();
    harness.MoveMouse(ScreenOf(block, CPoint(7, 8)));
    harness.ButtonDown(ScreenOf(block, CPoint(7, 8)));
    harness.ButtonUp(ScreenOf(block, CPoint(7, 8)));
    harness.PumpUntilIdle();
    // Hover and leave are sent by hand, since without tracking on the block the system would not
    // produce them.
    block->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(3, 4));
    block->SendMessage(WM_MOUSELEAVE);
    // The first number is the key state: 1 while the left button is held, so it is 1 on the press
    // and 0 again on the release. The points are the client point (7,8), not the screen point that
    // was clicked.
    EXPECT_EQ((Names{"B:MouseMove(0,7,8)", "B:LButtonDown(1,7,8)", "B:LButtonUp(0,7,8)",
                     "B:MouseHover(0,3,4)", "B:MouseLeave"}),
              log.With("B:"));
    // The press has also made the block the page's active one.
    EXPECT_EQ(block, page.GetActiveBlock());
    // The block arms no tracking of its own.
    EXPECT_EQ(0u, harness.TrackingFlags(block->m_hWnd));
}

TEST_F(BlockInputTest, RightClickOpensTheBlocksOwnMenuWithTheBlockListening) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    CContexMenuWnd* menu = block->BuildMenu("true");
    // The page gets a menu too, to show that the block's own takes precedence.
    CContexMenuWnd* pageMenu = page.BuildMenu();
    POINT screen = RightClick(block, CPoint(7, 8));
    ASSERT_TRUE(harness.IsVisible(menu->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(pageMenu->m_hWnd));
    RECT placed = harness.WindowRect(menu->m_hWnd);
    EXPECT_EQ(screen.x, placed.left);
    EXPECT_EQ(screen.y, placed.top);
    // The listener is a static member shared by the menus; opening the menu has pointed it at this
    // block.
    EXPECT_EQ(static_cast<IMenuListener*>(block), CContexMenuWnd::m_pListener);

    // A command the block leaves unhandled goes on to the page.
    log.Clear();
    ChooseItem(menu, "block_cmd");
    EXPECT_EQ((Names{"B:OnMenuCommand(block_cmd)", "page:OnMenuCommand(block_cmd)"}),
              log.Entries());
}

// Calls the command handler directly, without opening the menu. With takesCommands set the block's
// hook reports the command as handled, so the log ends there and has no entry from the page.
TEST_F(BlockInputTest, CommandTheBlockHandlesNeverReachesThePage) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    CContexMenuWnd* menu = block->BuildMenu();
    block->takesCommands = TRUE;
    log.Clear();
    block->OnMenuCmd(menu->GetSubMenu("block_cmd", FALSE));
    EXPECT_EQ((Names{"B:OnMenuCommand(block_cmd)"}), log.Entries());
}

TEST_F(BlockInputTest, BlockWithoutAMenuOpensThePageMenuOnlyWhenAsked) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    CContexMenuWnd* pageMenu = page.BuildMenu();
    RightClick(block, CPoint(7, 8));
    // Having a page menu is not enough: until ShowPageMenu(TRUE) a right click on the block opens
    // nothing.
    EXPECT_FALSE(harness.IsVisible(pageMenu->m_hWnd));

    block->ShowPageMenu(TRUE);
    POINT screen = RightClick(block, CPoint(20, 30));
    ASSERT_TRUE(harness.IsVisible(pageMenu->m_hWnd));
    EXPECT_EQ(screen.x, harness.WindowRect(pageMenu->m_hWnd).left);
    EXPECT_EQ(screen.y, harness.WindowRect(pageMenu->m_hWnd).top);
    // The menu was opened through the block, yet the page is the listener, so the command below
    // goes straight to the page and the block's hook is not called.
    EXPECT_EQ(static_cast<IMenuListener*>(&page), CContexMenuWnd::m_pListener);
    log.Clear();
    ChooseItem(pageMenu, "page_cmd");
    EXPECT_EQ((Names{"page:OnMenuCommand(page_cmd)"}), log.Entries());
}

TEST_F(BlockInputTest, RightClickWithoutAnyMenuOpensNothing) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    block->ShowPageMenu(TRUE);
    // Counting the live windows also catches a menu that would be created only on the click.
    int windows = harness.LiveWindowCount();
    RightClick(block, CPoint(7, 8));
    EXPECT_EQ(windows, harness.LiveWindowCount());
    EXPECT_EQ(nullptr, CContexMenuWnd::m_pListener);
}

TEST_F(BlockInputTest, MenuGoesWithTheBlock) {
    ProbeBlock* block = Block("<block name=\"B\"/>");
    // Both handles are copied first, because the block object no longer exists after
    // blocks.clear().
    HWND menu = block->BuildMenu()->m_hWnd;
    HWND window = block->m_hWnd;
    blocks.clear();
    EXPECT_FALSE(::IsWindow(menu));
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(BlockInputTest, TipIsRegisteredForTheBlocksWindowAndRemoved) {
    CXSystemTip* tip = MakeTip();
    HWND control = tip->m_pToolTipCtrl->GetSafeHwnd();
    ProbeBlock* block = Block("<block name=\"B\"/>");
    // The rectangle is in the block's client coordinates and reaches the control unchanged,
    // together with the block's window as the owner of the tool.
    block->ShowSystemTips("quote", CRect(0, 0, 40, 20));
    std::vector<TestHarness::ToolInfo> tools = harness.ToolTipTools(control);
    ASSERT_EQ(1u, tools.size());
    EXPECT_EQ(block->m_hWnd, tools[0].hwnd);
    EXPECT_STREQ("quote", tools[0].text);
    EXPECT_EQ(CRect(0, 0, 40, 20), CRect(tools[0].rect));
    // Removal takes the tool out of the control and also clears the text kept in the tip.
    block->DelSystemTips();
    EXPECT_TRUE(harness.ToolTipTools(control).empty());
    EXPECT_TRUE(tip->m_strTip.IsEmpty());
}

TEST_F(BlockInputTest, QueuedMouseMessagesAreRelayedToTheTipAndStillHandled) {
    CXSystemTip* tip = MakeTip();
    HWND control = tip->m_pToolTipCtrl->GetSafeHwnd();
    ProbeBlock* block = Block("<block name=\"B\"/>");
    POINT pt = ScreenOf(block, CPoint(7, 8));
    harness.MoveMouse(pt);
    harness.PumpUntilIdle();
    // The move above may have been relayed as well, so the spy and the log are cleared to count
    // only the clicks.
    harness.Spy().Clear();
    log.Clear();
    harness.Click(pt, TestHarness::Button::Right);
    harness.PumpUntilIdle();
    // Neither the press nor the release of the right button is relayed.
    EXPECT_EQ(0u, harness.Spy().Count(MessageSpy::Kind::Sent, control, TTM_RELAYEVENT));
    harness.Click(pt);
    harness.PumpUntilIdle();
    // The press and the release of the left button make two relays, and the log below shows that
    // both still reach the block's hooks.
    EXPECT_EQ(2u, harness.Spy().Count(MessageSpy::Kind::Sent, control, TTM_RELAYEVENT));
    EXPECT_EQ((Names{"B:LButtonDown(1,7,8)", "B:LButtonUp(0,7,8)"}), log.With("B:LButton"));
}

TEST_F(BlockInputTest, StateIsRestoredInTheNewWindowBeforeItIsPlaced) {
    ProbeBlock* block =
        Block("<block name=\"B\"><parameters><serialize>tRUE</serialize></parameters></block>");
    // The window already exists when the state is read but still has an empty rectangle; its place
    // is set afterwards. The odd spelling of "tRUE" shows that case does not matter.
    EXPECT_EQ(CRect(0, 0, 0, 0), block->placeAtSerialize);
    EXPECT_EQ(CRect(10, 10, 110, 60), PlaceOf(block));
    const auto& entries = log.Entries();
    // An entry that was not logged gets the index past the end, so a missing Serialize or
    // OnSkinChanged entry makes a comparison fail.
    auto index = [&](const std::string& entry) {
        return std::find(entries.begin(), entries.end(), entry) - entries.begin();
    };
    EXPECT_LT(index("B:Serialize(FALSE)"), index("B:OnSkinChanged"));
    EXPECT_LT(index("B:OnSkinChanged"), index("B:_DeleteSocketData"));
}

TEST_F(BlockInputTest, DeletedBlockWithALiveWindowSavesNoState) {
    ProbeBlock* block =
        Block("<block name=\"B\"><parameters><serialize>true</serialize></parameters></block>");
    HWND window = block->m_hWnd;
    log.Clear();
    // Deleting the object while its window is alive destroys the window but calls no Serialize
    // hook. To keep its state, a block must have its window destroyed first, as is done with "C"
    // below.
    blocks.clear();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(log.With("B:Serialize").empty());

    ProbeBlock* other =
        Block("<block name=\"C\"><parameters><serialize>true</serialize></parameters></block>");
    other->DestroyWindow();
    // FALSE is the restoring call when the window is created, TRUE the saving one when it is
    // destroyed.
    EXPECT_EQ((Names{"C:Serialize(FALSE)", "C:Serialize(TRUE)"}), log.With("C:Serialize"));
}

}  // namespace

namespace {

// The menus share one listener, the last one given to a menu; a block or a
// page that goes must not stay behind as that listener.
TEST_F(BlockInputTest, GoneBlockAndPageAreNoLongerTheMenusListener) {
    // This menu belongs to neither the block nor the page and outlives both. Its commands go to
    // the shared listener, so a pointer left behind would lead into a deleted object.
    CContexMenuWnd standalone;
    standalone.CreateContextMenu(host);
    CMenuItemData* item = standalone.AddSubMenu("host_cmd", "Host", MENU_STYLE_PLAIN, "", "", 0);

    ProbeBlock* block = Block("<block name=\"B\"/>");
    block->BuildMenu();
    RightClick(block, CPoint(7, 8));
    ASSERT_EQ(static_cast<IMenuListener*>(block), CContexMenuWnd::m_pListener);
    blocks.clear();
    EXPECT_EQ(nullptr, CContexMenuWnd::m_pListener);
    // With no listener set the command must simply go nowhere.
    standalone.CommandMenuItem(item);

    // A page of its own on the heap, since the fixture's page cannot be deleted during the test.
    auto* other = new ProbePage(&log);
    other->SetPageFactory(factory.get());
    ASSERT_TRUE(other->CreatePage("other", host, nullptr, ""));
    other->ShowWindow(SW_SHOW);
    other->SetRect(CRect(0, 0, 200, 200));
    other->BuildMenu();
    harness.Click(At(other, 50, 50), TestHarness::Button::Right);
    harness.PumpUntilIdle();
    ASSERT_EQ(static_cast<IMenuListener*>(other), CContexMenuWnd::m_pListener);
    delete other;
    EXPECT_EQ(nullptr, CContexMenuWnd::m_pListener);
    standalone.CommandMenuItem(item);
}

}  // namespace
