/*
 * Drives the window system for tests: it resets the shared state, creates plain coloured windows,
 * injects mouse and key input, moves the virtual clock and reads back pixels and window state.
 * Input is only queued by the input helpers; it takes effect when PumpUntilIdle or AdvanceTime
 * runs the loop. The state belongs to the process and not to the harness, so the constructor
 * resets it and the destructor takes back the windows, faults and thread changes made through the
 * harness.
 */
#include "platform/window/TestHarness.h"

#include <algorithm>

#include "platform/graphics/CDC.h"
#include "platform/graphics/PixelTarget.h"
#include "platform/image/PngWriter.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CommCtrl.h"
#include "platform/window/ToolTipControl.h"
#include "platform/window/VirtualScreen.h"
#include "platform/window/WindowObjectLink.h"
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace {

uint32_t PixelAt(int x, int y) {
    const Screen& screen = System::Get().screen;
    // Points off the screen read as 0 and not as an error, so captures may reach over the edge.
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
    return screen.pixels[static_cast<size_t>(y) * screen.width + x];
}

void ResetSystemState() {
    System& system = System::Get();
    {
        // The queue is shared with threads that post messages, so it is emptied under its lock;
        // the block ends the lock before the rest of the reset.
        std::lock_guard<std::mutex> lock(system.queueMutex);
        system.queue.clear();
        system.quitPosted = false;
    }
    // Virtual time moves only when the test moves it. The switch keeps the current time, so the
    // clock need not start at zero and tests should compare differences.
    system.clock.SetMode(ClockMode::Virtual);
    system.settings = Settings{};
    std::fill(std::begin(system.buttons), std::end(system.buttons), false);
    std::fill(std::begin(system.buttonsAsync), std::end(system.buttonsAsync), false);
    std::fill(std::begin(system.keys), std::end(system.keys), false);
    std::fill(std::begin(system.keysAsync), std::end(system.keysAsync), false);
    std::fill(std::begin(system.toggled), std::end(system.toggled), false);
    system.lastClick = LastClick{};
    system.tracking.clear();
    system.focus = nullptr;
    system.active = nullptr;
    system.activatedForFocus = nullptr;
    system.capture = nullptr;
    system.clipCursor = false;
    system.cursor = nullptr;
    system.cursorPos = POINT{0, 0};
    system.failLoadCursor = false;
    system.creationFault = nullptr;
    system.screen.desktopPixel = 0;
    SetVirtualScreenSize(1920, 1080);
    // Recording starts last, so the test begins with an empty record whatever the steps above have
    // sent.
    system.spy.Clear();
    system.spy.Start();
}

// The harness's host and child windows: each erases to its colour.
class HarnessWindow : public CWnd {
public:
    explicit HarnessWindow(COLORREF background) : m_background(background) {}

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        CRect client;
        GetClientRect(&client);
        if (pDC) pDC->FillSolidRect(&client, m_background);
        // Tells BeginPaint that the background is done, so fErase stays FALSE.
        return TRUE;
    }

    COLORREF m_background;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HarnessWindow, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LPCSTR HarnessWindowClass() {
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
}

// Gives a view into the screen's own pixels, not a copy, cut to the screen's edges. An area wholly
// outside gives an empty surface.
PixelSurface SurfaceOf(const RECT& area) {
    PixelSurface screen = GetVirtualScreenSurface();
    RECT rc{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
            std::min<LONG>(area.right, screen.width), std::min<LONG>(area.bottom, screen.height)};
    if (rc.right <= rc.left || rc.bottom <= rc.top) return PixelSurface{};
    // The view starts at the area's first pixel: on a screen 1920 wide, (100, 50) is pixel 50 *
    // 1920 + 100 = 96100. The stride stays that of the screen, since each row of the view is
    // followed by the rest of the screen's row.
    return PixelSurface{screen.topRow + static_cast<size_t>(rc.top) * screen.width + rc.left,
                        static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top),
                        screen.strideBytes};
}

}  // namespace

COLORREF TestHarness::Pixels::ColorAt(int x, int y) const { return PixelToColor(At(x, y)); }

// Remembers the thread object that was current, so the destructor can put it back.
TestHarness::TestHarness() : m_previousThread(AfxGetThread()) { ResetSystemState(); }

TestHarness::~TestHarness() {
    // Windows go in reverse order of creation, so a child made after its host is destroyed before
    // it.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) it->reset();
    m_windows.clear();
    // The harness's own thread object dies below and needs no main window put back; a thread
    // object from elsewhere does.
    if (m_mainWindowThread && m_mainWindowThread != m_thread.get())
        m_mainWindowThread->m_pMainWnd = m_previousMainWnd;
    // Must come before the harness's thread object is freed, or the current thread would point at
    // a dead object.
    if (m_threadChanged) AfxSetThread(m_previousThread);
    m_thread.reset();
    System& system = System::Get();
    // Faults and recording are switched off so that they do not reach into code that runs after
    // the test.
    system.creationFault = nullptr;
    system.failLoadCursor = false;
    system.spy.Stop();
    system.spy.Clear();
    AfxDeleteTemporaryWindowObjects();
}

// ---------------------------------------------------------------------------
// Screen and settings

void TestHarness::SetScreenSize(int width, int height) { SetVirtualScreenSize(width, height); }

void TestHarness::SetDesktopColor(COLORREF color) { ::SetDesktopColor(color); }

void TestHarness::SetDoubleClick(UINT milliseconds, int width, int height) {
    // Changes last until the next harness is built, whose reset restores the defaults.
    Settings& settings = System::Get().settings;
    settings.doubleClickTime = milliseconds;
    settings.doubleClickWidth = width;
    settings.doubleClickHeight = height;
}

void TestHarness::SetHoverTime(UINT milliseconds) { System::Get().settings.hoverTime = milliseconds; }

// ---------------------------------------------------------------------------
// Windows

CWnd* TestHarness::Adopt(std::unique_ptr<CWnd> wnd) {
    // The harness owns the window from here on. The pointer handed out stays valid as the list
    // grows, because the list holds owning pointers and not the windows themselves.
    m_windows.push_back(std::move(wnd));
    return m_windows.back().get();
}

CWnd* TestHarness::CreateHostWindow(const RECT& screenRect, bool visible, COLORREF background) {
    auto wnd = std::make_unique<HarnessWindow>(background);
    // A top-level window without a parent. WS_CLIPCHILDREN means that invalidating the host does
    // not by itself invalidate its children.
    DWORD style = WS_POPUP | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
    // On failure, for instance through an injected creation fault, the object is freed here and
    // the caller gets null.
    if (!wnd->CreateEx(0, HarnessWindowClass(), "host", style, screenRect, nullptr, 0))
        return nullptr;
    return Adopt(std::move(wnd));
}

CWnd* TestHarness::CreateChildWindow(CWnd* parent, const RECT& rect, DWORD style,
                                     COLORREF background) {
    auto wnd = std::make_unique<HarnessWindow>(background);
    // WS_CHILD is added whatever style the test passes; visibility is left to that style.
    if (!wnd->CreateEx(0, HarnessWindowClass(), "child", style | WS_CHILD, rect, parent, 0))
        return nullptr;
    return Adopt(std::move(wnd));
}

POINT TestHarness::ScreenPoint(HWND hwnd, int clientX, int clientY) {
    POINT pt{clientX, clientY};
    ::ClientToScreen(hwnd, &pt);
    return pt;
}

// ---------------------------------------------------------------------------
// Input

void TestHarness::QueueMouse(int kind, POINT screen, int button, UINT keys, short delta) {
    // The common path for mouse input: it fills one event, injects it and notes the position.
    // Button and wheel delta are zero where they do not apply.
    InputEvent event;
    event.kind = static_cast<InputEvent::Kind>(kind);
    event.pt = screen;
    event.button = button;
    event.keys = keys;
    event.wheelDelta = delta;
    InjectInput(event);
    // The last position queued, which the button and wheel helpers compare with to decide whether
    // a move is needed.
    m_pointer = screen;
}

void TestHarness::MoveMouse(POINT screen, UINT keys) {
    QueueMouse(InputEvent::MouseMove, screen, 0, keys);
}

void TestHarness::ButtonDown(POINT screen, Button button, UINT keys) {
    // A real mouse has to travel before it can press, so a press at a new place queues a move
    // first. At the same place no move is added, and a Click queues at most one.
    if (screen.x != m_pointer.x || screen.y != m_pointer.y) MoveMouse(screen, keys);
    QueueMouse(InputEvent::ButtonDown, screen, static_cast<int>(button), keys);
}

void TestHarness::ButtonUp(POINT screen, Button button, UINT keys) {
    if (screen.x != m_pointer.x || screen.y != m_pointer.y) MoveMouse(screen, keys);
    QueueMouse(InputEvent::ButtonUp, screen, static_cast<int>(button), keys);
}

void TestHarness::Click(POINT screen, Button button, UINT keys) {
    ButtonDown(screen, button, keys);
    ButtonUp(screen, button, keys);
}

void TestHarness::DoubleClick(POINT screen, Button button, UINT keys) {
    // Two full clicks without moving the clock in between. The second queues no move, since the
    // pointer is already there.
    Click(screen, button, keys);
    Click(screen, button, keys);
}

void TestHarness::Wheel(POINT screen, short delta, UINT keys) {
    // The wheel turns at the pointer, so the pointer is brought there first.
    if (screen.x != m_pointer.x || screen.y != m_pointer.y) MoveMouse(screen, keys);
    QueueMouse(InputEvent::Wheel, screen, 0, keys, delta);
}

void TestHarness::KeyDown(UINT virtualKey) {
    InputEvent event;
    event.kind = InputEvent::KeyDown;
    event.virtualKey = virtualKey;
    InjectInput(event);
}

void TestHarness::KeyUp(UINT virtualKey) {
    InputEvent event;
    event.kind = InputEvent::KeyUp;
    event.virtualKey = virtualKey;
    InjectInput(event);
}

void TestHarness::PressKey(UINT virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

// ---------------------------------------------------------------------------
// The loop and the clock

int TestHarness::PumpUntilIdle() { return AfxPumpMessagesUntilIdle(); }

// Moves virtual time forward in steps, stopping at each timer or hover deadline on the way so that
// handlers run at the time they were due. From 1000 with an advance of 250 and a single deadline
// at 1100, the clock goes to 1100, the loop runs, and the clock then goes to 1250.
void TestHarness::AdvanceTime(DWORD milliseconds) {
    System& system = System::Get();
    // Fixed before the first pump, so the end time does not depend on what the handlers do.
    uint64_t target = system.clock.Now() + milliseconds;
    // Messages already waiting are handled at the old time; timers they set are then counted from
    // it.
    PumpUntilIdle();
    for (;;) {
        // Asked again on each round, because the handlers just run may have set or removed timers.
        uint64_t next = std::min(NextTimerDeadline(), NextHoverDeadline());
        // A deadline exactly at the target still fires inside the loop.
        if (next > target) break;
        system.clock.AdvanceTo(next);
        PumpUntilIdle();
    }
    system.clock.AdvanceTo(target);
    PumpUntilIdle();
}

// Runs no messages, so timers that fall due wait for the next pump. This imitates a program that
// was busy for a while.
void TestHarness::AdvanceClockOnly(DWORD milliseconds) { System::Get().clock.Advance(milliseconds); }

// Cut to 32 bits, so it wraps after about 49.7 days of clock time.
DWORD TestHarness::Now() const { return static_cast<DWORD>(System::Get().clock.Now()); }

// Makes one timer due now without moving the clock, then runs the loop; everything else that waits
// is handled as well. Returns false when the window has no timer with this id.
bool TestHarness::FireTimer(HWND hwnd, UINT_PTR id) {
    System& system = System::Get();
    auto found = std::find_if(system.timers.begin(), system.timers.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (found == system.timers.end()) return false;
    found->due = system.clock.Now();
    PumpUntilIdle();
    return true;
}

// ---------------------------------------------------------------------------
// Pixels

uint32_t TestHarness::ScreenPixel(int x, int y) const { return PixelAt(x, y); }

COLORREF TestHarness::ScreenColor(int x, int y) const { return PixelToColor(PixelAt(x, y)); }

uint32_t TestHarness::WindowPixel(HWND hwnd, int clientX, int clientY) const {
    // Reads what is on the screen at that point, so if another window covers it, that window's
    // pixel is returned.
    POINT pt = ScreenPoint(hwnd, clientX, clientY);
    return PixelAt(pt.x, pt.y);
}

COLORREF TestHarness::WindowColor(HWND hwnd, int clientX, int clientY) const {
    return PixelToColor(WindowPixel(hwnd, clientX, clientY));
}

// Copies pixels row by row and keeps the requested size: parts off the screen are filled with 0,
// whereas the PNG functions cut them off.
TestHarness::Pixels TestHarness::CaptureScreen(const RECT* area) const {
    const Screen& screen = System::Get().screen;
    RECT rc = area ? *area : RECT{0, 0, screen.width, screen.height};
    Pixels pixels;
    // An inverted rectangle gives an empty picture and not a negative size.
    pixels.width = std::max(0, static_cast<int>(rc.right - rc.left));
    pixels.height = std::max(0, static_cast<int>(rc.bottom - rc.top));
    pixels.data.reserve(static_cast<size_t>(pixels.width) * pixels.height);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) pixels.data.push_back(PixelAt(x, y));
    return pixels;
}

TestHarness::Pixels TestHarness::CaptureWindow(HWND hwnd) const {
    // Captures the window's place on the screen, including whatever lies over it.
    RECT rc = WindowRect(hwnd);
    return CaptureScreen(&rc);
}

bool TestHarness::SaveScreenPng(const char* path, const RECT* area) const {
    const Screen& screen = System::Get().screen;
    // Saves only the part that lies on the screen, so the image can be smaller than the area asked
    // for.
    return SavePixelSurfacePng(SurfaceOf(area ? *area : RECT{0, 0, screen.width, screen.height}),
                               path);
}

bool TestHarness::SaveWindowPng(HWND hwnd, const char* path) const {
    return SavePixelSurfacePng(SurfaceOf(WindowRect(hwnd)), path);
}

// ---------------------------------------------------------------------------
// State

HWND TestHarness::Capture() const { return ::GetCapture(); }

bool TestHarness::CursorClip(RECT* rect) const {
    System& system = System::Get();
    // Without an active clip the caller gets an empty rectangle and not the leftover of an earlier
    // clip.
    if (rect) *rect = system.clipCursor ? system.clipRect : RECT{0, 0, 0, 0};
    return system.clipCursor;
}

POINT TestHarness::CursorPos() const { return System::Get().cursorPos; }

HCURSOR TestHarness::CurrentCursor() const { return ::GetCursor(); }

UINT TestHarness::CurrentCursorId() const { return SystemCursorId(::GetCursor()); }

HWND TestHarness::Focus() const { return ::GetFocus(); }

HWND TestHarness::ActiveWindow() const { return ::GetActiveWindow(); }

bool TestHarness::IsVisible(HWND hwnd) const { return ::IsWindowVisible(hwnd) != FALSE; }

DWORD TestHarness::Style(HWND hwnd) const {
    return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE));
}

DWORD TestHarness::ExStyle(HWND hwnd) const {
    return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_EXSTYLE));
}

bool TestHarness::IsTopmost(HWND hwnd) const {
    Window* window = System::Get().Find(hwnd);
    // Only a top-level window counts as topmost; the style bit on a child is ignored.
    return window && window->IsTopLevel() && (window->exStyle & WS_EX_TOPMOST);
}

RECT TestHarness::WindowRect(HWND hwnd) const {
    // Starts as zeros, which is the answer if the call leaves it unfilled.
    RECT rc{0, 0, 0, 0};
    ::GetWindowRect(hwnd, &rc);
    return rc;
}

RECT TestHarness::ClientRect(HWND hwnd) const {
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(hwnd, &rc);
    return rc;
}

HWND TestHarness::Parent(HWND hwnd) const {
    Window* window = System::Get().Find(hwnd);
    // Null for a top-level window, even one with an owner; Owner answers that question.
    return window && window->IsChild() ? window->parent->handle : nullptr;
}

HWND TestHarness::Owner(HWND hwnd) const { return ::GetWindow(hwnd, GW_OWNER); }

std::vector<HWND> TestHarness::ZOrder(HWND parent) const {
    System& system = System::Get();
    // A null parent lists the top-level windows, which are the desktop's children. The order is
    // that of the window's own list.
    Window* window = parent ? system.Find(parent) : system.Desktop();
    std::vector<HWND> order;
    if (window)
        for (Window* child : window->children) order.push_back(child->handle);
    return order;
}

Region TestHarness::UpdateRegion(HWND hwnd) const {
    Window* window = System::Get().Find(hwnd);
    // Returns a copy in client coordinates, so a test can keep it across later paints.
    return window ? window->update : Region();
}

RECT TestHarness::UpdateRect(HWND hwnd) const { return UpdateRegion(hwnd).Bounds(); }

bool TestHarness::ErasePending(HWND hwnd) const {
    Window* window = System::Get().Find(hwnd);
    return window && window->erasePending;
}

std::vector<TestHarness::TimerInfo> TestHarness::Timers(HWND hwnd) const {
    std::vector<TimerInfo> timers;
    // The due time is cut to 32 bits as in Now, so the two can be compared directly.
    for (const Timer& timer : System::Get().timers)
        if (timer.hwnd == hwnd)
            timers.push_back(TimerInfo{timer.id, timer.elapse, static_cast<DWORD>(timer.due),
                                       timer.proc != nullptr});
    return timers;
}

DWORD TestHarness::TrackingFlags(HWND hwnd) const {
    // TME_QUERY asks for the current tracking and starts none.
    TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, hwnd, 0};
    ::TrackMouseEvent(&query);
    // Only the leave and hover bits are kept, so the result is 0 when neither is being tracked.
    return query.dwFlags & (TME_LEAVE | TME_HOVER);
}

int TestHarness::LiveWindowCount() const {
    // The desktop is not counted, as AllWindows leaves it out.
    return static_cast<int>(System::Get().AllWindows().size());
}

size_t TestHarness::QueuedMessageCount() const {
    System& system = System::Get();
    // Other threads may be posting, so even the size is read under the lock.
    std::lock_guard<std::mutex> lock(system.queueMutex);
    return system.queue.size();
}

std::vector<TestHarness::ToolInfo> TestHarness::ToolTipTools(HWND tip) const {
    std::vector<ToolInfo> tools;
    int count = static_cast<int>(::SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TOOLINFO info{};
        info.cbSize = sizeof(TOOLINFO);
        // A tool that cannot be read is left out, so the list may be shorter than the count.
        if (!::SendMessage(tip, TTM_ENUMTOOLS, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)))
            continue;
        std::vector<char> text(4096, '\0');
        // Set after the enumeration, which fills the same structure. The text call then writes
        // into this buffer, and the text is copied before the buffer goes away at the end of the
        // round.
        info.lpszText = text.data();
        ::SendMessage(tip, TTM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&info));
        tools.push_back(ToolInfo{info.hwnd, info.uId, CString(text.data()), info.rect});
    }
    return tools;
}

std::vector<std::string> TestHarness::ToolTipLines(HWND tip) const { return ToolTipShownLines(tip); }

MessageSpy& TestHarness::Spy() { return System::Get().spy; }

// ---------------------------------------------------------------------------
// Faults

void TestHarness::FailWindowCreations(int count, int skip) {
    // The counters live on the heap because a std::function may be copied; all copies then count
    // down together.
    auto remainingSkip = std::make_shared<int>(skip);
    auto remainingFailures = std::make_shared<int>(count);
    // True makes the creation fail. With count 2 and skip 1, the first creation passes, the next
    // two fail and later ones pass again.
    System::Get().creationFault = [remainingSkip, remainingFailures](const CREATESTRUCT&) {
        if (*remainingSkip > 0) {
            --*remainingSkip;
            return false;
        }
        if (*remainingFailures <= 0) return false;
        --*remainingFailures;
        return true;
    };
}

void TestHarness::SetWindowCreationFault(std::function<bool(const CREATESTRUCT&)> fault) {
    // Replaces the fault set before, including one from FailWindowCreations; an empty function
    // switches faults off.
    System::Get().creationFault = std::move(fault);
}

void TestHarness::FailLoadCursor(bool fail) { System::Get().failLoadCursor = fail; }

// ---------------------------------------------------------------------------
// Thread object

void TestHarness::SetMainWindow(CWnd* wnd) {
    CWinThread* thread = AfxGetThread();
    // Without a current thread object the harness supplies its own, created once and used again
    // after RemoveThreadObject.
    if (!thread) {
        if (!m_thread) m_thread = std::make_unique<CWinThread>();
        m_threadChanged = true;
        AfxSetThread(m_thread.get());
        thread = m_thread.get();
    }
    // Only the first call records the old main window; a second call would otherwise save the
    // test's own window as the one to restore.
    if (!m_mainWindowThread) {
        m_mainWindowThread = thread;
        m_previousMainWnd = thread->m_pMainWnd;
    }
    thread->m_pMainWnd = wnd;
}

void TestHarness::RemoveThreadObject() {
    // Noted so that the destructor puts the earlier thread object back.
    m_threadChanged = true;
    AfxSetThread(nullptr);
}
