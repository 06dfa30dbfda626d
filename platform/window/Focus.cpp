// Keyboard focus, activation and mouse capture.
//
// SetFocus works on any live window, also one whose ancestors are hidden.
// The focus variable changes first; then the old window gets WM_KILLFOCUS
// (wParam = the new one) and, unless a handler moved the focus again, the
// new one gets WM_SETFOCUS (wParam = the old one), all synchronously.
// Hiding a child window leaves the focus where it is; hiding a pop-up or
// top-level window that holds it, or destroying the focus window, moves it
// on (Windows.cpp).
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace window_system {

void MoveFocusFrom(Window* root, HWND to) {
    System& system = System::Get();
    Window* focus = system.Find(system.focus);
    if (!focus || !IsInSubtree(focus, root)) return;
    ::SetFocus(to);
}

}  // namespace window_system

HWND SetFocus(HWND hWnd) {
    System& system = System::Get();
    if (hWnd && !system.FindAlive(hWnd)) return nullptr;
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
    if (previous == hWnd) return previous;
    system.active = hWnd;
    if (Window* old = system.Find(previous))
        system.Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    if (system.active == hWnd && (window = system.FindAlive(hWnd)) != nullptr)
        system.Send(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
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
