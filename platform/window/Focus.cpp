// Keyboard focus, activation and mouse capture.
//
// SetFocus works on any live window, also one whose ancestors are hidden.
// When the window's top-level window is not the active one, it is
// activated first; then the focus variable changes, the old window gets
// WM_KILLFOCUS (wParam = the new one) and, unless a handler moved the focus
// again, the new one gets WM_SETFOCUS (wParam = the old one), all
// synchronously. Activation tells the window that loses it and then the one
// that gains it (WM_NCACTIVATE, WM_ACTIVATE), whose default processing
// takes the focus; WinUser.h gives the whole order. Hiding a child window
// leaves the focus where it is; hiding a pop-up or top-level window hands
// the activation and the focus on to its owner, and destroying the focus
// window moves the focus to its parent (Windows.cpp).
#include <vector>

#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace {

bool IsOwnedBy(const Window* window, const Window* owner) {
    for (const Window* w = window->owner; w; w = w->owner)
        if (w == owner) return true;
    return false;
}

// Whether two top-level windows share a z-order band (topmost or not).
bool SameBand(const Window* a, const Window* b) {
    return ((a->exStyle ^ b->exStyle) & WS_EX_TOPMOST) == 0;
}

// An activated window comes to the top of its z-order band when a visible
// window of the band that it does not own is above it; the visible windows
// it owns come along and stay above it in their order.
void BringToTopForActivation(Window* window) {
    const ChildList& tops = System::Get().Desktop()->children;  // topmost first
    bool covered = false;
    for (Window* top : tops) {
        if (top == window) break;
        if ((top->style & WS_VISIBLE) && SameBand(top, window) && !IsOwnedBy(top, window))
            covered = true;
    }
    if (!covered) return;
    std::vector<HWND> owned;  // bottom-most first
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (((*it)->style & WS_VISIBLE) && SameBand(*it, window) && IsOwnedBy(*it, window))
            owned.push_back((*it)->handle);
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(window->handle, HWND_TOP, 0, 0, 0, 0, flags);
    for (HWND popup : owned) ::SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, flags);
}

WPARAM ActivateParam(WORD state, const Window* window) {
    return MAKEWPARAM(state, (window->style & WS_MINIMIZE) ? 1 : 0);
}

}  // namespace

namespace window_system {

void MoveFocusFrom(Window* root, HWND to) {
    System& system = System::Get();
    Window* focus = system.Find(system.focus);
    if (!focus || !IsInSubtree(focus, root)) return;
    ::SetFocus(to);
}

void Activate(Window* window, WORD state, bool forFocus) {
    System& system = System::Get();
    HWND hwnd = window ? window->handle : nullptr;
    HWND previous = ::GetActiveWindow();
    if (previous == hwnd) return;
    if (window) {
        BringToTopForActivation(window);
        if (::GetActiveWindow() != previous || (window = system.FindAlive(hwnd)) == nullptr) return;
    }
    system.active = hwnd;
    // Each step ends the sequence when a handler activated another window.
    if (Window* old = system.Find(previous)) {
        system.Send(old, WM_NCACTIVATE, FALSE, 0);
        if (system.active != hwnd) return;
        if ((old = system.Find(previous)) != nullptr)
            system.Send(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old), reinterpret_cast<LPARAM>(hwnd));
    }
    if (!hwnd || system.active != hwnd || (window = system.FindAlive(hwnd)) == nullptr) return;
    system.Send(window, WM_NCACTIVATE, TRUE, 0);
    if (system.active != hwnd || (window = system.FindAlive(hwnd)) == nullptr) return;
    HWND outer = system.activatedForFocus;
    system.activatedForFocus = forFocus ? hwnd : nullptr;
    system.Send(window, WM_ACTIVATE, ActivateParam(state, window), reinterpret_cast<LPARAM>(previous));
    system.activatedForFocus = outer;
}

void HandOnFrom(Window* leaving, HWND heir) {
    System& system = System::Get();
    HWND hwnd = leaving->handle;
    if (::GetActiveWindow() == hwnd) Activate(system.FindAlive(heir), WA_ACTIVE, false);
    if ((leaving = system.Find(hwnd)) != nullptr) MoveFocusFrom(leaving, heir);
}

}  // namespace window_system

HWND SetFocus(HWND hWnd) {
    System& system = System::Get();
    if (hWnd) {
        Window* window = system.FindAlive(hWnd);
        if (!window) return nullptr;
        Window* top = TopLevelOf(window);
        if (top->handle != ::GetActiveWindow()) {
            Activate(top, WA_ACTIVE, true);
            if (!system.FindAlive(hWnd)) return nullptr;
        }
    }
    HWND previous = system.focus;
    if (previous == hWnd) return previous;
    system.focus = hWnd;
    if (Window* old = system.Find(previous))
        system.Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (system.focus == hWnd && hWnd) {
        if (Window* target = system.FindAlive(hWnd))
            system.Send(target, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    System& system = System::Get();
    return system.Find(system.focus) ? system.focus : nullptr;
}

HWND GetActiveWindow() {
    System& system = System::Get();
    return system.Find(system.active) ? system.active : nullptr;
}

HWND SetActiveWindow(HWND hWnd) {
    System& system = System::Get();
    Window* window = system.FindAlive(hWnd);
    if (!window || !window->IsTopLevel()) return nullptr;
    HWND previous = GetActiveWindow();
    Activate(window, WA_ACTIVE, false);
    return previous;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hWnd) {
    if (!System::Get().FindAlive(hWnd)) return FALSE;
    SetActiveWindow(hWnd);
    return TRUE;
}

HWND SetCapture(HWND hWnd) {
    System& system = System::Get();
    HWND previous = GetCapture();
    if (!system.FindAlive(hWnd)) return previous;
    if (previous == hWnd) return previous;
    system.capture = hWnd;
    if (Window* old = system.Find(previous))
        system.Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

BOOL ReleaseCapture() {
    System& system = System::Get();
    HWND previous = GetCapture();
    system.capture = nullptr;
    if (Window* old = system.Find(previous)) {
        system.Send(old, WM_CAPTURECHANGED, 0, 0);
        CheckLeaveTracking();
    }
    return TRUE;
}

HWND GetCapture() {
    System& system = System::Get();
    return system.Find(system.capture) ? system.capture : nullptr;
}

SHORT GetKeyState(int virtualKey) {
    System& system = System::Get();
    if (virtualKey < 0 || virtualKey > 255) return 0;
    int state = (system.keys[virtualKey] ? 0x8000 : 0) | (system.toggled[virtualKey] ? 1 : 0);
    return static_cast<SHORT>(state);
}

SHORT GetAsyncKeyState(int virtualKey) {
    System& system = System::Get();
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return static_cast<SHORT>(system.keysAsync[virtualKey] ? 0x8000 : 0);
}
