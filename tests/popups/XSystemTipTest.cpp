/*
 * Checks the shared tooltip object: its lifetime as a singleton, the creation of its control, the
 * registration of tools and the relaying of mouse messages. GetInstance gives the object,
 * CreateTipsWnd must then make the control, and only after that do ShowSystemTips, DelSystemTips
 * and RelayEvent have an effect. The object remembers the last text, rectangle and window shown,
 * and an identical request is skipped. The tests observe this by counting the messages sent to the
 * control and by listing its tools.
 */
#include <gtest/gtest.h>

#include "platform/window/CToolTipCtrl.h"
#include "platform/window/TestHarness.h"
#include "popups/XSystemTip.h"

namespace {

class XSystemTipTest : public testing::Test {
protected:
    XSystemTipTest() {
        host = harness.CreateHostWindow(CRect(100, 100, 700, 500));
        other = harness.CreateChildWindow(host, CRect(300, 0, 500, 200));
        harness.SetMainWindow(host);
    }
    // The singleton would otherwise carry its control and remembered tip into the next test. This
    // body runs before the members are destroyed, so the harness is still alive when the control
    // goes.
    ~XSystemTipTest() override { CXSystemTip::DestroyXSystemTip(); }

    // The width counts only when this call creates the control; an existing control keeps its own.
    CXSystemTip* MakeTip(int maxWidth = 200) {
        CXSystemTip* tip = CXSystemTip::GetInstance();
        tip->CreateTipsWnd(nullptr, maxWidth);
        return tip;
    }
    // The control pointer is null until CreateTipsWnd has run, so call this after MakeTip.
    HWND TipWindow(CXSystemTip* tip) { return tip->m_pToolTipCtrl->GetSafeHwnd(); }
    std::vector<TestHarness::ToolInfo> Tools(CXSystemTip* tip) {
        return harness.ToolTipTools(TipWindow(tip));
    }
    // Counts run from the last Spy().Clear(), so a test clears the log before the calls it wants
    // to measure.
    size_t SentToTip(CXSystemTip* tip, UINT message) {
        return harness.Spy().Count(MessageSpy::Kind::Sent, TipWindow(tip), message);
    }

    TestHarness harness;
    CWnd* host = nullptr;
    CWnd* other = nullptr;
};

TEST_F(XSystemTipTest, SingletonLivesUntilDestroyed) {
    CXSystemTip* tip = CXSystemTip::GetInstance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(CXSystemTip::GetInstance(), tip);
    EXPECT_EQ(CXSystemTip::m_pXSTip, tip);
    EXPECT_EQ(tip->m_pToolTipCtrl, nullptr);

    // Without a control every operation does nothing.
    int windows = harness.LiveWindowCount();
    tip->ShowSystemTips(host, "tip", CRect(0, 0, 10, 10));
    tip->DelSystemTips(host);
    MSG msg{host->GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    tip->RelayEvent(&msg);
    EXPECT_TRUE(tip->m_strTip.IsEmpty());
    EXPECT_EQ(harness.LiveWindowCount(), windows);

    tip->CreateTipsWnd(nullptr, 100);
    // The handle is saved because tip must not be used once the singleton is destroyed.
    HWND control = TipWindow(tip);
    EXPECT_TRUE(::IsWindow(control));
    CXSystemTip::DestroyXSystemTip();
    EXPECT_EQ(CXSystemTip::m_pXSTip, nullptr);
    EXPECT_FALSE(::IsWindow(control));
    CXSystemTip::DestroyXSystemTip();  // nothing to destroy
    // Asking again makes a fresh object, which the fixture's destructor removes.
    EXPECT_NE(CXSystemTip::GetInstance(), nullptr);
}

TEST_F(XSystemTipTest, ControlIsMadeOnceUnderTheMainWindow) {
    CXSystemTip* tip = MakeTip(150);
    HWND control = TipWindow(tip);
    EXPECT_EQ(harness.Owner(control), host->GetSafeHwnd());
    EXPECT_NE(harness.Style(control) & TTS_ALWAYSTIP, 0u);
    EXPECT_EQ(harness.ExStyle(control) & (WS_EX_NOACTIVATE | WS_EX_TOPMOST),
              static_cast<DWORD>(WS_EX_NOACTIVATE | WS_EX_TOPMOST));
    EXPECT_EQ(tip->m_pToolTipCtrl->GetMaxTipWidth(), 150);

    // The second call changes nothing: same window, and the width stays 150 rather than 400.
    tip->CreateTipsWnd(nullptr, 400);
    EXPECT_EQ(TipWindow(tip), control);
    EXPECT_EQ(tip->m_pToolTipCtrl->GetMaxTipWidth(), 150);
}

TEST_F(XSystemTipTest, ControlWithoutAThreadObjectHasNoOwner) {
    // This has to come before MakeTip, because the control is made once and its owner is settled
    // then. The null parent normally leads to the main window, which cannot be found without the
    // thread object.
    harness.RemoveThreadObject();
    CXSystemTip* tip = MakeTip();
    EXPECT_TRUE(::IsWindow(TipWindow(tip)));
    EXPECT_EQ(harness.Owner(TipWindow(tip)), nullptr);
}

TEST_F(XSystemTipTest, SameTipIsRegisteredOnceAndAnyChangeRegistersAgain) {
    CXSystemTip* tip = MakeTip();
    // Messages sent while the control was being made must not count below.
    harness.Spy().Clear();
    tip->ShowSystemTips(host, "first", CRect(10, 10, 50, 30));
    ASSERT_EQ(Tools(tip).size(), 1u);
    EXPECT_EQ(Tools(tip)[0].hwnd, host->GetSafeHwnd());
    EXPECT_EQ(Tools(tip)[0].id, 1u);
    EXPECT_EQ(Tools(tip)[0].text, "first");
    EXPECT_EQ(CRect(Tools(tip)[0].rect), CRect(10, 10, 50, 30));
    EXPECT_EQ(SentToTip(tip, TTM_ADDTOOL), 1u);
    EXPECT_EQ(SentToTip(tip, TTM_ACTIVATE), 1u);
    EXPECT_EQ(tip->m_strTip, "first");
    EXPECT_EQ(tip->m_rcTip, CRect(10, 10, 50, 30));
    EXPECT_EQ(tip->m_hToolWnd, host->GetSafeHwnd());

    // Text, rectangle and window all match the remembered tip, so no message goes out and the
    // count stays at 1.
    tip->ShowSystemTips(host, "first", CRect(10, 10, 50, 30));
    EXPECT_EQ(SentToTip(tip, TTM_ADDTOOL), 1u);

    // Each call differs from the one before in a single respect, which is enough to register
    // again: the count goes from 1 to 2, 3 and 4.
    tip->ShowSystemTips(host, "First", CRect(10, 10, 50, 30));  // text, case-sensitive
    tip->ShowSystemTips(host, "First", CRect(10, 10, 50, 31));  // rectangle
    tip->ShowSystemTips(other, "First", CRect(10, 10, 50, 31));  // window
    EXPECT_EQ(SentToTip(tip, TTM_ADDTOOL), 4u);
    // There are as many deletes as adds, the first registration included. A delete concerns only
    // the window being registered, so the host's tool survives when the other window gets its own.
    EXPECT_EQ(SentToTip(tip, TTM_DELTOOL), 4u);
    // One tool per window; the tools of several windows side by side.
    std::vector<TestHarness::ToolInfo> tools = Tools(tip);
    ASSERT_EQ(tools.size(), 2u);
    // Both tools carry the same text and rectangle, so the order of the list does not matter.
    for (const auto& tool : tools) {
        EXPECT_EQ(tool.text, "First");
        EXPECT_EQ(CRect(tool.rect), CRect(10, 10, 50, 31));
    }

    // An empty rectangle registers nothing and keeps the remembered tip.
    tip->ShowSystemTips(host, "empty", CRect(10, 10, 10, 40));
    // The rectangle runs from x 10 to x 10, so it counts as empty despite its height of 30.
    EXPECT_EQ(SentToTip(tip, TTM_ADDTOOL), 4u);
    EXPECT_EQ(tip->m_strTip, "First");
    EXPECT_EQ(tip->m_hToolWnd, other->GetSafeHwnd());
}

TEST_F(XSystemTipTest, DeletingForgetsTheRememberedTipWhoseverItIs) {
    CXSystemTip* tip = MakeTip();
    tip->ShowSystemTips(host, "host tip", CRect(0, 0, 20, 20));
    tip->ShowSystemTips(other, "other tip", CRect(0, 0, 20, 20));
    harness.Spy().Clear();
    // The remembered tip belongs to the other window at this point. Only the host's tool is
    // removed, yet the memory is cleared all the same.
    tip->DelSystemTips(host);
    std::vector<TestHarness::ToolInfo> tools = Tools(tip);
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].hwnd, other->GetSafeHwnd());
    EXPECT_TRUE(tip->m_strTip.IsEmpty());
    EXPECT_TRUE(tip->m_rcTip.IsRectEmpty());
    EXPECT_EQ(tip->m_hToolWnd, nullptr);

    // The same tip for the other window registers its tool again.
    tip->ShowSystemTips(other, "other tip", CRect(0, 0, 20, 20));
    // Had the tip still been remembered, this call would have been skipped with a count of 0. The
    // tool is replaced, not doubled, so one remains.
    EXPECT_EQ(SentToTip(tip, TTM_ADDTOOL), 1u);
    EXPECT_EQ(Tools(tip).size(), 1u);
}

TEST_F(XSystemTipTest, OnlyMouseMovesHoversAndLeftButtonsAreRelayed) {
    CXSystemTip* tip = MakeTip();
    const UINT relayed[] = {WM_MOUSEMOVE, WM_MOUSEHOVER, WM_LBUTTONDOWN, WM_LBUTTONUP};
    const UINT ignored[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_KEYDOWN, WM_KEYUP,
                            WM_MOUSEWHEEL, WM_MOUSELEAVE, WM_PAINT};
    harness.Spy().Clear();
    // The ignored messages go first, so a count of 0 here lets the total of 4 below stand for the
    // relayed ones alone.
    for (UINT message : ignored) {
        MSG msg{host->GetSafeHwnd(), message, 0, 0, 0, {0, 0}};
        tip->RelayEvent(&msg);
    }
    EXPECT_EQ(SentToTip(tip, TTM_RELAYEVENT), 0u);
    for (UINT message : relayed) {
        MSG msg{host->GetSafeHwnd(), message, 0, 0, 0, {0, 0}};
        tip->RelayEvent(&msg);
    }
    EXPECT_EQ(SentToTip(tip, TTM_RELAYEVENT), 4u);
}

TEST_F(XSystemTipTest, TipShowsAfterThePointerRests) {
    CXSystemTip* tip = MakeTip(300);
    tip->ShowSystemTips(host, "resting tip", CRect(10, 10, 100, 60));
    POINT inside = TestHarness::ScreenPoint(host, 50, 30);
    // The pointer itself is moved as well as the message built, so that both agree on the
    // position. Client point (50, 30) lies inside the tool's rectangle of 10 to 100 by 10 to 60.
    harness.MoveMouse(inside);
    harness.PumpUntilIdle();
    MSG msg{host->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 30), harness.Now(), inside};
    tip->RelayEvent(&msg);
    // Relaying the move does not show the tip by itself; time has to pass with the pointer at
    // rest.
    harness.AdvanceTime(2000);
    EXPECT_EQ(harness.ToolTipLines(TipWindow(tip)), std::vector<std::string>{"resting tip"});
}

}  // namespace
