// Group switches on a real page window: at once or animated, the timer that
// drives the animation, the focus repair and the listener's notice.
#include "tests/pages/GroupSwitchHost.h"

namespace {

bool HasTimer(TestHarness& harness, HWND hwnd, UINT_PTR id, UINT elapse) {
    for (const TestHarness::TimerInfo& timer : harness.Timers(hwnd))
        if (timer.id == id && timer.elapse == elapse && !timer.hasCallback) return true;
    return false;
}

TEST_F(GroupSwitchTest, SwitchWithoutAnimationChangesTheGroupAtOnce) {
    ShowSwitchPage(ANIMATE_NONE, 10, 1);
    EXPECT_EQ(CRect(0, 20, 200, 120), Block("A")->GetRect());
    ASSERT_TRUE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(Block("B")->m_hWnd));

    page->SetGroupActive(2);
    EXPECT_EQ(2u, Tabs()->GetSelectGroupID());
    EXPECT_EQ(2, page->GetCurrentGroupID());
    EXPECT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
    ASSERT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
    EXPECT_EQ(CRect(0, 20, 200, 120), WindowRectIn(Block("B"), page)) << "laid out at once";
    EXPECT_TRUE(harness.Timers(page->m_hWnd).empty());
    EXPECT_FALSE(page->Animating());
    // Painted before the listener hears of it.
    EXPECT_EQ((std::vector<std::string>{"main:paint", "listener:OnActivePageGroup(main,2)"}),
              [&] {
                  std::vector<std::string> found;
                  for (const std::string& entry : log.Entries())
                      if (entry == "main:paint" || entry.rfind("listener:", 0) == 0) found.push_back(entry);
                  return found;
              }());
}

TEST_F(GroupSwitchTest, GroupIdZeroDoesNothingAtAll) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    page->SetGroupActive(0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(harness.Timers(page->m_hWnd).empty());
    EXPECT_EQ(0, page->GetCurrentGroupID());
    EXPECT_EQ(ANIMATE_FADE, page->AnimateType()) << "not even the settings are touched";
}

// An id that no item carries, and an item outside every group: no switch,
// but the page takes the id, repaints and tells its listener.
TEST_F(GroupSwitchTest, IdWithoutAGroupOnlyRepaintsAndNotifies) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    for (DWORD id : {9u, 7u}) {
        log.Clear();
        page->SetGroupActive(id);
        EXPECT_EQ(static_cast<int>(id), page->GetCurrentGroupID());
        EXPECT_EQ((std::vector<std::string>{"main:paint"}), Paints());
        EXPECT_EQ(1u, log.With("listener:OnActivePageGroup(main," + std::to_string(id) + ")").size());
        EXPECT_EQ(ANIMATE_NONE, page->AnimateType());
        EXPECT_EQ(0, page->TotalAnimateStep());
        EXPECT_TRUE(harness.Timers(page->m_hWnd).empty());
        EXPECT_EQ(1u, Tabs()->GetSelectGroupID());
    }
}

TEST_F(GroupSwitchTest, PageWithoutItemsOnlyNotifies) {
    factory->templates["bare"] = Template("noitemset");
    auto* bare = static_cast<SwitchPage*>(factory->GotoPage("bare", ParamMap(), nullptr));
    ASSERT_NE(nullptr, bare);
    bare->ShowWindow(SW_SHOW);
    bare->SetRect(CRect(0, 0, 100, 100));
    harness.PumpUntilIdle();
    bare->SetPageListener(&listener);
    log.Clear();

    bare->SetGroupActive(3);
    EXPECT_EQ((std::vector<std::string>{"listener:OnActivePageGroup(bare,3)"}), log.Entries());
    EXPECT_EQ(0, bare->GetCurrentGroupID());
    EXPECT_EQ(0, bare->TotalAnimateStep());
    // Nor does a tick do anything there.
    bare->SendMessage(WM_TIMER, ANIMATE_TIMER_ID, 0);
    EXPECT_EQ(0, bare->AnimateStep());
    EXPECT_TRUE(log.With("bare:paint").empty());
}

TEST_F(GroupSwitchTest, AnimatedSwitchHidesBothChildrenWhileTheTimerRuns) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    page->SetGroupActive(2);
    EXPECT_TRUE(HasTimer(harness, page->m_hWnd, ANIMATE_TIMER_ID, 10));
    EXPECT_TRUE(page->Animating());
    EXPECT_EQ(0, page->AnimateStep());
    EXPECT_EQ(CRect(0, 20, 200, 120), page->AnimateRect());
    EXPECT_EQ(2u, Tabs()->GetSelectGroupID());
    EXPECT_EQ(2, page->GetCurrentGroupID());
    ASSERT_TRUE(::IsWindow(Block("B")->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(Block("B")->m_hWnd));
    EXPECT_FALSE(Block("B")->IsVisible());
    // The first frame is painted inside the call, before the notice.
    EXPECT_EQ((std::vector<std::string>{"main:paint(0)"}), Paints());
    EXPECT_EQ("listener:OnActivePageGroup(main,2)", log.Entries().back());

    // The clock: one tick per 10 ms; the tenth ends the switch.
    harness.AdvanceTime(90);
    EXPECT_EQ(9, page->AnimateStep());
    EXPECT_TRUE(page->Animating());
    harness.AdvanceTime(10);
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.Timers(page->m_hWnd).empty());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
    EXPECT_TRUE(Block("B")->IsVisible());
    EXPECT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_EQ("main:paint", Paints().back()) << "the last paint shows no frame";
}

// The frames carry the progress values below the total; the tick that
// reaches it shows the incoming child instead of a frame.
TEST_F(GroupSwitchTest, StepThatSkipsTheTotalEndsOnTheTickThatPassesIt) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 3);
    page->SetGroupActive(2);
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ((std::vector<std::string>{"main:paint(0)", "main:paint(3)", "main:paint(6)",
                                        "main:paint(9)", "main:paint"}),
              Paints());
    EXPECT_EQ(12, page->AnimateStep());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
    EXPECT_FALSE(harness.FireTimer(page->m_hWnd, ANIMATE_TIMER_ID)) << "the timer was killed";
}

// Every WM_TIMER is a tick, whatever its id.
TEST_F(GroupSwitchTest, TimerMessageOfAnotherIdAdvancesTheAnimation) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 4, 1);
    page->SetGroupActive(2);
    page->PostMessage(WM_TIMER, 5, 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(1, page->AnimateStep());
    EXPECT_EQ("main:paint(1)", Paints().back());
    for (int i = 0; i < 3; ++i) page->SendMessage(WM_TIMER, 42, 0);
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.Timers(page->m_hWnd).empty()) << "the animation timer goes at the end";
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
}

// Before any switch a stray tick has no group to show again: the items keep
// the state their template gave them.
TEST_F(GroupSwitchTest, TickBeforeAnySwitchChangesNoItem) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    // The group is the first item of group id 0 below the root.
    Tabs()->SetVisible(FALSE);
    ASSERT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
    page->SendMessage(WM_TIMER, 3, 0);
    EXPECT_FALSE(Tabs()->IsVisible());
    EXPECT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_FALSE(page->Animating());
    EXPECT_EQ(1u, Tabs()->GetSelectGroupID());
}

// A template step of 0 would never reach the total; the page advances by 1.
TEST_F(GroupSwitchTest, StepBelowOneStillEndsTheSwitch) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 3, 0);
    page->SetGroupActive(2);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.Timers(page->m_hWnd).empty());
    EXPECT_TRUE(harness.IsVisible(Block("B")->m_hWnd));
}

TEST_F(GroupSwitchTest, SwitchToTheSelectedIdStillAnimatesTheSameChild) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 2, 1);
    page->SetGroupActive(1);
    EXPECT_TRUE(page->Animating());
    EXPECT_FALSE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_EQ(At(100, 60), Picture(kRedA, 100, 60));
    Tick();
    // Half way: the picture of A moved 100 pixels on, entering again from the left.
    EXPECT_EQ(Picture(kRedA, 0, 60), At(100, 60));
    EXPECT_EQ(Picture(kRedA, 100, 60), At(0, 60));
    Tick();
    EXPECT_TRUE(harness.IsVisible(Block("A")->m_hWnd));
}

// A second switch while one runs restarts the progress and the timer.
TEST_F(GroupSwitchTest, SwitchDuringAnAnimationStartsAgain) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    page->SetGroupActive(2);
    Tick();
    Tick();
    page->SetGroupActive(1);
    EXPECT_EQ(0, page->AnimateStep());
    EXPECT_EQ(1u, harness.Timers(page->m_hWnd).size());
    harness.AdvanceTime(100);
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(Block("B")->m_hWnd));
}

// A page resized while a switch runs goes on with the frames of the
// rectangle and the pictures taken at the switch; the rest of the page is
// painted at its new size, and the switch ends as it would have.
TEST_F(GroupSwitchTest, ResizeDuringAnAnimationKeepsItsFrames) {
    for (CRect size : {CRect(0, 0, 240, 150), CRect(0, 0, 150, 100)}) {
        SCOPED_TRACE(size.Width());
        ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
        const bool toB = Tabs()->GetSelectGroupID() == 1;
        const int oldRed = toB ? kRedA : kRedB, newRed = toB ? kRedB : kRedA;
        page->SetGroupActive(toB ? 2 : 1);
        Tick();
        Tick();
        page->SetRect(size);
        harness.PumpUntilIdle();
        Tick();
        EXPECT_EQ(3, page->AnimateStep());
        EXPECT_EQ(CRect(0, 20, 200, 120), page->AnimateRect());
        // Offset 60: the new picture's last 60 columns, then the old one.
        for (int x = 0; x < 150; ++x)
            EXPECT_EQ(x < 60 ? Picture(newRed, 140 + x, 60) : Picture(oldRed, x - 60, 60), At(x, 60)) << x;
        if (size.Width() > 200) {
            EXPECT_EQ(SwitchPage::kSurface, At(220, 60));
        }
        harness.AdvanceTime(100);
        EXPECT_FALSE(page->Animating());
        EXPECT_TRUE(harness.IsVisible(Block(toB ? "B" : "A")->m_hWnd));
    }
}

// A switch without animation while one runs changes the group at once and
// draws no more frames; the timer runs on to the new group's total and then
// shows the item of the new id once more.
TEST_F(GroupSwitchTest, SwitchWithoutAnimationDuringAnAnimationDrawsNoMoreFrames) {
    ShowSwitchPage(ANIMATE_SLIDE_RIGHT, 10, 1);
    page->SetGroupActive(2);
    Tick();
    Tick();
    Tabs()->SetAnimateType(ANIMATE_NONE);
    Tabs()->SetTotalAnimateStep(5);
    page->SetGroupActive(1);
    harness.PumpUntilIdle();  // block A paints itself
    EXPECT_EQ(1u, Tabs()->GetSelectGroupID());
    EXPECT_TRUE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(Block("B")->m_hWnd));
    EXPECT_EQ(Picture(kRedA, 30, 60), At(30, 60)) << "block A itself, no frame";
    Tick();
    Tick();
    EXPECT_TRUE(page->Animating());
    EXPECT_EQ(4, page->AnimateStep());
    EXPECT_EQ(Picture(kRedA, 30, 60), At(30, 60));
    Tick();
    EXPECT_FALSE(page->Animating());
    EXPECT_TRUE(harness.Timers(page->m_hWnd).empty());
    EXPECT_TRUE(harness.IsVisible(Block("A")->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(Block("B")->m_hWnd));
    EXPECT_EQ(Picture(kRedA, 30, 60), At(30, 60));
}

// The focus stays on a block that the switch hides until the page repairs
// it: the default block when it is shown, else the first block shown.
TEST_F(GroupSwitchTest, FocusOnAHiddenBlockGoesToTheDefaultBlock) {
    ShowSwitchPage(ANIMATE_NONE, 10, 1);
    Block("A")->SetFocus();
    ASSERT_EQ(Block("A")->m_hWnd, harness.Focus());
    page->SetGroupActive(2);
    EXPECT_EQ(Block("B")->m_hWnd, harness.Focus());
    EXPECT_EQ(Block("B")->m_hWnd, listener.focusAtNotice) << "repaired before the notice";

    // Animated, both children are hidden: the header takes it.
    Tabs()->SetAnimateType(ANIMATE_FADE);
    page->SetGroupActive(1);
    EXPECT_EQ(Block("Header")->m_hWnd, harness.Focus());
}

TEST_F(GroupSwitchTest, FocusOutsideTheSwitchedChildStays) {
    ShowSwitchPage(ANIMATE_SLIDE_LEFT, 10, 1);
    Block("Header")->SetFocus();
    page->SetGroupActive(2);
    EXPECT_EQ(Block("Header")->m_hWnd, harness.Focus());
}

}  // namespace
