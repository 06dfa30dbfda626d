// Activation: what SetFocus, SetActiveWindow, button presses, hiding and
// destroying tell the windows, in order, and where the focus ends up.
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/TestHarness.h"

using ::testing::ElementsAre;

namespace {

using Lines = std::vector<std::string>;

// The log of every probe window, with names for handles.
struct ActivationLog {
    // Filled by ProbeWnd::WindowProc before a message is processed, so a line stands above the
    // lines of whatever that processing sets off.
    std::vector<std::string> lines;
    // Filled by the fixture's helpers once a window exists. Entries stay after a window is
    // destroyed, so its handle can still be named then.
    std::map<HWND, std::string> names;

    // A null handle reads "none" and one missing from names reads "?". A window is "?" while it is
    // still being created, since the helpers record its handle after Create or CreateEx returns.
    std::string Name(HWND hwnd) const {
        if (!hwnd) return "none";
        auto found = names.find(hwnd);
        return found == names.end() ? "?" : found->second;
    }
    // Compares whole lines, so a part of a line such as "press" alone finds nothing.
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Other messages come back as their decimal number, so an unexpected one shows up in a failed
// comparison instead of being lost.
std::string MouseMessageName(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN: return "lbuttondown";
    case WM_RBUTTONDOWN: return "rbuttondown";
    case WM_MBUTTONDOWN: return "mbuttondown";
    case WM_LBUTTONDBLCLK: return "lbuttondblclk";
    default: return std::to_string(message);
    }
}

// Logs the messages of activation, focus and presses with the state the
// window system reports while each one arrives.
class ProbeWnd : public CWnd {
public:
    ProbeWnd(ActivationLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    // MA_ACTIVATE, MA_ACTIVATEANDEAT, MA_NOACTIVATE and MA_NOACTIVATEANDEAT are all nonzero, so 0
    // is free to mean "no answer of its own".
    LRESULT m_mouseActivateAnswer = 0;  // 0: the default processing answers
    // The default processing is what gives an activated window the focus. Skipping it lets a test
    // make a window active while the focus stays in another one.
    bool m_keepFocusOnActivate = false; // WM_ACTIVATE without the default processing

protected:
    // The line is built and stored before the base class runs, because the default processing can
    // send further messages and change the focus. Both overrides come after the logging, so a
    // message answered here is still in the log.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        std::string line = Describe(message, wParam, lParam);
        if (!line.empty()) m_log->lines.push_back(m_name + " " + line);
        if (message == WM_MOUSEACTIVATE && m_mouseActivateAnswer) return m_mouseActivateAnswer;
        if (message == WM_ACTIVATE && m_keepFocusOnActivate) return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string Name(WPARAM handle) const { return m_log->Name(reinterpret_cast<HWND>(handle)); }
    // Asks the window system at the moment the message arrives. This is how the tests see whether
    // the focus had already moved when a window was told.
    std::string Focus() const { return " focus=" + m_log->Name(::GetFocus()); }

    // Returns an empty string for a message that is not of interest, and WindowProc then logs
    // nothing.
    std::string Describe(UINT message, WPARAM wParam, LPARAM lParam) const {
        // Indexed by the activation state: WA_INACTIVE is 0, WA_ACTIVE is 1 and WA_CLICKACTIVE is
        // 2.
        static const char* const kStates[] = {"inactive", "active", "click"};
        switch (message) {
        case WM_NCACTIVATE:
            return "ncactivate " + std::to_string(wParam) + " active=" + m_log->Name(::GetActiveWindow());
        case WM_ACTIVATE:
            // The low word of wParam holds the state and the high word tells whether the window is
            // minimized, so the whole wParam must not be used as the index. The other window's
            // handle comes in lParam.
            return std::string("activate ") + kStates[LOWORD(wParam)] + " other=" +
                   Name(static_cast<WPARAM>(lParam)) + Focus();
        case WM_KILLFOCUS:
            return "killfocus new=" + Name(wParam) + Focus();
        case WM_SETFOCUS:
            return "setfocus old=" + Name(wParam);
        case WM_MOUSEACTIVATE:
            // The low word of lParam is the hit-test code, 1 (HTCLIENT) for the client area, and
            // the high word is the mouse message that caused the question.
            return "mouseactivate top=" + Name(wParam) + " hit=" + std::to_string(LOWORD(lParam)) +
                   " " + MouseMessageName(HIWORD(lParam));
        case WM_SETCURSOR:
            // Cursor requests for plain pointer moves are dropped as noise. Those for a button
            // press are kept, since their place after the activation is part of what is tested.
            return HIWORD(lParam) == WM_MOUSEMOVE ? "" : "setcursor " + MouseMessageName(HIWORD(lParam));
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return "press " + MouseMessageName(message);
        case WM_WINDOWPOSCHANGING:
            return "poschanging";
        case WM_WINDOWPOSCHANGED:
            return "poschanged";
        case WM_SHOWWINDOW:
            return "show " + std::to_string(wParam);
        case WM_DESTROY:
            return "destroy";
        default:
            return "";
        }
    }

    // Not owned. The log must outlive the window, which still logs "destroy" while it goes away.
    ActivationLog* m_log;
    std::string m_name;
};

class ActivationTest : public ::testing::Test {
protected:
    // Two overlapping top-level windows with a child each; B, shown last, is
    // active and its child b has the focus.
    void SetUp() override {
        // A is shown first and B second, so B ends up active and above A. They overlap from (300,
        // 300) to (400, 400), which is why activating A has to raise it.
        A = TopLevel("A", CRect(100, 100, 400, 400));
        a = Child("a", A, CRect(10, 10, 100, 100));
        B = TopLevel("B", CRect(300, 300, 600, 600));
        b = Child("b", B, CRect(10, 10, 100, 100));
        // Showing B gave the focus to B itself, so it has to be moved into the child explicitly.
        b->SetFocus();
        ASSERT_EQ(harness.ActiveWindow(), B->m_hWnd);
        // Drops what the setup caused, so that a test can compare the complete log with what its
        // own action did.
        log.lines.clear();
    }

    ProbeWnd* Make(const std::string& name) {
        // The windows are held by pointer, so the address returned here stays valid when the
        // vector grows.
        windows.push_back(std::make_unique<ProbeWnd>(&log, name));
        return windows.back().get();
    }
    ProbeWnd* TopLevel(const std::string& name, const CRect& rc, DWORD exStyle = 0) {
        ProbeWnd* wnd = Make(name);
        EXPECT_TRUE(wnd->CreateEx(exStyle, windowClass, name.c_str(), WS_POPUP | WS_CLIPCHILDREN, rc,
                                  nullptr, 0));
        // The handle is named before the window is shown, because showing it activates it and
        // those lines need the name.
        log.names[wnd->m_hWnd] = name;
        wnd->ShowWindow(SW_SHOW);
        return wnd;
    }
    ProbeWnd* Child(const std::string& name, CWnd* parent, const CRect& rc) {
        ProbeWnd* wnd = Make(name);
        // Created visible, with no ShowWindow call. A child window is never the active window, so
        // adding one leaves the activation as it was.
        EXPECT_TRUE(wnd->Create(windowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, parent, 0));
        log.names[wnd->m_hWnd] = name;
        return wnd;
    }
    // A pop-up owned by owner, shown without activation.
    ProbeWnd* Owned(const std::string& name, CWnd* owner, const CRect& rc, DWORD exStyle = 0) {
        ProbeWnd* wnd = Make(name);
        // Created hidden and empty; the SetWindowPos below gives it its place and shows it in one
        // step. ShowWindow(SW_SHOW) would activate it.
        EXPECT_TRUE(wnd->CreateEx(exStyle, windowClass, name.c_str(), WS_POPUP, CRect(0, 0, 0, 0), owner, 0));
        log.names[wnd->m_hWnd] = name;
        // With no SWP_NOZORDER the null first argument means HWND_TOP, so the pop-up also goes to
        // the top of its band. Q in the last test relies on this to start above B.
        wnd->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                          SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return wnd;
    }

    // A press at a screen point, the pointer moved there first; the log
    // holds what the press alone caused.
    void Press(POINT pt, TestHarness::Button button = TestHarness::Button::Left) {
        // The move is pumped and its lines are cleared before the button goes down, so the
        // pointer's arrival is not mixed with the press.
        harness.MoveMouse(pt);
        harness.PumpUntilIdle();
        log.lines.clear();
        harness.ButtonDown(pt, button);
        harness.PumpUntilIdle();
    }
    // Tests let go of the button after a press, so that the next press does not start with a
    // button still held.
    void Release(POINT pt, TestHarness::Button button = TestHarness::Button::Left) {
        harness.ButtonUp(pt, button);
        harness.PumpUntilIdle();
    }

    // Declared first and so destroyed last: the windows go while the harness still exists.
    TestHarness harness;
    ActivationLog log;
    std::vector<std::unique_ptr<ProbeWnd>> windows;  // destroyed before the log
    // Class style 0 leaves out CS_DBLCLKS, so quick presses at one point, as in the table of
    // answers to WM_MOUSEACTIVATE, stay "lbuttondown" and do not turn into double clicks.
    LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    ProbeWnd* A = nullptr;
    ProbeWnd* a = nullptr;
    ProbeWnd* B = nullptr;
    ProbeWnd* b = nullptr;
};

TEST_F(ActivationTest, SetFocusInAnInactiveWindowActivatesItFirstWithoutTheDefaultMovingTheFocus) {
    // The focus goes from b straight to a. A line "A setfocus" between them would mean that A's
    // default processing of WM_ACTIVATE had taken the focus on the way.
    a->SetFocus();
    // A comes to the top, B is told first, then A; the focus moves last.
    EXPECT_EQ(log.lines, (Lines{"A poschanging", "A poschanged",
                                       "B ncactivate 0 active=A",
                                       "B activate inactive other=A focus=b",
                                       "A ncactivate 1 active=A",
                                       "A activate active other=B focus=b",
                                       "b killfocus new=a focus=a",
                                       "a setfocus old=b"}));
    EXPECT_EQ(harness.ActiveWindow(), A->m_hWnd);
    EXPECT_EQ(harness.Focus(), a->m_hWnd);
    EXPECT_EQ(harness.ZOrder().front(), A->m_hWnd);

    // Within the active window only the focus moves.
    ProbeWnd* a2 = Child("a2", A, CRect(150, 10, 200, 60));
    log.lines.clear();
    a2->SetFocus();
    // a2 shares its top-level window with a, so there are no position or activation lines, just
    // the two focus messages.
    EXPECT_EQ(log.lines, (Lines{"a killfocus new=a2 focus=a2", "a2 setfocus old=a"}));
}

TEST_F(ActivationTest, ActivatedWindowTakesTheFocusUnlessItIsAlreadyInside) {
    // Unlike SetFocus on a child, this names no target for the focus, so the default processing of
    // WM_ACTIVATE puts it on A itself, after A has logged "activate active".
    A->SetActiveWindow();
    EXPECT_EQ(log.lines, (Lines{"A poschanging", "A poschanged",
                                       "B ncactivate 0 active=A",
                                       "B activate inactive other=A focus=b",
                                       "A ncactivate 1 active=A",
                                       "A activate active other=B focus=b",
                                       "b killfocus new=A focus=A",
                                       "A setfocus old=b"}));
    EXPECT_EQ(harness.Focus(), A->m_hWnd);

    // The focus left inside B while A is active: activating B again moves
    // no focus.
    b->SetFocus();
    // A now returns from WM_ACTIVATE without the default processing, so the next call makes A
    // active while the focus stays on b. The assertion after it makes sure this state was reached.
    A->m_keepFocusOnActivate = true;
    A->SetActiveWindow();
    ASSERT_EQ(harness.Focus(), b->m_hWnd);
    log.lines.clear();
    B->SetActiveWindow();
    // b lies inside B, so B's default processing finds the focus in place already. No killfocus or
    // setfocus line may follow.
    EXPECT_EQ(log.lines, (Lines{"B poschanging", "B poschanged",
                                       "A ncactivate 0 active=B",
                                       "A activate inactive other=B focus=b",
                                       "B ncactivate 1 active=B",
                                       "B activate active other=A focus=b"}));
    EXPECT_EQ(harness.Focus(), b->m_hWnd);
}

TEST_F(ActivationTest, ShowingActivatesUnlessToldNotTo) {
    ProbeWnd* shown = TopLevel("C", CRect(0, 0, 50, 50));
    EXPECT_EQ(harness.ActiveWindow(), shown->m_hWnd);
    EXPECT_EQ(harness.Focus(), shown->m_hWnd);
    // The focus leaves b because C takes it on activation, not because b was changed in any way.
    EXPECT_TRUE(log.Has("b killfocus new=C focus=C"));

    // D is kept from activation by its extended style although ShowWindow(SW_SHOW) is used, and E
    // by the SWP_NOACTIVATE flag in Owned. C has to stay active through both.
    ProbeWnd* noActivate = TopLevel("D", CRect(0, 0, 50, 50), WS_EX_NOACTIVATE);
    ProbeWnd* owned = Owned("E", A, CRect(0, 0, 50, 50));
    EXPECT_TRUE(noActivate->IsWindowVisible());
    EXPECT_TRUE(owned->IsWindowVisible());
    EXPECT_EQ(harness.ActiveWindow(), shown->m_hWnd);
}

TEST_F(ActivationTest, ClickActivatesTheTopLevelWindowWhichTakesTheFocus) {
    // Works out to the screen point (115, 115): A at 100, a at 10 within it, and 5 more. B starts
    // at 300, so it does not cover the point.
    POINT pt = TestHarness::ScreenPoint(a, 5, 5);
    // The activation is logged as "click" here, where SetFocus and SetActiveWindow give "active".
    Press(pt);
    // The child asks its parent; the press itself follows the activation
    // and moves no focus into the child.
    EXPECT_EQ(log.lines, (Lines{"a mouseactivate top=A hit=1 lbuttondown",
                                       "A mouseactivate top=A hit=1 lbuttondown",
                                       "A poschanging", "A poschanged",
                                       "B ncactivate 0 active=A",
                                       "B activate inactive other=A focus=b",
                                       "A ncactivate 1 active=A",
                                       "A activate click other=B focus=b",
                                       "b killfocus new=A focus=A",
                                       "A setfocus old=b",
                                       "a setcursor lbuttondown",
                                       "A setcursor lbuttondown",
                                       "a press lbuttondown"}));
    EXPECT_EQ(harness.ActiveWindow(), A->m_hWnd);
    // The probes do not call SetFocus on a press, so the focus rests on the top-level window and
    // not on the child that was clicked.
    EXPECT_EQ(harness.Focus(), A->m_hWnd);
    Release(pt);
}

TEST_F(ActivationTest, ClickInTheActiveWindowMovesNoFocus) {
    ProbeWnd* b2 = Child("b2", B, CRect(150, 10, 200, 60));
    // Puts the focus on a child that is not clicked. If a press moved the focus to b or B, the
    // last check would see it.
    b2->SetFocus();
    POINT onChild = TestHarness::ScreenPoint(b, 5, 5);
    Press(onChild);
    // b is still asked although its top-level window is active, and the question travels up to B,
    // but no activation lines follow.
    EXPECT_EQ(log.lines, (Lines{"b mouseactivate top=B hit=1 lbuttondown",
                                       "B mouseactivate top=B hit=1 lbuttondown",
                                       "b setcursor lbuttondown",
                                       "B setcursor lbuttondown",
                                       "b press lbuttondown"}));
    Release(onChild);

    // The active window itself is not asked.
    POINT onWindow = TestHarness::ScreenPoint(B, 250, 250);
    // The point (250, 250) is clear of b and b2, so B itself is hit.
    Press(onWindow);
    EXPECT_EQ(log.lines, (Lines{"B setcursor lbuttondown", "B press lbuttondown"}));
    Release(onWindow);
    EXPECT_EQ(harness.ActiveWindow(), B->m_hWnd);
    EXPECT_EQ(harness.Focus(), b2->m_hWnd);
}

TEST_F(ActivationTest, TheAnswerToMouseActivateDecidesActivationAndDelivery) {
    // Placed right of A and B so that nothing covers it, and with WS_EX_NOACTIVATE so that its
    // default answer differs from A's.
    ProbeWnd* C = TopLevel("C", CRect(700, 100, 800, 200), WS_EX_NOACTIVATE);
    struct Case {
        ProbeWnd* target;
        POINT at;  // client coordinates, clear of children and other windows
        LRESULT answer;
        TestHarness::Button button;
        bool activated;
        bool delivered;
        // The line looked for in the log. When delivered is false, it is the line that must be
        // missing.
        const char* press;
    };
    using Button = TestHarness::Button;
    // Activation and delivery vary independently. MA_ACTIVATEANDEAT activates but swallows the
    // press, while MA_NOACTIVATE does the opposite. The two rows for C show that an explicit
    // MA_ACTIVATE wins over WS_EX_NOACTIVATE.
    const Case cases[] = {
        {A, {250, 50}, 0, Button::Left, true, true, "A press lbuttondown"},
        {A, {250, 50}, MA_ACTIVATE, Button::Right, true, true, "A press rbuttondown"},
        {A, {250, 50}, 0, Button::Middle, true, true, "A press mbuttondown"},
        {A, {250, 50}, MA_NOACTIVATE, Button::Left, false, true, "A press lbuttondown"},
        {A, {250, 50}, MA_ACTIVATEANDEAT, Button::Left, true, false, "A press lbuttondown"},
        {A, {250, 50}, MA_NOACTIVATEANDEAT, Button::Left, false, false, "A press lbuttondown"},
        {C, {20, 20}, 0, Button::Left, false, true, "C press lbuttondown"},  // WS_EX_NOACTIVATE
        {C, {20, 20}, MA_ACTIVATE, Button::Left, true, true, "C press lbuttondown"},
    };
    for (const Case& c : cases) {
        // Brings back the starting state, since a previous case may have left its target active.
        b->SetFocus();
        ASSERT_EQ(harness.ActiveWindow(), B->m_hWnd);
        c.target->m_mouseActivateAnswer = c.answer;
        POINT pt = TestHarness::ScreenPoint(c.target, c.at.x, c.at.y);
        Press(pt, c.button);
        SCOPED_TRACE(log.Name(c.target->m_hWnd) + " answer " + std::to_string(c.answer));
        ASSERT_FALSE(log.lines.empty());
        // rfind with position 0 can match just at the start of the string, so 0 means "begins
        // with". The question to the target must come before anything else.
        EXPECT_EQ(log.lines.front().rfind(log.Name(c.target->m_hWnd) + " mouseactivate", 0), 0u);
        // Without activation both stay where the loop put them: B active and b focused.
        EXPECT_EQ(harness.ActiveWindow(), c.activated ? c.target->m_hWnd : B->m_hWnd);
        EXPECT_EQ(harness.Focus(), c.activated ? c.target->m_hWnd : b->m_hWnd);
        EXPECT_EQ(log.Has(c.press), c.delivered);
        Release(pt, c.button);
        c.target->m_mouseActivateAnswer = 0;
    }
}

TEST_F(ActivationTest, PressWhileAWindowHasTheCaptureActivatesNothing) {
    // The point pressed next lies over A, yet the capture sends the press to B. There is no
    // mouseactivate and no setcursor line, so nobody is asked about activation.
    B->SetCapture();
    POINT pt = TestHarness::ScreenPoint(A, 20, 20);
    Press(pt);
    EXPECT_EQ(log.lines, (Lines{"B press lbuttondown"}));
    EXPECT_EQ(harness.ActiveWindow(), B->m_hWnd);
    // Let go while B still has the capture, so the release goes to B as well.
    Release(pt);
    ::ReleaseCapture();
}

TEST_F(ActivationTest, HidingOrDestroyingTheActiveWindowActivatesItsOwner) {
    A->SetActiveWindow();  // on top, so that activating it again moves nothing
    // Topmost, so P sits above A without A losing the top place among the ordinary windows. The
    // handover to A therefore logs no position lines.
    ProbeWnd* P = Owned("P", A, CRect(50, 50, 100, 100), WS_EX_TOPMOST);
    P->SetFocus();
    ASSERT_EQ(harness.ActiveWindow(), P->m_hWnd);
    log.lines.clear();
    P->ShowWindow(SW_HIDE);
    // After its visibility is cleared the owner takes over.
    EXPECT_EQ(log.lines, (Lines{"P show 0",
                                       "P ncactivate 0 active=A",
                                       "P activate inactive other=A focus=P",
                                       "A ncactivate 1 active=A",
                                       "A activate active other=P focus=P",
                                       "P killfocus new=A focus=A",
                                       "A setfocus old=P"}));

    // Shows P again without activating it; the SetFocus after it makes P active, so that
    // destroying it has an activation to hand over.
    P->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    P->SetFocus();
    log.lines.clear();
    P->DestroyWindow();
    // The owner takes over before P gets WM_DESTROY, while P can still be told that it lost the
    // activation and the focus. No "show" line appears here.
    EXPECT_EQ(log.lines, (Lines{"P ncactivate 0 active=A",
                                       "P activate inactive other=A focus=P",
                                       "A ncactivate 1 active=A",
                                       "A activate active other=P focus=P",
                                       "P killfocus new=A focus=A",
                                       "A setfocus old=P",
                                       "P destroy"}));

    // Without an owner nothing is active afterwards.
    B->SetFocus();
    log.lines.clear();
    B->ShowWindow(SW_HIDE);
    // A is still visible but gets nothing: the handover goes to an owner, not to the next window
    // in the order. Other windows are therefore named "none".
    EXPECT_EQ(log.lines, (Lines{"B show 0",
                                       "B ncactivate 0 active=none",
                                       "B activate inactive other=none focus=B",
                                       "B killfocus new=none focus=none"}));
    EXPECT_EQ(harness.ActiveWindow(), nullptr);
    EXPECT_EQ(harness.Focus(), nullptr);
}

TEST_F(ActivationTest, ActivationRaisesTheWindowOnlyWhenCoveredAndKeepsWhatItOwnsAbove) {
    ProbeWnd* Q = Owned("Q", A, CRect(150, 150, 250, 250));
    // Q was shown on top without activation, so it stands above B although its owner A is below B.
    EXPECT_THAT(harness.ZOrder(), ElementsAre(Q->m_hWnd, B->m_hWnd, A->m_hWnd));
    a->SetFocus();
    // A passes B but stays under Q, the window it owns.
    EXPECT_THAT(harness.ZOrder(), ElementsAre(Q->m_hWnd, A->m_hWnd, B->m_hWnd));

    // A topmost window above it is of another band: nothing moves.
    ProbeWnd* T = Owned("T", nullptr, CRect(0, 0, 20, 20), WS_EX_TOPMOST);
    // Makes T active, so that the SetActiveWindow below is a real change of activation and not a
    // call on the active window.
    T->SetFocus();
    log.lines.clear();
    A->SetActiveWindow();
    // Just T and A's own pop-up Q are above A now, and neither is a reason to raise it.
    EXPECT_FALSE(log.Has("A poschanging"));
    EXPECT_EQ(harness.ActiveWindow(), A->m_hWnd);
}

}  // namespace
