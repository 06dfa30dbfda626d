// The default processing of messages.
#include <algorithm>
#include <cstring>

#include "platform/graphics/Gdi.h"
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace {

// Answers 0 both when there is no parent to ask and when the parent leaves the matter open, so
// callers read 0 as undecided. The send is synchronous: the parent's handlers may destroy the
// window, and the caller's pointer must be looked up again before further use.
LRESULT SendToParent(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window->IsChild() || !window->parent) return 0;
    return System::Get().Send(window->parent, message, wParam, lParam);
}

// The parent decides first; then the window shows its class cursor over its
// client area, or the arrow elsewhere.
LRESULT DefaultSetCursor(Window* window, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window->handle;
    if (window->IsChild() && SendToParent(window, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if ((window = System::Get().Find(hwnd)) == nullptr) return FALSE;
    // wParam names the window under the pointer. When a child asks its parent, the parent arrives
    // here with the child's handle in wParam and answers FALSE, which leaves the child to set its
    // own cursor.
    if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
    // The hit code is a signed value in the low word. HTTRANSPARENT is -1, so without the cast to
    // short it would read as 65535 and miss the comparison below.
    int hitCode = static_cast<short>(LOWORD(lParam));
    if (hitCode == HTCLIENT) {
        HCURSOR cursor = window->windowClass ? window->windowClass->cursor : nullptr;
        if (!cursor) return FALSE;
        ::SetCursor(cursor);
        return TRUE;
    }
    if (hitCode == HTERROR || hitCode == HTTRANSPARENT) return FALSE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// A child window lets its parent decide first; then a window that is not
// to be activated by clicks says so.
LRESULT DefaultMouseActivate(Window* window, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window->handle;
    if (window->IsChild()) {
        LRESULT answer = SendToParent(window, WM_MOUSEACTIVATE, wParam, lParam);
        // The MA_ answers start at 1, so a zero can only mean that no ancestor decided.
        if (answer) return answer;
        if ((window = System::Get().Find(hwnd)) == nullptr) return MA_NOACTIVATE;
    }
    return (window->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
}

// An activated window takes the focus unless it is already inside it, or
// SetFocus is activating it on the way to a window of its own.
LRESULT DefaultActivate(Window* window, WPARAM wParam) {
    System& system = System::Get();
    // While SetFocus is activating this window, taking the focus here would give it to the
    // top-level window first and then to the real target, with an extra pair of focus messages.
    if (LOWORD(wParam) == WA_INACTIVE || system.activatedForFocus == window->handle) return 0;
    Window* focus = system.Find(system.focus);
    if (!focus || !IsInSubtree(focus, window)) ::SetFocus(window->handle);
    return 0;
}

// The point is in screen coordinates, and the whole window rectangle counts as client area. The
// right and bottom edges are outside: a window from x 10 to 20 is hit at 19 but not at 20.
LRESULT DefaultHitTest(Window* window, LPARAM lParam) {
    RECT rc = ScreenRect(window);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return ::PtInRect(&rc, pt) ? HTCLIENT : HTNOWHERE;
}

// maxCount includes the terminator, the result does not: "Hello" with a maxCount of 4 copies "Hel"
// and returns 3. Zero has to be turned away first, because subtracting 1 from it would wrap to a
// huge length.
LRESULT CopyText(const Window* window, WPARAM maxCount, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || maxCount == 0) return 0;
    size_t length = std::min(window->text.size(), static_cast<size_t>(maxCount) - 1);
    std::memcpy(out, window->text.data(), length);
    out[length] = '\0';
    return static_cast<LRESULT>(length);
}

// The class brush fills what the context may draw; without one nothing is
// erased.
LRESULT DefaultErase(Window* window, HDC hdc) {
    HBRUSH brush = window->windowClass ? window->windowClass->background : nullptr;
    if (!brush || !hdc) return 0;
    RECT client = ClientRectOf(window);
    ::FillRect(hdc, &client, brush);
    return 1;
}

// Draws nothing. The BeginPaint and EndPaint pair validates the update region, so a window without
// a paint handler is not asked again for the same area.
LRESULT DefaultPaint(HWND hwnd) {
    PAINTSTRUCT paint;
    ::BeginPaint(hwnd, &paint);
    ::EndPaint(hwnd, &paint);
    return 0;
}

// A handler that keeps WM_WINDOWPOSCHANGED from the default processing also loses the WM_MOVE and
// WM_SIZE sent here. Both carry the window's current rectangle rather than the values in pos, and
// the window is looked up again in between because the WM_MOVE handler may destroy it.
LRESULT DefaultWindowPosChanged(Window* window, const WINDOWPOS* pos) {
    System& system = System::Get();
    HWND hwnd = window->handle;
    if (!(pos->flags & SWP_NOMOVE))
        system.Send(window, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    if (!(pos->flags & SWP_NOSIZE) && (window = system.Find(hwnd)) != nullptr)
        system.Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    System& system = System::Get();
    Window* window = system.Find(hWnd);
    if (!window) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) window->text = cs->lpszName;
        // TRUE lets the creation go on; a zero answer to WM_NCCREATE refuses it.
        return TRUE;
    }
    case WM_NCHITTEST:
        return DefaultHitTest(window, lParam);
    case WM_SETCURSOR:
        return DefaultSetCursor(window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return DefaultMouseActivate(window, wParam, lParam);
    case WM_NCACTIVATE:
        return TRUE;
    case WM_ACTIVATE:
        return DefaultActivate(window, wParam);
    case WM_PAINT:
        return DefaultPaint(hWnd);
    case WM_ERASEBKGND:
        return DefaultErase(window, reinterpret_cast<HDC>(wParam));
    case WM_WINDOWPOSCHANGED:
        return DefaultWindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_RBUTTONUP: {
        // The button message carries client coordinates but WM_CONTEXTMENU carries screen
        // coordinates, hence the conversion.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(hWnd, &pt);
        system.Send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Each parent that leaves the message to its default processing passes it on again, so it
        // climbs until a handler keeps it or a window without a parent answers 0. The coordinates
        // are screen coordinates and need no conversion on the way.
        return SendToParent(window, message, wParam, lParam);
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return CopyText(window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    default:
        return 0;
    }
}
