// Drives the headless window system: the one interface through which the
// tests (and the demo host) make host windows, inject input, run the
// message loop, move the clock, read pixels back and look at the state of
// windows, focus, capture, cursor and timers.
//
// Input is queued like real input: nothing happens until the loop runs
// (PumpUntilIdle, AdvanceTime), so PreTranslateMessage sees every event.
// Points are screen coordinates; ScreenPoint converts from a window's
// client coordinates.
//
// One harness at a time. The constructor puts the per-run state of the
// window system back to a clean start (queue, input state, focus, capture,
// cursor, clip, screen, settings, faults); the destructor destroys the
// windows the harness made and removes its hooks. The clock is never set
// back: use Now() for times.
//
// Message boxes run the waiting messages while they are open. A test that
// records them (tests/support/MessageBoxRecorder.h) chooses: an OnShow
// action that calls PumpUntilIdle runs the nested loop, one that does not
// leaves the messages for later.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Region.h"
#include "platform/window/CWnd.h"
#include "platform/window/MessageSpy.h"
#include "platform/window/WinUser.h"

class CWinThread;

class TestHarness {
public:
    enum class Button { Left, Right, Middle };

    struct TimerInfo {
        UINT_PTR id;
        UINT elapse;
        DWORD due;  // clock time of the next tick
        bool hasCallback;
    };

    // Pixels as stored on the screen: 0xAARRGGBB values, rows top down.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> data;
        uint32_t At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
        // The colour of a pixel as a COLORREF (its fourth byte dropped).
        COLORREF ColorAt(int x, int y) const;
    };

    TestHarness();
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    // --- Screen and settings
    void SetScreenSize(int width, int height);
    void SetDesktopColor(COLORREF color);
    void SetDoubleClick(UINT milliseconds, int width = 4, int height = 4);
    void SetHoverTime(UINT milliseconds);

    // --- Windows
    // A frameless top-level window (WS_POPUP | WS_CLIPCHILDREN) at a screen
    // rectangle, painted in background; shown, it is active and has the
    // focus. The harness owns it.
    CWnd* CreateHostWindow(const RECT& screenRect, bool visible = true,
                           COLORREF background = RGB(255, 255, 255));
    // A plain child window of parent at rect (parent's client coordinates).
    CWnd* CreateChildWindow(CWnd* parent, const RECT& rect,
                            DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                            COLORREF background = RGB(255, 255, 255));
    static POINT ScreenPoint(HWND hwnd, int clientX, int clientY);
    static POINT ScreenPoint(const CWnd* wnd, int clientX, int clientY) {
        return ScreenPoint(wnd->m_hWnd, clientX, clientY);
    }

    // --- Input (queued). keys adds MK_SHIFT / MK_CONTROL for one event; a
    // button event at another point than the pointer's moves it there first.
    void MoveMouse(POINT screen, UINT keys = 0);
    void ButtonDown(POINT screen, Button button = Button::Left, UINT keys = 0);
    void ButtonUp(POINT screen, Button button = Button::Left, UINT keys = 0);
    void Click(POINT screen, Button button = Button::Left, UINT keys = 0);
    void DoubleClick(POINT screen, Button button = Button::Left, UINT keys = 0);
    void Wheel(POINT screen, short delta, UINT keys = 0);
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void PressKey(UINT virtualKey);

    // --- The loop and the clock
    // Runs every waiting message (posted and input, paints, due timers)
    // until none is left; returns how many ran.
    int PumpUntilIdle();
    // Moves the clock on by milliseconds as a running program would see
    // it: stops at each timer and hover deadline on the way and runs the
    // loop there.
    void AdvanceTime(DWORD milliseconds);
    // Moves the clock without running anything (ticks then coalesce).
    void AdvanceClockOnly(DWORD milliseconds);
    DWORD Now() const;
    // Makes a timer due now and runs the loop; false when there is none.
    bool FireTimer(HWND hwnd, UINT_PTR id);

    // --- Pixels
    uint32_t ScreenPixel(int x, int y) const;
    COLORREF ScreenColor(int x, int y) const;
    // A point of a window's client area as it shows on the screen.
    uint32_t WindowPixel(HWND hwnd, int clientX, int clientY) const;
    COLORREF WindowColor(HWND hwnd, int clientX, int clientY) const;
    Pixels CaptureScreen(const RECT* area = nullptr) const;
    Pixels CaptureWindow(HWND hwnd) const;
    // 8-bit RGB PNG files of the screen (or an area of it) and of a
    // window's area; path is a system path. False when nothing is there to
    // save or the file cannot be written.
    bool SaveScreenPng(const char* path, const RECT* area = nullptr) const;
    bool SaveWindowPng(HWND hwnd, const char* path) const;

    // --- State
    HWND Capture() const;
    // False when the pointer is not confined.
    bool CursorClip(RECT* rect) const;
    POINT CursorPos() const;
    HCURSOR CurrentCursor() const;
    // The IDC_ number of the current cursor (32512 for IDC_ARROW, ...), 0
    // for none or another cursor.
    UINT CurrentCursorId() const;
    HWND Focus() const;
    HWND ActiveWindow() const;
    bool IsVisible(HWND hwnd) const;  // the window and all its ancestors
    DWORD Style(HWND hwnd) const;
    DWORD ExStyle(HWND hwnd) const;
    bool IsTopmost(HWND hwnd) const;
    RECT WindowRect(HWND hwnd) const;  // screen coordinates
    RECT ClientRect(HWND hwnd) const;
    HWND Parent(HWND hwnd) const;      // child windows only
    HWND Owner(HWND hwnd) const;       // pop-up and top-level windows only
    // The children of parent (null: the top-level windows), topmost first.
    std::vector<HWND> ZOrder(HWND parent = nullptr) const;
    Region UpdateRegion(HWND hwnd) const;  // client coordinates
    RECT UpdateRect(HWND hwnd) const;
    bool ErasePending(HWND hwnd) const;
    std::vector<TimerInfo> Timers(HWND hwnd) const;
    // TME_LEAVE and TME_HOVER as armed for the window.
    DWORD TrackingFlags(HWND hwnd) const;
    int LiveWindowCount() const;
    size_t QueuedMessageCount() const;

    // --- Tool-tip controls
    struct ToolInfo {
        HWND hwnd;
        UINT_PTR id;
        CString text;
        RECT rect;
    };
    std::vector<ToolInfo> ToolTipTools(HWND tip) const;
    // The lines of the tip the control shows, as wrapped; none when hidden.
    std::vector<std::string> ToolTipLines(HWND tip) const;

    // --- Message spy (recording from the start, the latest
    // MessageSpy::kCapacity records kept)
    MessageSpy& Spy();

    // --- Faults
    // Of the next window creations, lets skip succeed and then fails count.
    void FailWindowCreations(int count = 1, int skip = 0);
    // Fails every creation for which fault returns true (empty: none).
    void SetWindowCreationFault(std::function<bool(const CREATESTRUCT&)> fault);
    void FailLoadCursor(bool fail);

    // --- Thread object
    // Gives the user-interface thread a thread object whose main window is
    // wnd (the harness's own unless one exists).
    void SetMainWindow(CWnd* wnd);
    // No thread object until the harness ends.
    void RemoveThreadObject();

private:
    CWnd* Adopt(std::unique_ptr<CWnd> wnd);
    void QueueMouse(int kind, POINT screen, int button, UINT keys, short delta = 0);

    std::vector<std::unique_ptr<CWnd>> m_windows;
    std::unique_ptr<CWinThread> m_thread;
    CWinThread* m_previousThread;
    bool m_threadChanged = false;
    CWinThread* m_mainWindowThread = nullptr;  // whose main window SetMainWindow set
    CWnd* m_previousMainWnd = nullptr;
    POINT m_pointer{0, 0};
};
