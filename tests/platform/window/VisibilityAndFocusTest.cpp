// Showing, hiding, moving and focus: the synchronous orders the pages and
// the menus depend on.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/TestHarness.h"

using ::testing::ElementsAre;

namespace {

// Logs visibility, size and focus messages with what the window system
// reports while each one is handled.
class ProbeWnd : public CWnd {
public:
    ProbeWnd(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    // The hooks run inside the handler, after its own log entry, so messages they cause appear
    // later in the log.
    std::function<void(bool)> m_onShow;
    std::function<void(CWnd*)> m_onKillFocus;

protected:
    void Log(const std::string& text) { m_log->push_back(m_name + " " + text); }

    afx_msg void OnShowWindow(BOOL show, UINT status) {
        CWnd::OnShowWindow(show, status);
        // The visibility is read while the message is being handled, which shows whether the state
        // changed before or after the notification.
        Log(std::string(show ? "show" : "hide") + " visible=" + (IsWindowVisible() ? "1" : "0"));
        if (m_onShow) m_onShow(show != FALSE);
    }
    afx_msg void OnSize(UINT, int cx, int cy) {
        // The client size is asked for again and logged beside the message's own numbers. Equal
        // values show that the new size was already in force when WM_SIZE arrived.
        CRect rc;
        GetClientRect(&rc);
        Log("size " + std::to_string(cx) + "x" + std::to_string(cy) + " client=" +
            std::to_string(rc.Width()) + "x" + std::to_string(rc.Height()));
    }
    afx_msg void OnSetFocus(CWnd* old) {
        Log(std::string("setfocus from ") + (old ? "window" : "none"));
    }
    afx_msg void OnKillFocus(CWnd* next) {
        CWnd::OnKillFocus(next);
        Log(std::string("killfocus visible=") + (IsWindowVisible() ? "1" : "0"));
        if (m_onKillFocus) m_onKillFocus(next);
    }

    // Not owned, and shared by all the windows of a test, so that one list shows the order across
    // windows.
    std::vector<std::string>* m_log;
    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeWnd, CWnd)
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

class VisibilityAndFocusTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(host, nullptr); }

    // The child starts hidden because WS_VISIBLE is left out. Creation may write to the log, so
    // tests clear it after their set-up.
    ProbeWnd* Child(const std::string& name, CWnd* parent, const CRect& rc) {
        auto* wnd = new ProbeWnd(&log, name);
        // The object is handed to its owner before the window is created, so it is freed even when
        // creation fails. The returned pointer is only borrowed.
        owned.emplace_back(wnd);
        EXPECT_TRUE(wnd->Create(windowClass, "", WS_CHILD | WS_CLIPSIBLINGS, rc, parent, 0));
        return wnd;
    }
    // Starts hidden and with no size. Tests place and show it with SetWindowPos.
    ProbeWnd* Popup(const std::string& name, CWnd* parent) {
        auto* wnd = new ProbeWnd(&log, name);
        owned.emplace_back(wnd);
        EXPECT_TRUE(wnd->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "menu",
                                  WS_POPUP, CRect(0, 0, 0, 0), parent, 0));
        return wnd;
    }

    TestHarness harness;
    std::vector<std::string> log;
    // Declared after the log and the harness, so the windows are destroyed while both still exist.
    std::vector<std::unique_ptr<CWnd>> owned;
    // The origin at (100, 100) is the offset that the expected screen coordinates below contain.
    CWnd* host = harness.CreateHostWindow(CRect(100, 100, 700, 500));
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
};

TEST_F(VisibilityAndFocusTest, ShowWindowNotifiesBeforeTheFlagChangesAndOnlyOnChange) {
    ProbeWnd* page = Child("page", host, CRect(0, 0, 100, 100));
    ProbeWnd* block = Child("block", page, CRect(0, 0, 10, 10));
    log.clear();
    block->ShowWindow(SW_SHOWNORMAL);  // the page is still hidden
    // IsWindowVisible also needs every ancestor to be visible, while the window's own style bit is
    // already set.
    EXPECT_FALSE(block->IsWindowVisible());
    EXPECT_TRUE(block->GetStyle() & WS_VISIBLE);
    page->ShowWindow(SW_SHOW);
    // A repeated call changes nothing and so sends nothing. The second hide below behaves the same
    // way.
    page->ShowWindow(SW_SHOW);
    EXPECT_TRUE(block->IsWindowVisible());
    page->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_HIDE);
    // Sent once per change, to that window only, before WS_VISIBLE changes.
    EXPECT_THAT(log, ElementsAre("block show visible=0", "page show visible=0",
                                 "page hide visible=1"));
}

TEST_F(VisibilityAndFocusTest, FocusCanBeSetInsideWindowsThatAreNotYetVisible) {
    ProbeWnd* page = Child("page", host, CRect(0, 0, 100, 100));
    ProbeWnd* block = Child("block", page, CRect(0, 0, 10, 10));
    block->ShowWindow(SW_SHOWNORMAL);
    // The focus moves from within the page's own notification, when the page is not yet visible,
    // so SetFocus must not insist on visibility.
    page->m_onShow = [&](bool show) {
        if (show) block->SetFocus();
    };
    log.clear();
    page->ShowWindow(SW_SHOW);
    EXPECT_THAT(log, ElementsAre("page show visible=0", "block setfocus from window"));
    EXPECT_EQ(::GetFocus(), block->m_hWnd);
}

TEST_F(VisibilityAndFocusTest, SetFocusSendsKillThenSetSynchronously) {
    ProbeWnd* a = Child("a", host, CRect(0, 0, 10, 10));
    ProbeWnd* b = Child("b", host, CRect(20, 0, 30, 10));
    a->ShowWindow(SW_SHOW);
    b->ShowWindow(SW_SHOW);
    a->SetFocus();
    log.clear();
    CWnd* seenNew = nullptr;
    HWND focusDuringKill = nullptr;
    a->m_onKillFocus = [&](CWnd* next) {
        seenNew = next;
        // Read inside the handler to see which window counts as focused while the old one is being
        // told.
        focusDuringKill = ::GetFocus();
    };
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(b->SetFocus(), a);
    EXPECT_THAT(log, ElementsAre("a killfocus visible=1", "b setfocus from window"));
    EXPECT_EQ(seenNew, b);
    // The focus has already moved to the new window when WM_KILLFOCUS arrives.
    EXPECT_EQ(focusDuringKill, b->m_hWnd);
    log.clear();
    // The window already has the focus, so neither message is sent.
    b->SetFocus();
    EXPECT_TRUE(log.empty());
}

TEST_F(VisibilityAndFocusTest, HidingAFocusedChildKeepsTheFocusOnIt) {
    ProbeWnd* block = Child("block", host, CRect(0, 0, 10, 10));
    block->ShowWindow(SW_SHOW);
    block->SetFocus();
    block->ShowWindow(SW_HIDE);
    // Hiding a child leaves the focus where it is, unlike hiding a focused pop-up.
    EXPECT_EQ(::GetFocus(), block->m_hWnd);
}

TEST_F(VisibilityAndFocusTest, HidingAFocusedPopupMovesTheFocusToItsOwnerAfterHiding) {
    ProbeWnd* block = Child("block", host, CRect(0, 0, 10, 10));
    ProbeWnd* menu = Popup("menu", block);
    ProbeWnd* submenu = Popup("submenu", menu);
    // A child window cannot be an owner, so the top-level window above the block takes that role.
    // The menu is top-level itself and owns its submenu directly.
    EXPECT_EQ(harness.Owner(menu->m_hWnd), host->m_hWnd);
    EXPECT_EQ(harness.Owner(submenu->m_hWnd), menu->m_hWnd);
    // SWP_NOACTIVATE shows the menu without taking activation, so the host is still active until
    // SetFocus.
    menu->SetWindowPos(&CWnd::wndTopMost, 10, 10, 50, 50, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    EXPECT_EQ(harness.ActiveWindow(), host->m_hWnd);
    menu->SetFocus();  // activates the pop-up, a top-level window of its own
    EXPECT_TRUE(harness.IsTopmost(menu->m_hWnd));
    EXPECT_EQ(harness.ActiveWindow(), menu->m_hWnd);
    log.clear();
    menu->ShowWindow(SW_HIDE);
    // The hide message comes while the menu is still visible, and the focus leaves only after it
    // has gone.
    EXPECT_THAT(log, ElementsAre("menu hide visible=1", "menu killfocus visible=0"));
    EXPECT_EQ(::GetFocus(), host->m_hWnd);
    EXPECT_EQ(harness.ActiveWindow(), host->m_hWnd);
}

TEST_F(VisibilityAndFocusTest, AFocusChangeThatHidesTheLosingPopupLeavesTheNewFocus) {
    // The menus close themselves when they lose the focus; the window that
    // takes the focus keeps it.
    ProbeWnd* block = Child("block", host, CRect(0, 0, 10, 10));
    block->ShowWindow(SW_SHOW);
    ProbeWnd* menu = Popup("menu", block);
    menu->SetWindowPos(&CWnd::wndTopMost, 0, 0, 5, 5, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    menu->SetFocus();
    menu->m_onKillFocus = [&](CWnd*) {
        // Hides the menu in the middle of a focus change. By then it no longer has the focus, so
        // hiding must not pass the focus on to the owner.
        if (menu->IsWindowVisible()) menu->ShowWindow(SW_HIDE);
    };
    log.clear();
    block->SetFocus();
    // The nested hide finishes inside the kill handler, and only then does the block hear that it
    // has the focus.
    EXPECT_THAT(log, ElementsAre("menu killfocus visible=1", "menu hide visible=1",
                                 "block setfocus from window"));
    EXPECT_EQ(::GetFocus(), block->m_hWnd);
}

TEST_F(VisibilityAndFocusTest, DestroyingTheFocusWindowMovesTheFocusToItsParent) {
    ProbeWnd* page = Child("page", host, CRect(0, 0, 100, 100));
    ProbeWnd* block = Child("block", page, CRect(0, 0, 10, 10));
    block->SetFocus();
    log.clear();
    block->DestroyWindow();
    // Neither window was ever shown, yet the page still receives the focus from its destroyed
    // child.
    EXPECT_THAT(log, ElementsAre("block killfocus visible=0", "page setfocus from window"));
    EXPECT_EQ(::GetFocus(), page->m_hWnd);
}

TEST_F(VisibilityAndFocusTest, MoveWindowSendsSizeSynchronouslyOnlyWhenTheSizeChanges) {
    ProbeWnd* page = Child("page", host, CRect(0, 0, 0, 0));
    log.clear();
    page->MoveWindow(10, 10, 300, 200, TRUE);
    // Only the position differs from the previous call, so no size message is sent. The next call
    // widens the page by one pixel and does send one.
    page->MoveWindow(20, 20, 300, 200, TRUE);
    page->MoveWindow(20, 20, 301, 200, TRUE);
    EXPECT_THAT(log, ElementsAre("page size 300x200 client=300x200", "page size 301x200 client=301x200"));
    CRect rc;
    page->GetWindowRect(&rc);
    // The host's origin of 100 plus 20 gives 120 on both axes. The right edge is 120 + 301 = 421
    // and the bottom is 120 + 200 = 320.
    EXPECT_EQ(rc, CRect(120, 120, 421, 320));
}

TEST_F(VisibilityAndFocusTest, CoordinatesConvertThroughEveryAncestor) {
    ProbeWnd* page = Child("page", host, CRect(10, 20, 400, 300));
    ProbeWnd* block = Child("block", page, CRect(5, 6, 50, 60));
    CPoint pt(1, 2);
    block->ClientToScreen(&pt);
    // Across: 1 + 5 + 10 + 100 = 116. Down: 2 + 6 + 20 + 100 = 128.
    EXPECT_EQ(pt, CPoint(116, 128));
    CRect rc(0, 0, 10, 10);
    block->ClientToScreen(&rc);
    page->ScreenToClient(&rc);
    // Going up to the screen and back down to the page cancels the offsets of the host and the
    // page, which leaves only the block's own (5, 6).
    EXPECT_EQ(rc, CRect(5, 6, 15, 16));
    // The left edge is 100 + 10 + 5 = 115 and the top is 100 + 20 + 6 = 126. Adding the block's
    // size of 45 by 54 gives 160 and 180.
    EXPECT_EQ(harness.WindowRect(block->m_hWnd), CRect(115, 126, 160, 180));
}

TEST_F(VisibilityAndFocusTest, TopmostWindowsStayAboveOthers) {
    ProbeWnd* menu = Popup("menu", host);
    menu->SetWindowPos(&CWnd::wndTopMost, 0, 0, 5, 5, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Created after the menu was shown, so it would lie above the menu if the topmost flag did not
    // count.
    CWnd* later = harness.CreateHostWindow(CRect(0, 0, 10, 10));
    std::vector<HWND> order = harness.ZOrder();
    // A lower index is nearer the top. A handle missing from the list gets the list's length and
    // so ranks below all others.
    auto position = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    EXPECT_LT(position(menu->m_hWnd), position(later->m_hWnd));
    // Among ordinary windows the newer one lies above the older.
    EXPECT_LT(position(later->m_hWnd), position(host->m_hWnd));
}

}  // namespace
