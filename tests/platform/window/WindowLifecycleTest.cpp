// Creation, destruction and message maps of CWnd objects: the orders the
// page framework and the menus rely on.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/TestHarness.h"

using ::testing::ElementsAre;

namespace {

// Records every handled message by name into a shared log.
class LoggingWnd : public CWnd {
    DECLARE_DYNAMIC(LoggingWnd)
public:
    // The log is borrowed, not owned, and must outlive the object because the destructor still
    // writes to it. The name prefixes each entry, so that several windows can share one log and be
    // told apart.
    explicit LoggingWnd(std::vector<std::string>* log, std::string name = "wnd")
        : m_log(log), m_name(std::move(name)) {}
    ~LoggingWnd() override { m_log->push_back(m_name + " ~LoggingWnd"); }

    // OnCreate returns this value. Setting it to -1 makes the window refuse its own creation after
    // the base handler has accepted it.
    int m_createResult = 0;
    // Runs inside WM_CREATE, after the base handler has accepted, so a test can create further
    // windows while this creation is still in progress.
    std::function<void()> m_onCreate;

protected:
    void Log(const std::string& what) { m_log->push_back(m_name + " " + what); }

    // Logs before calling the base, so a refused creation still leaves an entry. If the base
    // returns -1, the hook is skipped.
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        Log(std::string("WM_CREATE attached=") + (m_hWnd && ::IsWindow(m_hWnd) ? "1" : "0"));
        if (CWnd::OnCreate(cs) == -1) return -1;
        if (m_onCreate) m_onCreate();
        return m_createResult;
    }
    afx_msg void OnDestroy() {
        Log("WM_DESTROY");
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy() {
        Log("WM_NCDESTROY");
        CWnd::OnNcDestroy();
    }
    afx_msg void OnSize(UINT type, int cx, int cy) {
        Log("WM_SIZE " + std::to_string(cx) + "x" + std::to_string(cy));
        CWnd::OnSize(type, cx, cy);
    }
    afx_msg void OnMove(int x, int y) {
        Log("WM_MOVE " + std::to_string(x) + "," + std::to_string(y));
        CWnd::OnMove(x, y);
    }
    afx_msg void OnShowWindow(BOOL show, UINT status) {
        // Logs the style bit beside the argument, because the two are separate: the entry shows
        // whether WS_VISIBLE had already changed when the message arrived.
        Log(std::string("WM_SHOWWINDOW ") + (show ? "1" : "0") +
            " visible=" + ((GetStyle() & WS_VISIBLE) ? "1" : "0"));
        CWnd::OnShowWindow(show, status);
    }
    // Records whether the handle was already cleared at this last callback. It must not delete the
    // object, since most tests here keep their windows on the stack.
    void PostNcDestroy() override { Log("PostNcDestroy hwnd=" + std::string(m_hWnd ? "set" : "null")); }

    std::vector<std::string>* m_log;
    std::string m_name;

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(LoggingWnd, CWnd)

BEGIN_MESSAGE_MAP(LoggingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

// A derived class that adds one handler and overrides another; the base
// handler is reached through an explicit call.
class DerivedWnd : public LoggingWnd {
    DECLARE_DYNAMIC(DerivedWnd)
public:
    using LoggingWnd::LoggingWnd;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        Log("derived WM_SIZE");
        // The explicit base call makes one WM_SIZE leave two entries, the derived one first.
        // Without it the map lookup would stop at this handler and the base would see nothing.
        LoggingWnd::OnSize(type, cx, cy);
    }
    afx_msg void OnTimer(UINT_PTR id) { Log("WM_TIMER " + std::to_string(id)); }

    DECLARE_MESSAGE_MAP()
};

// Names LoggingWnd as the base, not CWnd. IsKindOf follows this link, so a wrong base here would
// break the runtime class checks below.
IMPLEMENT_DYNAMIC(DerivedWnd, LoggingWnd)

BEGIN_MESSAGE_MAP(DerivedWnd, LoggingWnd)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class WindowLifecycleTest : public ::testing::Test {
protected:
    // Declared first, so it exists before the host window is made from it and is destroyed after
    // the other members.
    TestHarness harness;
    std::vector<std::string> log;
    CWnd* host = harness.CreateHostWindow(CRect(100, 50, 900, 650));
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                             ::LoadCursor(nullptr, IDC_ARROW));
    // WS_VISIBLE is left out on purpose: the windows start hidden, so the expected logs hold no
    // show or paint messages.
    const DWORD childStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
};

TEST_F(WindowLifecycleTest, CreateAttachesBeforeCreateAndSendsSizeAndMoveAfterIt) {
    LoggingWnd wnd(&log);
    // The rectangle holds edges, not a size: 110 - 10 by 70 - 20 gives the 100x50 of WM_SIZE, and
    // its top left corner gives the 10,20 of WM_MOVE.
    ASSERT_TRUE(wnd.Create(windowClass, "page", childStyle, CRect(10, 20, 110, 70), host, 0));
    EXPECT_THAT(log, ElementsAre("wnd WM_CREATE attached=1", "wnd WM_SIZE 100x50",
                                 "wnd WM_MOVE 10,20"));
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    EXPECT_FALSE(wnd.IsWindowVisible());
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "page");
}

TEST_F(WindowLifecycleTest, RefusedCreationsLeaveNoWindow) {
    int before = harness.LiveWindowCount();
    LoggingWnd refuses(&log);
    refuses.m_createResult = -1;
    EXPECT_FALSE(refuses.Create(windowClass, "", childStyle, CRect(0, 0, 0, 0), host, 0));
    EXPECT_EQ(refuses.m_hWnd, nullptr);
    // The window already existed when WM_CREATE refused it, so it goes through full destruction.
    // WM_SIZE and WM_MOVE are missing because they follow an accepted WM_CREATE.
    EXPECT_THAT(log, ElementsAre("wnd WM_CREATE attached=1", "wnd WM_DESTROY", "wnd WM_NCDESTROY",
                                 "wnd PostNcDestroy hwnd=null"));

    log.clear();
    LoggingWnd orphan(&log);
    // A child style without a parent fails before any message is sent, yet PostNcDestroy still
    // runs once. An override therefore has to cope with a window that never existed.
    EXPECT_FALSE(orphan.Create(windowClass, "", childStyle, CRect(0, 0, 0, 0), nullptr, 0));
    EXPECT_THAT(log, ElementsAre("wnd PostNcDestroy hwnd=null"));

    log.clear();
    // Makes one creation fail. The creation of the next object then succeeds, which shows that the
    // failure is used up and leaves nothing behind.
    harness.FailWindowCreations(1);
    LoggingWnd injected(&log);
    EXPECT_FALSE(injected.Create(windowClass, "", childStyle, CRect(0, 0, 0, 0), host, 0));
    EXPECT_THAT(log, ElementsAre("wnd PostNcDestroy hwnd=null"));
    LoggingWnd next(&log);
    EXPECT_TRUE(next.Create(windowClass, "", childStyle, CRect(0, 0, 0, 0), host, 0));
    // Destroyed by hand because its destructor would run after the count below, which would then
    // be one too high.
    next.DestroyWindow();
    EXPECT_EQ(harness.LiveWindowCount(), before);
}

TEST_F(WindowLifecycleTest, NestedCreationInsideCreateBelongsToItsOwnObject) {
    LoggingWnd outer(&log, "outer");
    LoggingWnd popup(&log, "popup");
    // Runs while the creation of outer is unfinished, so two creations are open at once. A handle
    // attached to the wrong object would show up in the FromHandle check below.
    outer.m_onCreate = [&] {
        ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "menu",
                                   WS_POPUP, CRect(0, 0, 0, 0), &outer, 0));
    };
    ASSERT_TRUE(outer.Create(windowClass, "", childStyle, CRect(0, 0, 10, 10), host, 0));
    EXPECT_EQ(CWnd::FromHandle(popup.m_hWnd), &popup);
    // A pop-up created under a child window is owned by its top-level window.
    EXPECT_EQ(harness.Owner(popup.m_hWnd), host->m_hWnd);
    // A pop-up has an owner instead of a parent, and GetParent returns that owner. It is host
    // although &outer was passed, because outer is itself a child.
    EXPECT_EQ(popup.GetParent(), host);
    EXPECT_EQ(outer.GetParent(), host);
}

TEST_F(WindowLifecycleTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    LoggingWnd parent(&log, "parent");
    LoggingWnd child(&log, "child");
    LoggingWnd popup(&log, "popup");
    ASSERT_TRUE(parent.Create(windowClass, "", childStyle, CRect(0, 0, 100, 100), host, 0));
    ASSERT_TRUE(child.Create(windowClass, "", childStyle, CRect(0, 0, 10, 10), &parent, 0));
    // Owned by host, not by parent, so it has to survive both destructions below.
    ASSERT_TRUE(popup.CreateEx(0, windowClass, "", WS_POPUP, CRect(0, 0, 10, 10), host, 0));
    // Kept in a local because m_hWnd is null once the window is gone.
    HWND parentHandle = parent.m_hWnd;
    log.clear();

    parent.DestroyWindow();
    // WM_DESTROY goes down the tree while the children still exist, and WM_NCDESTROY comes back
    // up. The child is finished, PostNcDestroy included, before the parent gets its own
    // WM_NCDESTROY.
    EXPECT_THAT(log, ElementsAre("parent WM_DESTROY", "child WM_DESTROY", "child WM_NCDESTROY",
                                 "child PostNcDestroy hwnd=null", "parent WM_NCDESTROY",
                                 "parent PostNcDestroy hwnd=null"));
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(parentHandle));

    // Destroying a top-level window takes the windows it owns first.
    log.clear();
    CWnd* second = harness.CreateHostWindow(CRect(0, 0, 10, 10));
    LoggingWnd owned(&log, "owned");
    ASSERT_TRUE(owned.CreateEx(0, windowClass, "", WS_POPUP, CRect(0, 0, 1, 1), second, 0));
    log.clear();
    second->DestroyWindow();
    EXPECT_THAT(log, ElementsAre("owned WM_DESTROY", "owned WM_NCDESTROY",
                                 "owned PostNcDestroy hwnd=null"));
    EXPECT_TRUE(::IsWindow(popup.m_hWnd));
}

TEST_F(WindowLifecycleTest, SpySeesTheMessagesOfCreationShowingMovingAndDestruction) {
    CWnd wnd;
    harness.Spy().Clear();
    ASSERT_TRUE(wnd.CreateEx(0, windowClass, "", WS_POPUP, CRect(0, 0, 10, 10), host, 0));
    // The spy is asked by handle, and DestroyWindow clears m_hWnd, so the value is saved first.
    HWND h = wnd.m_hWnd;
    wnd.ShowWindow(SW_SHOWNA);
    // Changes place and size together, from 10x10 at 0,0 to 20x20 at 5,5. Here WM_MOVE comes
    // before WM_SIZE, the reverse of the order during creation.
    wnd.SetWindowPos(&CWnd::wndTopMost, 5, 5, 20, 20, SWP_NOACTIVATE);
    wnd.MoveWindow(5, 5, 20, 20);  // nothing changes: no message
    wnd.DestroyWindow();
    EXPECT_THAT(harness.Spy().Received(h),
                ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                            WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
                            WM_WINDOWPOSCHANGING, WM_DESTROY, WM_NCDESTROY));
}

TEST_F(WindowLifecycleTest, HandlesAreNeverReused) {
    std::vector<HWND> seen;
    for (int i = 0; i < 20; ++i) {
        // Goes out of scope at the end of each pass, so its window is destroyed before the next
        // one is created, the moment when a handle could most easily be given out again.
        CWnd wnd;
        ASSERT_TRUE(wnd.Create(windowClass, "", childStyle, CRect(0, 0, 1, 1), host, 0));
        seen.push_back(wnd.m_hWnd);
    }
    // Sorting brings equal handles together, so that adjacent_find detects a repeat from any two
    // passes, not just neighbouring ones.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    for (HWND h : seen) EXPECT_FALSE(::IsWindow(h));
    // A dead handle gives null and not a temporary object.
    EXPECT_EQ(CWnd::FromHandle(seen.front()), nullptr);
}

// More windows than the lookup keeps lately found, looked up in turns and
// each destroyed right after a lookup: every live handle names its own
// window, and a destroyed one names none.
TEST_F(WindowLifecycleTest, EveryLookupFindsTheWindowOfItsHandleOrNone) {
    // Held by pointer so that the objects keep their addresses when the vector grows; the handle
    // lookup has to return those same addresses.
    std::vector<std::unique_ptr<CWnd>> windows;
    for (int i = 0; i < 300; ++i) {
        windows.push_back(std::make_unique<CWnd>());
        // Control ids run from 1 to 300, all different, so a lookup that returned a neighbour
        // would also give the wrong id.
        ASSERT_TRUE(windows.back()->Create(windowClass, "", childStyle, CRect(i, 0, i + 1, 1), host, i + 1));
    }
    // In the second round each window is looked up again after 299 others, so a lookup that
    // remembers recent results has to replace its entries correctly.
    for (int round = 0; round < 2; ++round)
        for (const auto& wnd : windows) {
            ASSERT_EQ(wnd.get(), CWnd::FromHandlePermanent(wnd->m_hWnd));
            ASSERT_EQ(wnd->GetDlgCtrlID(), ::GetDlgCtrlID(wnd->m_hWnd));
        }
    std::vector<HWND> destroyed;
    for (size_t i = 0; i < windows.size(); i += 3) {
        HWND hwnd = windows[i]->m_hWnd;
        // This lookup comes right before the destruction on purpose: the handle is then the one
        // found last, and a remembered result that outlived its window would be caught below.
        ASSERT_TRUE(::IsWindow(hwnd));
        windows[i]->DestroyWindow();
        destroyed.push_back(hwnd);
    }
    for (HWND hwnd : destroyed) {
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        // Indexes 0, 3, 6 up to 297 were destroyed, 100 windows; the other 200 must still be
        // found.
        if (i % 3 != 0) {
            EXPECT_EQ(windows[i].get(), CWnd::FromHandlePermanent(windows[i]->m_hWnd));
        }
    }
}

TEST_F(WindowLifecycleTest, DestructorOfLiveWindowReachesOnlyBaseHandlers) {
    auto* wnd = new LoggingWnd(&log);
    ASSERT_TRUE(wnd->Create(windowClass, "", childStyle, CRect(0, 0, 1, 1), host, 0));
    HWND handle = wnd->m_hWnd;
    log.clear();
    // When the CWnd destructor destroys the window, the LoggingWnd part is already gone, so
    // neither its handlers nor its PostNcDestroy run. Cleanup placed in them needs a DestroyWindow
    // call before the delete.
    delete wnd;
    EXPECT_THAT(log, ElementsAre("wnd ~LoggingWnd"));
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(WindowLifecycleTest, MessageMapsSearchMostDerivedFirstThenDefault) {
    DerivedWnd wnd(&log);
    ASSERT_TRUE(wnd.Create(windowClass, "", childStyle, CRect(0, 0, 10, 10), host, 0));
    log.clear();
    // Only the size changes, from 10x10 to 20x30 at the same place, so no WM_MOVE entry is
    // expected.
    wnd.MoveWindow(0, 0, 20, 30);
    wnd.SendMessage(WM_TIMER, 7, 0);
    wnd.SendMessage(WM_CREATE, 0, 0);  // the inherited entry still answers
    EXPECT_THAT(log, ElementsAre("wnd derived WM_SIZE", "wnd WM_SIZE 20x30", "wnd WM_TIMER 7",
                                 "wnd WM_CREATE attached=1"));
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(LoggingWnd)));
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ(wnd.GetRuntimeClass()->m_lpszClassName, "DerivedWnd");
    LoggingWnd base(&log);
    // The relation goes one way: a base object is not a kind of its derived class.
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(DerivedWnd)));
}

// Default() runs the default processing of the message being dispatched,
// with its own parameters, also when another message was sent meanwhile.
class CursorWnd : public CWnd {
protected:
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
        // A message sent from inside the handler must not disturb Default().
        SendMessage(WM_NCHITTEST, 0, MAKELPARAM(-5, -5));
        // The nested message has its own parameters. If they stayed current after it returned, the
        // default processing reached from here would work on WM_NCHITTEST and leave the cursor
        // alone.
        return CWnd::OnSetCursor(wnd, hitTest, message);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CursorWnd, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST_F(WindowLifecycleTest, DefaultUsesTheMessageBeingDispatched) {
    CursorWnd wnd;
    HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    LPCSTR handClass = AfxRegisterWndClass(0, hand);
    ASSERT_TRUE(wnd.Create(handClass, "", childStyle, CRect(0, 0, 10, 10), host, 0));
    ::SetCursor(nullptr);
    // The cursor was cleared just before, so finding the hand afterwards proves that default
    // processing took the class cursor for this WM_SETCURSOR.
    LRESULT result =
        wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(::GetCursor(), hand);
}

TEST_F(WindowLifecycleTest, FromHandleGivesTemporaryObjectsForForeignWindows) {
    // Created through the plain API without a CWnd object, so there is no permanent object for the
    // handle.
    HWND foreign = ::CreateWindowEx(0, windowClass, "", WS_CHILD, 0, 0, 5, 5, host->m_hWnd, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(foreign, nullptr);
    CWnd* temporary = CWnd::FromHandle(foreign);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, foreign);
    // Repeated calls return the same temporary object while the window lives. After its
    // destruction the handle gives null, so such a pointer should not be kept.
    EXPECT_EQ(CWnd::FromHandle(foreign), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_FALSE(temporary->IsKindOf(RUNTIME_CLASS(LoggingWnd)));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    ::DestroyWindow(foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), nullptr);
}

TEST_F(WindowLifecycleTest, WindowlessObjectsAnswerSafely) {
    CWnd wnd;
    // Starts with non-zero values so that the check below can see the failed call zeroing the
    // rectangle instead of leaving it untouched.
    CRect rc(1, 2, 3, 4);
    EXPECT_FALSE(wnd.GetClientRect(&rc));
    EXPECT_TRUE(rc.IsRectNull());
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_EQ(wnd.SetTimer(1, 10, nullptr), 0u);
    EXPECT_FALSE(wnd.DestroyWindow());
    // Has no result to check; the call just has to return without a window.
    wnd.Invalidate();
}

}  // namespace

TEST_F(WindowLifecycleTest, ExtremePositionsAndSizesStayInTheCoordinateRange) {
    CWnd* child = harness.CreateChildWindow(host, CRect(0, 0, 10, 10));
    // The bottom edge, INT32_MAX + INT32_MAX, does not fit in 32 bits, so the values must be
    // limited before edges are added up.
    child->MoveWindow(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX);
    CRect rc = harness.WindowRect(child->m_hWnd);
    EXPECT_EQ(rc.Width(), 1 << 24);
    EXPECT_EQ(rc.Height(), 1 << 24);
    // The position is limited to -(1 << 24) in the parent's coordinates. The host's left edge at
    // 100 then gives 100 - 16777216 = -16777116 on the screen.
    EXPECT_EQ(rc.left, 100 - (1 << 24));
    harness.PumpUntilIdle();
}
