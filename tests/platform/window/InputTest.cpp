// Injected mouse and keyboard input: routing, cursors, capture, clipping,
// leave and hover tracking, double clicks and the pump's PreTranslate walk.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/TestHarness.h"

using ::testing::ElementsAre;

namespace {

// One recorded handler call. The meaning of wParam and point depends on the message, as set by the
// handler that recorded it.
struct Event {
    std::string window;
    UINT message;
    // Key flags for mouse messages, the key or character for keyboard messages, and for
    // WM_SETCURSOR the mouse message that caused it.
    WPARAM wParam;
    // Client coordinates, except for WM_CONTEXTMENU, which carries screen coordinates. It is (0,
    // 0) for messages recorded without a position.
    CPoint point;
};

// Records what its message handlers receive in a list shared by the windows of a test, so the
// order across windows can be checked. Handlers call the base class just where a test depends on
// the default processing.
class InputWnd : public CWnd {
public:
    InputWnd(std::vector<Event>* events, std::string name) : m_events(events), m_name(std::move(name)) {}

    // TRUE claims the message, which ends the walk and keeps it from being dispatched.
    BOOL m_translate = FALSE;  // PreTranslateMessage result
    // Null switches the recording off; tests of the walk point page and block at one shared list.
    std::vector<std::string>* m_preTranslated = nullptr;

    BOOL PreTranslateMessage(MSG* msg) override {
        // Paint messages are left out because they depend on what needs redrawing and would appear
        // among the input being checked. The entry is added before the result is returned, so a
        // window that stops the walk is still listed.
        if (m_preTranslated && msg->message != WM_PAINT)
            m_preTranslated->push_back(m_name + ":" + std::to_string(msg->message));
        return m_translate;
    }

protected:
    void Add(UINT message, WPARAM wParam, CPoint pt = CPoint(0, 0)) {
        m_events->push_back(Event{m_name, message, wParam, pt});
    }
    afx_msg void OnMouseMove(UINT flags, CPoint pt) { Add(WM_MOUSEMOVE, flags, pt); }
    afx_msg void OnLButtonDown(UINT flags, CPoint pt) { Add(WM_LBUTTONDOWN, flags, pt); }
    afx_msg void OnLButtonUp(UINT flags, CPoint pt) { Add(WM_LBUTTONUP, flags, pt); }
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt) { Add(WM_LBUTTONDBLCLK, flags, pt); }
    afx_msg void OnRButtonUp(UINT flags, CPoint pt) {
        Add(WM_RBUTTONUP, flags, pt);
        // The default processing turns the button release into WM_CONTEXTMENU. Without this call
        // no context menu message would follow.
        CWnd::OnRButtonUp(flags, pt);
    }
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt) {
        Add(WM_CONTEXTMENU, 0, pt);
        // The default processing hands the message on to the parent, which is how the page gets to
        // see a click on the block.
        CWnd::OnContextMenu(wnd, pt);
    }
    afx_msg void OnMouseLeave() { Add(WM_MOUSELEAVE, 0); }
    afx_msg void OnMouseHover(UINT flags, CPoint pt) { Add(WM_MOUSEHOVER, flags, pt); }
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
        // Stores the mouse message and not the hit-test code, so that a test can tell which input
        // the cursor request belongs to.
        Add(WM_SETCURSOR, message);
        // The base class asks the parent first and then sets the class cursor. The cursor checks
        // rely on this call.
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    afx_msg void OnKeyDown(UINT key, UINT, UINT) { Add(WM_KEYDOWN, key); }
    afx_msg void OnChar(UINT ch, UINT, UINT) { Add(WM_CHAR, ch); }
    afx_msg void OnCaptureChanged(CWnd*) { Add(WM_CAPTURECHANGED, 0); }

    std::vector<Event>* m_events;
    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

// A handler runs just when it has an entry here. Messages without one, such as WM_KEYUP, go to the
// default processing and leave no event.
BEGIN_MESSAGE_MAP(InputWnd, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is created by a member initializer, so this is the first place where a failure
        // can be reported.
        ASSERT_NE(host, nullptr);
        // The host's client area starts at screen (50, 40) and the page fills its top left corner,
        // so page coordinates are screen coordinates less (50, 40). The block adds another (100,
        // 100).
        page = Make("page", host, CRect(0, 0, 400, 300), pageClass);
        block = Make("block", page, CRect(100, 100, 200, 150), blockClass);
        // Drains what creating the windows queued, so that it does not turn up within a test's own
        // input.
        harness.PumpUntilIdle();
    }

    InputWnd* Make(const std::string& name, CWnd* parent, const CRect& rc, LPCSTR cls) {
        auto* wnd = new InputWnd(&events, name);
        // Takes ownership at once, before the window is created, so the object is freed even if
        // creation fails.
        owned.emplace_back(wnd);
        EXPECT_TRUE(wnd->Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                rc, parent, 0));
        return wnd;
    }

    // Keeps the order of arrival. Pass false where cursor requests would get in the way: the page
    // also receives those its child passes up.
    std::vector<UINT> MessagesOf(const std::string& name, bool withSetCursor = true) const {
        std::vector<UINT> messages;
        for (const Event& e : events)
            if (e.window == name && (withSetCursor || e.message != WM_SETCURSOR))
                messages.push_back(e.message);
        return messages;
    }

    void TrackLeave(CWnd* wnd) {
        // The hover time has no effect here because TME_HOVER is not requested. A request ends
        // once its leave is reported, so tests must arm it again for the next one.
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, wnd->m_hWnd, HOVER_DEFAULT};
        ASSERT_TRUE(_TrackMouseEvent(&tme));
    }

    // Must stay ahead of host and the window classes, since members are initialized in order of
    // declaration and host is created through the harness.
    TestHarness harness;
    std::vector<Event> events;
    // Declared after events, so the windows are destroyed while the list they write to still
    // exists.
    std::vector<std::unique_ptr<CWnd>> owned;
    CWnd* host = harness.CreateHostWindow(CRect(50, 40, 650, 440));
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive. The arrow is loaded through the module
    // instance, while the block's hand comes from the system with a null instance.
    LPCSTR pageClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           ::LoadCursor(AfxGetInstanceHandle(), IDC_ARROW));
    LPCSTR blockClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_HAND));
    InputWnd* page = nullptr;
    InputWnd* block = nullptr;
};

TEST_F(InputTest, MouseGoesToTheDeepestVisibleWindowAfterItsCursorIsSet) {
    // Becomes the screen point (155, 146): 50 + 100 + 5 across and 40 + 100 + 6 down. The handler
    // must get (5, 6) back.
    harness.MoveMouse(harness.ScreenPoint(block, 5, 6), MK_SHIFT);
    harness.PumpUntilIdle();
    // The child's default processing asks its parent first.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].window, "block");
    EXPECT_EQ(events[0].message, static_cast<UINT>(WM_SETCURSOR));
    // For a cursor request wParam holds the mouse message, so this ties the request to the move
    // and not to a button.
    EXPECT_EQ(events[0].wParam, static_cast<WPARAM>(WM_MOUSEMOVE));
    EXPECT_EQ(events[1].window, "page");
    EXPECT_EQ(events[1].message, static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(events[2].window, "block");
    EXPECT_EQ(events[2].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(events[2].point, CPoint(5, 6));
    EXPECT_EQ(events[2].wParam, static_cast<WPARAM>(MK_SHIFT));
    // The page lets the block show its own class cursor.
    EXPECT_EQ(harness.CurrentCursorId(), 32649u);

    events.clear();
    harness.MoveMouse(harness.ScreenPoint(page, 10, 10));
    block->ShowWindow(SW_HIDE);
    // (120, 120) lies within the block's rectangle, from (100, 100) to (200, 150). With the block
    // hidden the page has to receive it.
    harness.MoveMouse(harness.ScreenPoint(page, 120, 120));
    harness.PumpUntilIdle();
    // Both moves are injected before the queue is pumped, and both still arrive, each after its
    // own cursor request.
    EXPECT_THAT(MessagesOf("page"), ElementsAre(WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_MOUSEMOVE));
    EXPECT_EQ(harness.CurrentCursorId(), 32512u);  // the module instance's arrow
}

TEST_F(InputTest, CaptureTakesAllMouseInputInClientCoordinatesAndSkipsSetCursor) {
    POINT onLine = harness.ScreenPoint(page, 50, 50);
    // The button stays down through the moves below, which is why they carry MK_LBUTTON.
    harness.ButtonDown(onLine);
    harness.PumpUntilIdle();
    page->SetCapture();
    RECT clip{60, 60, 460, 200};
    ::ClipCursor(&clip);
    events.clear();
    harness.MoveMouse(harness.ScreenPoint(block, 5, 5));  // over the block
    harness.MoveMouse(POINT{10, 500});                    // outside, clamped to the clip
    harness.ButtonUp(POINT{10, 500});
    harness.PumpUntilIdle();
    // Two moves and a release, with no WM_SETCURSOR among them. Without the capture the first move
    // would have gone to the block.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].window, "page");
    // (5, 5) in the block is (105, 105) in the page, the window holding the capture.
    EXPECT_EQ(events[0].point, CPoint(105, 105));
    EXPECT_EQ(events[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    // The right and bottom edges of a clip are outside it, so (10, 500) is held at (60, 199). Less
    // the page's origin (50, 40) that gives (10, 159).
    EXPECT_EQ(events[1].point, CPoint(60 - 50, 199 - 40));
    EXPECT_EQ(events[2].message, static_cast<UINT>(WM_LBUTTONUP));
    // The flags show the state after the release, so MK_LBUTTON is gone.
    EXPECT_EQ(events[2].wParam, 0u);
    RECT seen;
    EXPECT_TRUE(harness.CursorClip(&seen));
    EXPECT_EQ(CRect(seen), CRect(clip));
    EXPECT_EQ(harness.Capture(), page->m_hWnd);

    ::ClipCursor(nullptr);
    ::ReleaseCapture();
    EXPECT_FALSE(harness.CursorClip(nullptr));
    EXPECT_EQ(harness.Capture(), nullptr);
    // Checked without pumping first: the window is told during ReleaseCapture itself, not through
    // the queue.
    EXPECT_EQ(MessagesOf("page").back(), static_cast<UINT>(WM_CAPTURECHANGED));
}

// A window that goes while it holds the capture (a page destroyed during a
// drag) releases it, telling the window before its WM_DESTROY; input then
// goes to the window under the pointer again.
TEST_F(InputTest, DestroyingTheCaptureWindowReleasesTheCapture) {
    block->SetCapture();
    harness.Spy().Clear();
    // Saved before the destruction, since the CWnd no longer holds its handle afterwards.
    HWND blockHandle = block->m_hWnd;
    // The block is destroyed as a child of the page, so the capture has to be released even though
    // DestroyWindow was called on its parent.
    page->DestroyWindow();
    const std::vector<UINT> received = harness.Spy().Received(blockHandle);
    EXPECT_EQ(harness.Capture(), nullptr);
    auto changed = std::find(received.begin(), received.end(), static_cast<UINT>(WM_CAPTURECHANGED));
    auto destroyed = std::find(received.begin(), received.end(), static_cast<UINT>(WM_DESTROY));
    ASSERT_NE(changed, received.end());
    // Both iterators point into the same list, so the smaller one is the message received earlier.
    EXPECT_LT(changed, destroyed);

    // Within the host this point is where the block used to be, so the move shows that nothing of
    // the page or the block still catches input there.
    harness.MoveMouse(harness.ScreenPoint(host, 150, 120));
    harness.PumpUntilIdle();
    EXPECT_EQ(::WindowFromPoint(harness.CursorPos()), host->m_hWnd);
    EXPECT_EQ(harness.Spy().Count(MessageSpy::Kind::Dispatched, host->m_hWnd, WM_MOUSEMOVE), 1u);
}

TEST_F(InputTest, LeaveTrackingReportsMovingOntoAChildAPopupOrAway) {
    // The pointer must be over the page before tracking is armed. Otherwise the leave is reported
    // right away, as the last part of this test shows.
    harness.MoveMouse(harness.ScreenPoint(page, 10, 10));
    harness.PumpUntilIdle();
    TrackLeave(page);
    EXPECT_EQ(harness.TrackingFlags(page->m_hWnd), static_cast<DWORD>(TME_LEAVE));
    harness.MoveMouse(harness.ScreenPoint(page, 20, 20));
    harness.MoveMouse(harness.ScreenPoint(block, 1, 1));
    harness.PumpUntilIdle();
    // The move to (20, 20) stays inside and triggers nothing; the step onto the block counts as
    // leaving, although the block is a child of the page.
    EXPECT_THAT(MessagesOf("page", false), ElementsAre(WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSELEAVE));
    // The request is used up by the leave, which is why TrackLeave is called again below.
    EXPECT_EQ(harness.TrackingFlags(page->m_hWnd), 0u);

    // Onto a pop-up above the page.
    CWnd popup;
    // Placed in screen coordinates at (300, 300), over the page, which reaches to (450, 340). It
    // is topmost, so the pointer meets it first.
    ASSERT_TRUE(popup.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE,
                               CRect(300, 300, 340, 340), host, 0));
    harness.MoveMouse(harness.ScreenPoint(page, 10, 10));
    harness.PumpUntilIdle();
    TrackLeave(page);
    events.clear();
    harness.MoveMouse(POINT{310, 310});
    harness.PumpUntilIdle();
    EXPECT_THAT(MessagesOf("page", false), ElementsAre(WM_MOUSELEAVE));

    // Arming while the pointer is elsewhere reports the leave at once.
    events.clear();
    TrackLeave(page);
    harness.PumpUntilIdle();
    // The pointer did not move, so there is not even a cursor request, just the leave.
    EXPECT_THAT(MessagesOf("page"), ElementsAre(WM_MOUSELEAVE));
}

TEST_F(InputTest, NoLeaveWhileCapturedUntilTheCaptureIsReleased) {
    harness.MoveMouse(harness.ScreenPoint(page, 10, 10));
    harness.PumpUntilIdle();
    TrackLeave(page);
    page->SetCapture();
    // Outside the page and the host, which starts at (50, 40). The capture keeps sending the page
    // its moves, so it does not count as left yet.
    harness.MoveMouse(POINT{5, 5});
    harness.PumpUntilIdle();
    std::vector<UINT> captured = MessagesOf("page");
    EXPECT_EQ(std::count(captured.begin(), captured.end(), static_cast<UINT>(WM_MOUSELEAVE)), 0);
    ::ReleaseCapture();
    harness.PumpUntilIdle();
    // The leave that was held back comes after WM_CAPTURECHANGED, once the pointer is found to be
    // elsewhere.
    EXPECT_EQ(MessagesOf("page").back(), static_cast<UINT>(WM_MOUSELEAVE));
}

TEST_F(InputTest, HoverIsReportedAfterThePointerRests) {
    harness.SetHoverTime(200);
    harness.MoveMouse(harness.ScreenPoint(block, 10, 10));
    harness.PumpUntilIdle();
    // HOVER_DEFAULT takes the hover time set above, 200 ms.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, block->m_hWnd, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    events.clear();
    harness.AdvanceTime(150);
    harness.MoveMouse(harness.ScreenPoint(block, 11, 10));  // inside the hover rectangle
    // 150 + 60 = 210 ms is past the 200. Had the one-pixel move started the wait again, just 60 ms
    // would have passed and no hover would be due.
    harness.AdvanceTime(60);
    EXPECT_THAT(MessagesOf("block"), ElementsAre(WM_SETCURSOR, WM_MOUSEMOVE, WM_MOUSEHOVER));
    // The hover reports where the pointer is now, not where it was when tracking was armed.
    EXPECT_EQ(events.back().point, CPoint(11, 10));
    // The hover half of the request is used up, while the leave half stays armed.
    EXPECT_EQ(harness.TrackingFlags(block->m_hWnd), static_cast<DWORD>(TME_LEAVE));
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndTheClock) {
    POINT pt = harness.ScreenPoint(page, 30, 30);
    harness.Click(pt);
    harness.Click(pt);  // at once: a double click
    harness.PumpUntilIdle();
    // The second click brings no WM_MOUSEMOVE, as the pointer is already there. Its press arrives
    // as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, not in addition to it.
    EXPECT_THAT(MessagesOf("page"), ElementsAre(WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR,
                                                WM_LBUTTONDOWN, WM_SETCURSOR, WM_LBUTTONUP,
                                                WM_SETCURSOR, WM_LBUTTONDBLCLK, WM_SETCURSOR,
                                                WM_LBUTTONUP));
    events.clear();
    harness.Click(pt);
    harness.AdvanceTime(600);  // longer than the double-click time
    harness.Click(pt);
    harness.PumpUntilIdle();
    // Also shows that the press right after the double click counts as a first press again, and is
    // not paired with the one before it.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const Event& e) { return e.message == WM_LBUTTONDOWN; }),
              2);

    // A class without CS_DBLCLKS gets two presses.
    events.clear();
    // Lies at the top right of the page, clear of the block, with a class style of 0.
    InputWnd* plain = Make("plain", page, CRect(300, 0, 350, 50), AfxRegisterWndClass(0));
    harness.DoubleClick(harness.ScreenPoint(plain, 5, 5));
    harness.PumpUntilIdle();
    auto downs = MessagesOf("plain");
    EXPECT_EQ(std::count(downs.begin(), downs.end(), static_cast<UINT>(WM_LBUTTONDOWN)), 2);
    EXPECT_EQ(std::count(downs.begin(), downs.end(), static_cast<UINT>(WM_LBUTTONDBLCLK)), 0);
}

TEST_F(InputTest, RightButtonUpRaisesContextMenuThatChildrenPassToTheirParent) {
    harness.Click(harness.ScreenPoint(block, 3, 4), TestHarness::Button::Right);
    harness.PumpUntilIdle();
    std::vector<Event> menus;
    // The click also brings moves and cursor requests; they are filtered out so that the chain
    // from release to menu can be checked by index.
    for (const Event& e : events)
        if (e.message == WM_CONTEXTMENU || e.message == WM_RBUTTONUP) menus.push_back(e);
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].window, "block");
    EXPECT_EQ(menus[0].message, static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(menus[1].window, "block");
    EXPECT_EQ(menus[1].message, static_cast<UINT>(WM_CONTEXTMENU));
    EXPECT_EQ(menus[2].window, "page");
    // The position stays in screen coordinates as it is passed up: (153, 144) for the point (3, 4)
    // in the block.
    EXPECT_EQ(menus[2].point, CPoint(harness.ScreenPoint(block, 3, 4)));
}

TEST_F(InputTest, DisabledChildrenPassTheirInputToTheWindowBelow) {
    block->SetFocus();
    block->EnableWindow(FALSE);
    // Disabling the focused window takes the focus away and gives it to no other window.
    EXPECT_EQ(harness.Focus(), nullptr);
    events.clear();
    harness.Click(harness.ScreenPoint(block, 5, 5));
    harness.PumpUntilIdle();
    // Not even a cursor request reaches the disabled block, so the page is treated as the window
    // under the pointer.
    EXPECT_TRUE(MessagesOf("block").empty());
    EXPECT_THAT(MessagesOf("page", false), ElementsAre(WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP));
}

TEST_F(InputTest, KeysGoToTheFocusWindowAndTranslateToCharacters) {
    block->SetFocus();
    events.clear();
    harness.PressKey(VK_DOWN);
    harness.KeyDown(VK_SHIFT);
    harness.PressKey('A');
    harness.KeyUp(VK_SHIFT);
    harness.PumpUntilIdle();
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Event& e : events) keys.emplace_back(e.message, e.wParam);
    // The arrow key and Shift give no WM_CHAR. 'A' is a key code here as well as a character:
    // without Shift held the WM_CHAR would carry 'a'. Key releases are not recorded.
    EXPECT_THAT(keys, ElementsAre(std::make_pair(static_cast<UINT>(WM_KEYDOWN), WPARAM(VK_DOWN)),
                                  std::make_pair(static_cast<UINT>(WM_KEYDOWN), WPARAM(VK_SHIFT)),
                                  std::make_pair(static_cast<UINT>(WM_KEYDOWN), WPARAM('A')),
                                  std::make_pair(static_cast<UINT>(WM_CHAR), WPARAM('A'))));
    EXPECT_EQ(events[0].window, "block");
}

TEST_F(InputTest, PreTranslateWalksFromTheTargetUpItsParentsForQueuedMessagesOnly) {
    std::vector<std::string> walked;
    page->m_preTranslated = &walked;
    block->m_preTranslated = &walked;
    harness.MoveMouse(harness.ScreenPoint(block, 1, 1));
    harness.PumpUntilIdle();
    // 512 is WM_MOUSEMOVE. The cursor request for the same move is missing because it is sent and
    // not queued. The host is a plain CWnd and records nothing.
    EXPECT_THAT(walked, ElementsAre("block:512", "page:512"));

    // A window that handles the message in PreTranslateMessage stops the
    // walk and the dispatch.
    walked.clear();
    events.clear();
    block->m_translate = TRUE;
    harness.MoveMouse(harness.ScreenPoint(block, 2, 2));
    block->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    block->SendMessage(WM_KEYDOWN, VK_RETURN, 0);  // sent: no walk
    harness.PumpUntilIdle();
    // 256 is WM_KEYDOWN, here for the posted Escape alone. The page is absent because the block
    // claims both messages.
    EXPECT_THAT(walked, ElementsAre("block:512", "block:256"));
    // The sent Return arrives at once, before the queue is pumped. The cursor request comes with
    // the move, but the move itself and the posted Escape were claimed and never dispatched.
    EXPECT_THAT(MessagesOf("block"), ElementsAre(WM_KEYDOWN, WM_SETCURSOR));
}

TEST_F(InputTest, ThreadObjectWalksUpToTheMainWindow) {
    std::vector<std::string> walked;
    page->m_preTranslated = &walked;
    block->m_preTranslated = &walked;
    // With a main window set, the thread object takes part in the walk. The expected order is the
    // same as without it.
    harness.SetMainWindow(host);
    ASSERT_EQ(AfxGetThread()->GetMainWnd(), host);
    harness.MoveMouse(harness.ScreenPoint(block, 1, 1));
    harness.PumpUntilIdle();
    EXPECT_THAT(walked, ElementsAre("block:512", "page:512"));
    // Afterwards AfxGetThread returns null, so code that uses its result must not run after this
    // point.
    harness.RemoveThreadObject();
    EXPECT_EQ(AfxGetThread(), nullptr);
}

}  // namespace
