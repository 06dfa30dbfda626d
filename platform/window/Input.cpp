// Mouse and keyboard input. Injected events wait in the queue with the
// posted messages and become messages when the queue reaches them: the
// pointer moves (confined by ClipCursor), the window under it is found from
// the top of the z-order down to the deepest visible child (WM_NCHITTEST,
// skipping windows that answer HTTRANSPARENT), or the capture window takes
// it; without capture WM_SETCURSOR goes first. Presses on a window whose
// class has CS_DBLCLKS become double clicks when they follow a press of the
// same button on the same window within the double-click time and area.
// A press without capture may first activate the window's top-level window
// (WM_MOUSEACTIVATE; see WinUser.h). Keys go to the focus window.
//
// Leave tracking: a window armed with TME_LEAVE gets one WM_MOUSELEAVE when
// the pointer is no longer over its client area, also when it moves onto a
// child window or onto a pop-up. While a window has the capture no leave is
// reported; releasing the capture checks again.
#include <algorithm>
#include <cstdlib>

#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace {

// The button tables are all indexed by the event's button number, 0 left, 1 right and 2 middle,
// which also indexes System's buttons and buttonsAsync; a new order in one table needs the same
// order in the rest.
const UINT kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
const UINT kButtonUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
const UINT kButtonDoubleClick[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
const int kButtonKey[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
const UINT kButtonFlag[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};

// The right and bottom edges are exclusive: with left 10 and right 30, x = 50 becomes 29. The
// inner std::max keeps the upper bound from falling below the lower one, so an empty rectangle
// with left = right = 10 pins x to 10.
POINT Confine(POINT pt) {
    System& system = System::Get();
    if (!system.clipCursor) return pt;
    const RECT& clip = system.clipRect;
    pt.x = std::max(clip.left, std::min(pt.x, std::max(clip.left, clip.right - 1)));
    pt.y = std::max(clip.top, std::min(pt.y, std::max(clip.top, clip.bottom - 1)));
    return pt;
}

// The visible children over the point, topmost first, are asked in turn
// (the handles are kept: the messages may change the windows).
Window* Search(Window* container, POINT pt, int* hitCode) {
    System& system = System::Get();
    std::vector<PlacedChild> over;
    VisibleChildrenOver(container, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, over);
    std::vector<HWND> children;
    for (const PlacedChild& child : over) children.push_back(child.window->handle);
    for (HWND handle : children) {
        // A handler that ran for an earlier child may have destroyed, hidden or moved this one, so
        // its life, visibility and place are all read afresh.
        Window* child = system.FindAlive(handle);
        if (!child || !(child->style & WS_VISIBLE)) continue;
        RECT place = ScreenRect(child);
        if (!::PtInRect(&place, pt)) continue;
        // Input over a disabled child goes to the windows below it.
        if (child->IsChild() && (child->style & WS_DISABLED)) continue;
        // Descendants are asked first; the child itself gets WM_NCHITTEST only when none of them
        // takes the point.
        if (Window* deeper = Search(child, pt, hitCode)) return deeper;
        // The deeper search sent messages too, so the old pointer may be stale.
        if ((child = system.FindAlive(handle)) == nullptr) continue;
        // The cast to short keeps the sign of a 16-bit answer: HTTRANSPARENT is -1, and a handler
        // that returns 0xFFFF is read as -1 as well.
        int code = static_cast<short>(
            system.Send(child, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
        if (code == HTTRANSPARENT) continue;
        *hitCode = code;
        // This is null when the WM_NCHITTEST handler destroyed its own window; the enclosing
        // search then goes on to ask the parent. *hitCode is already written by then, so it means
        // something only together with a non-null result.
        return system.FindAlive(handle);
    }
    // The container is not asked here but by its caller, so a search that starts at the desktop
    // never returns the desktop.
    return nullptr;
}

// A disabled ancestor blocks its whole subtree. Search skips disabled children but still finds a
// disabled top-level window, so CookMouse drops that input here instead of letting it fall through
// to the window behind. A capture window has not gone through Search at all.
bool IsEnabledChain(const Window* window) {
    for (const Window* w = window; w && !w->isDesktop; w = w->parent)
        if (w->style & WS_DISABLED) return false;
    return true;
}

// Buttons and keys come from the state as of the events cooked so far, not from the async arrays.
// extraKeys lets a mouse event carry Shift or Control without a key event; its other bits are
// ignored.
UINT ModifierFlags(UINT extraKeys) {
    System& system = System::Get();
    UINT flags = 0;
    for (int i = 0; i < 3; ++i)
        if (system.buttons[i]) flags |= kButtonFlag[i];
    if (system.keys[VK_SHIFT] || (extraKeys & MK_SHIFT)) flags |= MK_SHIFT;
    if (system.keys[VK_CONTROL] || (extraKeys & MK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// With capture the pointer may lie left of or above the client area: screen (5, 40) with the
// client origin at (10, 20) gives (-5, 20), and -5 is stored as 0xFFFB. Receivers have to read
// each half as a signed 16-bit value.
LPARAM ClientPoint(const Window* window, POINT screen) {
    POINT origin = ClientOrigin(window);
    return MAKELPARAM(static_cast<short>(screen.x - origin.x), static_cast<short>(screen.y - origin.y));
}

// The result points into the tracking vector, so it holds only until an entry is added or erased.
MouseTracking* TrackingOf(HWND hwnd) {
    auto& tracking = System::Get().tracking;
    auto found = std::find_if(tracking.begin(), tracking.end(),
                              [hwnd](const MouseTracking& t) { return t.hwnd == hwnd; });
    return found == tracking.end() ? nullptr : &*found;
}

// It erases from the vector, so callers run it after their loop over the entries, not inside it.
void DropIdleTracking() {
    auto& tracking = System::Get().tracking;
    tracking.erase(std::remove_if(tracking.begin(), tracking.end(),
                                  [](const MouseTracking& t) { return !t.leave && !t.hover; }),
                   tracking.end());
}

// Clearing both requests makes the leave a one-time report; the window has to arm itself again.
// The message is posted, not sent, so no handler can change the tracking vector while
// UpdateTracking walks it.
void PostLeave(MouseTracking& tracking) {
    tracking.leave = false;
    tracking.hover = false;
    ::PostMessage(tracking.hwnd, WM_MOUSELEAVE, 0, 0);
}

// The pointer is over under (hit code hitCode) at pt.
void UpdateTracking(HWND under, int hitCode, POINT pt, uint64_t time) {
    System& system = System::Get();
    // Hover origins and start times stay as they are during capture too.
    if (system.capture) return;
    for (MouseTracking& tracking : system.tracking) {
        // The frame of the tracked window counts as outside: the same window with HTCAPTION is a
        // leave. A pending hover is then cancelled without a message.
        bool over = tracking.hwnd == under && hitCode == HTCLIENT;
        if (!over) {
            if (tracking.leave) PostLeave(tracking);
            tracking.hover = false;
            continue;
        }
        // Moving beyond half the hover size restarts the wait from the new point. With a width of
        // 4 and an origin at x = 100, x = 102 keeps the timer running and x = 103 restarts it.
        if (tracking.hover &&
            (std::abs(pt.x - tracking.hoverOrigin.x) > system.settings.hoverWidth / 2 ||
             std::abs(pt.y - tracking.hoverOrigin.y) > system.settings.hoverHeight / 2)) {
            tracking.hoverOrigin = pt;
            tracking.hoverStart = time;
        }
    }
    DropIdleTracking();
}

bool CookKey(const InputEvent& event, MSG& msg) {
    System& system = System::Get();
    UINT vk = event.virtualKey & 0xFF;
    bool down = event.kind == InputEvent::KeyDown;
    bool wasDown = system.keys[vk];
    // Only a change from up to down flips the toggle, so the auto-repeat of a held key does not
    // flip it again and again. The state is updated before the focus is looked up, so it stays
    // right when no window takes the key.
    if (down && !wasDown) system.toggled[vk] = !system.toggled[vk];
    system.keys[vk] = down;
    HWND target = ::GetFocus();
    if (!target) return false;
    // The low word is a repeat count of 1 and bit 30 tells that the key was already down: a first
    // press gives 0x00000001, a repeat 0x40000001. A release also sets bit 31, giving 0xC0000001.
    LPARAM lParam = 1 | (wasDown ? (1 << 30) : 0);
    if (!down) lParam = 1 | (1 << 30) | static_cast<LPARAM>(1u << 31);
    msg = MSG{target, down ? static_cast<UINT>(WM_KEYDOWN) : static_cast<UINT>(WM_KEYUP), vk,
              lParam, event.time, system.cursorPos};
    return true;
}

UINT MouseMessageOf(const InputEvent& event) {
    if (event.kind == InputEvent::ButtonDown) return kButtonDown[event.button];
    if (event.kind == InputEvent::ButtonUp) return kButtonUp[event.button];
    return WM_MOUSEMOVE;
}

// The limits are inclusive and halved to each side: with a double-click width of 4, the second
// press may be 2 pixels left or right of the first, but not 3.
bool IsDoubleClick(const Window* window, const InputEvent& event, POINT pt) {
    System& system = System::Get();
    const LastClick& last = system.lastClick;
    bool classAllows = window->windowClass && (window->windowClass->style & CS_DBLCLKS);
    return classAllows && last.valid && last.hwnd == window->handle && last.button == event.button &&
           event.time - last.time <= system.settings.doubleClickTime &&
           std::abs(pt.x - last.pt.x) <= system.settings.doubleClickWidth / 2 &&
           std::abs(pt.y - last.pt.y) <= system.settings.doubleClickHeight / 2;
}

// The window under the pointer gets the wheel only when nothing has the focus. The position is in
// screen coordinates, unlike in the client mouse messages, and the delta sits in the high word:
// -120 becomes 0xFF88.
bool CookWheel(const InputEvent& event, MSG& msg) {
    System& system = System::Get();
    HWND target = ::GetFocus();
    if (!target) target = ::WindowFromPoint(system.cursorPos);
    if (!target) return false;
    msg = MSG{target, WM_MOUSEWHEEL,
              MAKEWPARAM(ModifierFlags(event.keys), static_cast<WORD>(event.wheelDelta)),
              MAKELPARAM(system.cursorPos.x, system.cursorPos.y), event.time, system.cursorPos};
    return true;
}

// A press on a window other than the active one asks it whether to
// activate its top-level window, and does so; false when the answer drops
// the press.
bool MouseActivate(HWND hwnd, int hitCode, UINT message) {
    System& system = System::Get();
    Window* window = system.FindAlive(hwnd);
    // Only the active window itself is exempt; a press on one of its children still asks. A window
    // that is gone answers true, because the caller looks the handle up again anyway.
    if (!window || hwnd == ::GetActiveWindow()) return true;
    HWND top = TopLevelOf(window)->handle;
    LRESULT answer = system.Send(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                 MAKELPARAM(static_cast<WORD>(hitCode), message));
    // Any answer other than the two MA_NOACTIVATE ones activates, also 0 from a handler that does
    // not know the message. The active window is read again because the handler may have activated
    // the top-level window itself.
    bool activates = answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT;
    if (activates && top != ::GetActiveWindow())
        if (Window* topWindow = system.FindAlive(top)) Activate(topWindow, WA_CLICKACTIVE, false);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Cooking runs in a fixed order: pointer and button state, target, activation, click record,
// WM_SETCURSOR, leave tracking, message. Handlers run at several of these steps, so the target is
// looked up again by handle after each one that sends to it. False means that the event makes no
// message.
bool CookMouse(const InputEvent& event, MSG& msg) {
    System& system = System::Get();
    POINT pt = Confine(event.pt);
    system.cursorPos = pt;
    if (event.kind == InputEvent::ButtonDown || event.kind == InputEvent::ButtonUp) {
        bool down = event.kind == InputEvent::ButtonDown;
        // The state changes before the flags are built, so a button-down message carries its own
        // MK_ flag and a button-up message does not.
        system.buttons[event.button] = down;
        system.keys[kButtonKey[event.button]] = down;
    }
    if (event.kind == InputEvent::Wheel) return CookWheel(event, msg);

    UINT message = MouseMessageOf(event);
    // A captured event skips the hit test and keeps HTCLIENT, so it goes out as a client message
    // wherever the pointer is.
    int hitCode = HTCLIENT;
    Window* target = system.FindAlive(system.capture);
    bool captured = target != nullptr;
    if (!captured) {
        target = Search(system.Desktop(), pt, &hitCode);
        if (!target) {
            UpdateTracking(nullptr, HTNOWHERE, pt, event.time);
            return false;
        }
    }
    HWND hwnd = target->handle;
    if (!IsEnabledChain(target)) return false;

    bool client = captured || hitCode == HTCLIENT;
    bool press = event.kind == InputEvent::ButtonDown;
    // This is decided before the activation and before lastClick is overwritten, so
    // WM_MOUSEACTIVATE and WM_SETCURSOR already carry the double-click message.
    bool doubleClick = client && press && IsDoubleClick(target, event, pt);
    if (doubleClick) message = kButtonDoubleClick[event.button];
    if (press && !captured) {
        bool delivered = MouseActivate(hwnd, hitCode, message);
        if ((target = system.FindAlive(hwnd)) == nullptr) return false;
        if (!delivered) {
            // A press that was swallowed must not count as the first half of a double click.
            system.lastClick.valid = false;
            UpdateTracking(hwnd, hitCode, pt, event.time);
            return false;
        }
    }
    if (client && press) {
        // A double click clears the record, so a third quick press starts over: three presses 100
        // ms apart give down, double click, down.
        if (doubleClick) system.lastClick.valid = false;
        else system.lastClick = LastClick{true, hwnd, event.button, pt, event.time};
    }
    if (!captured) {
        system.Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                    MAKELPARAM(static_cast<WORD>(hitCode), message));
        if ((target = system.FindAlive(hwnd)) == nullptr) return false;
    }
    UpdateTracking(hwnd, hitCode, pt, event.time);

    if (client) {
        msg = MSG{hwnd, message, ModifierFlags(event.keys), ClientPoint(target, pt), event.time, pt};
    } else {
        // The non-client messages lie in the same order as the client ones: WM_LBUTTONDOWN 0x201 -
        // 0x200 + 0xA0 = 0xA1, which is WM_NCLBUTTONDOWN. They carry the hit code and screen
        // coordinates.
        msg = MSG{hwnd, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hitCode),
                  MAKELPARAM(pt.x, pt.y), event.time, pt};
    }
    return true;
}

}  // namespace

namespace window_system {

// Only the async state changes here; keys and buttons follow when the queue reaches the event. In
// between, GetAsyncKeyState reports a press that GetKeyState does not show yet. The caller's time
// is replaced by the current clock.
void InjectInput(const InputEvent& event) {
    System& system = System::Get();
    QueueEntry entry;
    entry.isInput = true;
    entry.input = event;
    entry.input.time = static_cast<DWORD>(system.clock.Now());
    if (event.kind == InputEvent::ButtonDown || event.kind == InputEvent::ButtonUp) {
        system.buttonsAsync[event.button] = event.kind == InputEvent::ButtonDown;
        system.keysAsync[kButtonKey[event.button]] = system.buttonsAsync[event.button];
    }
    if (event.kind == InputEvent::KeyDown || event.kind == InputEvent::KeyUp)
        system.keysAsync[event.virtualKey & 0xFF] = event.kind == InputEvent::KeyDown;
    PostEntry(entry);
}

bool CookInput(const InputEvent& event, MSG& msg) {
    if (event.kind == InputEvent::KeyDown || event.kind == InputEvent::KeyUp)
        return CookKey(event, msg);
    return CookMouse(event, msg);
}

// Handlers run during the test, because it sends WM_NCHITTEST. hitCode may be null.
HWND HitTest(POINT screenPoint, int* hitCode) {
    int code = HTNOWHERE;
    Window* window = Search(System::Get().Desktop(), screenPoint, &code);
    if (hitCode) *hitCode = window ? code : HTNOWHERE;
    return window ? window->handle : nullptr;
}

// This finds leaves that happen without a mouse event, using the last pointer position. The early
// return also spares the windows the WM_NCHITTEST messages when nothing is tracked.
void CheckLeaveTracking() {
    System& system = System::Get();
    if (system.tracking.empty() || system.capture) return;
    int hitCode = HTNOWHERE;
    HWND under = HitTest(system.cursorPos, &hitCode);
    UpdateTracking(under, hitCode, system.cursorPos, system.clock.Now());
}

uint64_t NextHoverDeadline() {
    uint64_t next = UINT64_MAX;
    for (const MouseTracking& tracking : System::Get().tracking)
        if (tracking.hover) next = std::min(next, tracking.hoverStart + tracking.hoverTime);
    return next;
}

void FireDueHovers() {
    System& system = System::Get();
    uint64_t now = system.clock.Now();
    std::vector<MouseTracking> due;
    for (MouseTracking& tracking : system.tracking) {
        // A deadline equal to now is due: a start of 1000 and a time of 400 fire at 1400.
        // WaitForWork moves the virtual clock exactly to the deadline, so a stricter test would
        // find nothing there and then block.
        if (!tracking.hover || tracking.hoverStart + tracking.hoverTime > now) continue;
        tracking.hover = false;
        // The entry is copied because DropIdleTracking may erase the original before its message
        // is posted. A leave request on the same entry stays armed.
        due.push_back(tracking);
    }
    DropIdleTracking();
    for (const MouseTracking& tracking : due) {
        Window* window = system.FindAlive(tracking.hwnd);
        if (!window) continue;
        ::PostMessage(tracking.hwnd, WM_MOUSEHOVER, ModifierFlags(0),
                      ClientPoint(window, system.cursorPos));
    }
}

void ForgetTracking(HWND hwnd) {
    auto& tracking = System::Get().tracking;
    tracking.erase(std::remove_if(tracking.begin(), tracking.end(),
                                  [hwnd](const MouseTracking& t) { return t.hwnd == hwnd; }),
                   tracking.end());
}

}  // namespace window_system

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    System& system = System::Get();
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    // A query is answered before the window is checked, so an unknown handle succeeds with zero
    // flags and zero time.
    if (track->dwFlags & TME_QUERY) {
        MouseTracking* tracking = TrackingOf(track->hwndTrack);
        track->dwFlags = tracking ? (tracking->leave ? TME_LEAVE : 0) | (tracking->hover ? TME_HOVER : 0) : 0;
        track->dwHoverTime = tracking ? tracking->hoverTime : 0;
        return TRUE;
    }
    if (!system.FindAlive(track->hwndTrack)) return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        if (MouseTracking* tracking = TrackingOf(track->hwndTrack)) {
            // Only the named requests are cancelled: TME_CANCEL | TME_LEAVE leaves a hover
            // running, and TME_CANCEL alone changes nothing.
            if (track->dwFlags & TME_LEAVE) tracking->leave = false;
            if (track->dwFlags & TME_HOVER) tracking->hover = false;
            DropIdleTracking();
        }
        return TRUE;
    }
    if (!(track->dwFlags & (TME_LEAVE | TME_HOVER))) return TRUE;
    MouseTracking* tracking = TrackingOf(track->hwndTrack);
    if (!tracking) {
        system.tracking.push_back(MouseTracking{track->hwndTrack});
        // The pointer is taken after push_back, which may move the vector. For an existing entry,
        // requests that are not named now keep their state.
        tracking = &system.tracking.back();
    }
    if (track->dwFlags & TME_LEAVE) tracking->leave = true;
    if (track->dwFlags & TME_HOVER) {
        tracking->hover = true;
        tracking->hoverTime =
            track->dwHoverTime == HOVER_DEFAULT ? system.settings.hoverTime : track->dwHoverTime;
        tracking->hoverOrigin = system.cursorPos;
        tracking->hoverStart = system.clock.Now();
    }
    // When the pointer is already outside, the leave is posted right away instead of waiting for a
    // mouse move that may not come.
    CheckLeaveTracking();
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) { return TrackMouseEvent(track); }

BOOL ClipCursor(const RECT* rect) {
    System& system = System::Get();
    if (!rect) {
        system.clipCursor = false;
        system.clipRect = RECT{0, 0, 0, 0};
        return TRUE;
    }
    RECT screen{0, 0, system.screen.width, system.screen.height};
    system.clipRect = RECT{std::max(rect->left, screen.left), std::max(rect->top, screen.top),
                           std::min(rect->right, screen.right), std::min(rect->bottom, screen.bottom)};
    system.clipCursor = true;
    // The pointer jumps into the rectangle at once, but no move event is queued.
    system.cursorPos = Confine(system.cursorPos);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    System& system = System::Get();
    if (!rect) return FALSE;
    *rect = system.clipCursor ? system.clipRect : RECT{0, 0, system.screen.width, system.screen.height};
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = System::Get().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    System& system = System::Get();
    // The position changes immediately, so GetCursorPos agrees right after the call; the queued
    // move later brings the hit test, WM_SETCURSOR and leave tracking.
    system.cursorPos = Confine(POINT{x, y});
    InputEvent move;
    move.kind = InputEvent::MouseMove;
    move.pt = system.cursorPos;
    InjectInput(move);
    return TRUE;
}

UINT GetDoubleClickTime() { return System::Get().settings.doubleClickTime; }

// Zero restores the default of 500 ms.
BOOL SetDoubleClickTime(UINT milliseconds) {
    System::Get().settings.doubleClickTime = milliseconds ? milliseconds : 500;
    return TRUE;
}
