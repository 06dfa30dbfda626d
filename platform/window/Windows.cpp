// Window classes, creation and destruction, visibility, position and
// z-order, and the window's own values (styles, text, ids, relatives).
#include <algorithm>
#include <cstring>

#include "platform/window/WindowObjectLink.h"
#include "platform/window/WindowSystem.h"

using namespace window_system;

// ---------------------------------------------------------------------------
// Classes

ATOM RegisterClass(const WNDCLASS* wndClass) {
    System& system = System::Get();
    // Names given as integer atoms are refused along with null ones, because classes are stored
    // and looked up by text. A name already registered also yields 0 and leaves the first class as
    // it was.
    if (!wndClass || !wndClass->lpszClassName || IS_INTRESOURCE(wndClass->lpszClassName))
        return 0;
    if (system.FindClass(wndClass->lpszClassName)) return 0;
    WindowClass record;
    record.name = wndClass->lpszClassName;
    record.style = wndClass->style;
    // A class without a procedure falls back to DefWindowProc, so CreateWindowEx can copy the
    // procedure into the window without a test.
    record.proc = wndClass->lpfnWndProc ? wndClass->lpfnWndProc : ::DefWindowProc;
    record.instance = wndClass->hInstance;
    record.icon = wndClass->hIcon;
    record.cursor = wndClass->hCursor;
    record.background = wndClass->hbrBackground;
    return system.AddClass(record);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    return className && System::Get().RemoveClass(className) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass) {
    auto record = System::Get().FindClass(className);
    // The name handed out points into the class record rather than to a copy, so it is good only
    // while that record lives.
    if (!record || !wndClass) return FALSE;
    *wndClass = WNDCLASS{record->style, record->proc, 0, 0, record->instance, record->icon,
                         record->cursor, record->background, nullptr, record->name.c_str()};
    return TRUE;
}

int GetClassNameA(HWND hWnd, LPSTR buffer, int maxCount) {
    Window* window = System::Get().Find(hWnd);
    if (!window || !window->windowClass || !buffer || maxCount <= 0) return 0;
    // One place is kept for the terminator: a six-letter name with maxCount 4 is cut to three
    // letters and the result is 3.
    int length = std::min(static_cast<int>(window->windowClass->name.size()), maxCount - 1);
    std::memcpy(buffer, window->windowClass->name.data(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

// ---------------------------------------------------------------------------
// Z-order

namespace {

// The style bit counts for top-level windows only; a child that carries it is ordered like its
// siblings.
bool IsTopmost(const Window* window) {
    return window->IsTopLevel() && (window->exStyle & WS_EX_TOPMOST);
}

void Unlink(Window* window) {
    if (window->parent) UnlinkChild(window);
}

// The place just below the topmost band of the desktop's children.
size_t BelowTopmostBand(const Window* desktop) {
    // Counts from the top and stops at the first ordinary window, which relies on the topmost ones
    // standing together. With five children, two of them topmost, the result is place 3.
    size_t topmost = 0;
    for (const Window* top : desktop->children) {
        if (!IsTopmost(top)) break;
        ++topmost;
    }
    return desktop->children.size() - topmost;
}

// Puts the window at the top of its band (children have one band; top-level
// windows the topmost band above the others).
void LinkAtTop(Window* window) {
    // The window must be out of the list here, with its parent and extended style already set: the
    // place is counted among the others, and the style picks the band.
    const Window* parent = window->parent;
    bool belowBand = window->IsTopLevel() && !IsTopmost(window);
    LinkChild(window, belowBand ? BelowTopmostBand(parent) : parent->children.size());
}

void LinkAtBottom(Window* window) {
    bool inBand = window->IsTopLevel() && IsTopmost(window);
    LinkChild(window, inBand ? BelowTopmostBand(window->parent) : 0);
}

void LinkBelow(Window* window, Window* above) {
    // A sibling from the other band cannot serve as the reference, since that would mix the two
    // bands; the window then goes to the top of its own.
    if (!above->linked || (window->IsTopLevel() && IsTopmost(window) != IsTopmost(above))) {
        LinkAtTop(window);
        return;
    }
    // Taking over the place of the other window pushes that one up: if it stood at 2, it moves to
    // 3 and this window, at 2, lies directly below it.
    LinkChild(window, above->zIndex);
}

// Applies an insert-after value; false when the z-order stays as it was.
bool Reorder(Window* window, HWND insertAfter) {
    System& system = System::Get();
    // Place and style are noted before Unlink, because the result compares them with what the
    // window has after linking again.
    size_t placeBefore = window->zIndex;
    DWORD exBefore = window->exStyle;
    Unlink(window);
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // Children have no topmost band, so for them both values merely mean the top of the list.
        if (window->IsTopLevel()) {
            if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
            else window->exStyle &= ~WS_EX_TOPMOST;
        }
        LinkAtTop(window);
    } else if (insertAfter == HWND_TOP) {
        LinkAtTop(window);
    } else if (insertAfter == HWND_BOTTOM) {
        // Sending a window to the bottom also ends its topmost state; the bit goes first so that
        // LinkAtBottom picks place 0.
        window->exStyle &= ~WS_EX_TOPMOST;
        LinkAtBottom(window);
    } else {
        // Any other value is taken as the sibling to go below. An unknown handle, the window
        // itself or a window with another parent puts it at the top instead.
        Window* above = system.Find(insertAfter);
        if (above && above != window && above->parent == window->parent) LinkBelow(window, above);
        else LinkAtTop(window);
    }
    // The other children keep their order, so the list is the same when
    // the window is back at its place.
    return window->zIndex != placeBefore || window->exStyle != exBefore;
}

// Shows or hides the window in place; a window that appears is painted whole.
void SetVisibleFlag(Window* window, bool visible) {
    // The style bit flips inside the callback, so that ChangeLayout can compare what each window
    // showed before and after. The rectangle passed is the present one, since nothing moves.
    ChangeLayout(window, ScreenRect(window), false, true, [window, visible] {
        if (visible) window->style |= WS_VISIBLE;
        else window->style &= ~WS_VISIBLE;
    });
    if (visible) InvalidateWholeTree(window);
}

// ---------------------------------------------------------------------------
// Creation

Window* ValidParent(HWND parent) {
    // FindAlive keeps a window that is being destroyed from gaining new children or owned windows;
    // the desktop is not accepted as an explicit parent either.
    Window* window = System::Get().FindAlive(parent);
    return window && !window->isDesktop ? window : nullptr;
}

void SendSizeAndMove(Window* window) {
    System& system = System::Get();
    HWND hwnd = window->handle;
    system.Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    // The WM_SIZE handler may have destroyed the window, so it is looked up again by handle before
    // WM_MOVE reads its position.
    if ((window = system.FindAlive(hwnd)) != nullptr)
        system.Send(window, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
}

// Destroys a window whose WM_NCCREATE refused it: it only gets WM_NCDESTROY.
void AbandonCreation(Window* window) {
    System& system = System::Get();
    // Set before the message goes out: FindAlive then no longer finds the window, so a handler
    // that calls DestroyWindow or ShowWindow on it gets FALSE and cannot start a second teardown.
    window->destroying = true;
    system.Send(window, WM_NCDESTROY, 0, 0);
    if (window->object) WindowObjectLink::AfterNcDestroy(window->object);
    Unlink(window);
    system.RetireWindow(window);
    system.ReleaseRetired();
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param) {
    System& system = System::Get();
    CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x,
                    static_cast<LONG>(style), windowName, className, exStyle};
    auto windowClass = className ? system.FindClass(className) : nullptr;
    Window* parentWindow = parent ? ValidParent(parent) : nullptr;
    // Refuses an unknown class, a child without a usable parent, and any given parent that is
    // unusable. The creationFault hook is asked last, only when the other tests have passed.
    bool refused = !windowClass || ((style & WS_CHILD) && !parentWindow) ||
                   (parent && !parentWindow) ||
                   (system.creationFault && system.creationFault(cs));
    if (refused) return nullptr;  // a pending CWnd stays with its CreateEx

    auto record = std::make_unique<Window>();
    Window* window = record.get();
    window->handle = system.NewHandle();
    window->windowClass = windowClass;
    // WS_VISIBLE is held back until the creation messages are through. If it were set here,
    // ShowWindow at the end would see no change and skip the painting and activation.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->instance = instance;
    window->proc = windowClass->proc;
    if (style & WS_CHILD) {
        window->parent = parentWindow;
        // For a child the menu argument carries its numeric id, the one GetDlgItem searches for.
        window->id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else {
        window->parent = system.Desktop();
        // The owner is the top-level window around the given parent, so naming a button makes the
        // window that holds the button the owner.
        window->owner = parentWindow ? TopLevelOf(parentWindow) : nullptr;
        window->style |= WS_CLIPSIBLINGS;
        // A default x sets y to 0 too, whatever was passed for it, and a default width likewise
        // replaces the height: on a 1920 by 1080 screen the size becomes 960 by 540.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = system.screen.width / 2;
            height = system.screen.height / 2;
        }
    }
    // A negative width or height counts as 0, so the right and bottom edges never lie before the
    // left and top ones.
    window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // The system takes over the record; the raw pointer goes on pointing to the same heap object.
    system.AddWindow(std::move(record));
    LinkAtTop(window);

    // Must come before the first message: WM_NCCREATE then already reaches the object's
    // WindowProc, and a window created inside a handler does not take the pending object.
    if (CWnd* object = WindowObjectLink::TakePendingCreation()) {
        window->object = object;
        window->routeToObject = true;
        WindowObjectLink::Attach(object, window->handle, window->proc);
    }

    // The handle outlives the record, so after each message below the window is looked up by it
    // instead of trusting the pointer.
    HWND hwnd = window->handle;
    // A zero result refuses the window, which then gets WM_NCDESTROY alone, without WM_DESTROY.
    if (!system.Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if ((window = system.FindAlive(hwnd)) != nullptr) AbandonCreation(window);
        return nullptr;
    }
    if ((window = system.FindAlive(hwnd)) == nullptr) return nullptr;
    // By now the window counts as created, so -1 from WM_CREATE takes it through the full
    // DestroyWindow sequence.
    if (system.Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(hwnd);
        return nullptr;
    }
    if ((window = system.FindAlive(hwnd)) == nullptr) return nullptr;
    SendSizeAndMove(window);
    if (style & WS_VISIBLE) ::ShowWindow(hwnd, SW_SHOW);
    // Showing the window runs handlers as well, so the handle is returned only if the window has
    // survived them.
    return system.FindAlive(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}

// ---------------------------------------------------------------------------
// Destruction

namespace {

void MarkDestroying(Window* window) {
    // The whole subtree is marked before any handler runs, so FindAlive stops finding the
    // descendants at the same moment as the window.
    window->destroying = true;
    for (Window* child : window->children) MarkDestroying(child);
}

void ReleaseStateOf(Window* window) {
    System& system = System::Get();
    // Works through the subtree while the child lists are still whole; timers, queued messages,
    // tracking and device contexts are all kept by handle.
    KillTimersOf(window->handle);
    PurgeQueue(window->handle);
    ForgetTracking(window->handle);
    ForgetDeviceContexts(window->handle);
    for (Window* child : window->children) ReleaseStateOf(child);
    if (system.active == window->handle) system.active = nullptr;
}

// Sends WM_DESTROY to the parent before its children, while SendNcDestroy goes children first. For
// P with a child C the order is WM_DESTROY to P and C, then WM_NCDESTROY to C and P.
void SendDestroy(HWND hwnd) {
    System& system = System::Get();
    // Find rather than FindAlive: the windows are already marked as destroying, and FindAlive
    // would leave them without their messages.
    Window* window = system.Find(hwnd);
    if (!window) return;
    system.Send(window, WM_DESTROY, 0, 0);
    if ((window = system.Find(hwnd)) == nullptr) return;
    // Handles are copied because a handler may change the child list during the loop; one that is
    // gone by its turn is skipped by the lookup.
    std::vector<HWND> children;
    for (Window* child : window->children) children.push_back(child->handle);
    for (HWND child : children) SendDestroy(child);
}

void SendNcDestroy(HWND hwnd) {
    System& system = System::Get();
    Window* window = system.Find(hwnd);
    if (!window) return;
    std::vector<HWND> children;
    for (Window* child : window->children) children.push_back(child->handle);
    for (HWND child : children) SendNcDestroy(child);
    if ((window = system.Find(hwnd)) == nullptr) return;
    system.Send(window, WM_NCDESTROY, 0, 0);
    if ((window = system.Find(hwnd)) == nullptr) return;
    if (window->object) {
        CWnd* object = window->object;
        // The link is cut before AfterNcDestroy, since PostNcDestroy may delete the object and the
        // record must not go on pointing to it.
        window->object = nullptr;
        WindowObjectLink::AfterNcDestroy(object);
    }
    Unlink(window);
    system.RetireWindow(window);
}

}  // namespace

BOOL DestroyWindow(HWND hWnd) {
    System& system = System::Get();
    // A nested call from a handler of the same destruction finds no live window and returns FALSE,
    // which ends the recursion.
    Window* window = system.FindAlive(hWnd);
    if (!window || window->isDesktop) return FALSE;

    // Owned windows go first, as on the original platform.
    std::vector<HWND> owned;
    // Collected first, because each destruction takes a window out of the list being walked. Owned
    // windows of owned windows follow through the recursive call.
    for (Window* top : system.Desktop()->children)
        if (top->owner == window) owned.push_back(top->handle);
    for (HWND popup : owned) ::DestroyWindow(popup);
    // Handlers of the owned windows may have destroyed this one already.
    if ((window = system.FindAlive(hWnd)) == nullptr) return FALSE;

    MarkDestroying(window);
    // Hidden while its place and z-order still hold, so that ChangeLayout can invalidate what it
    // uncovers. Calling SetVisibleFlag directly means no WM_SHOWWINDOW is sent.
    if (window->style & WS_VISIBLE) SetVisibleFlag(window, false);

    Window* heir = window->IsChild() ? window->parent : window->owner;
    // Focus and activation go to the parent of a child or the owner of any other window; one that
    // is itself being destroyed is passed over and null is used.
    HWND heirHandle = heir && !heir->destroying ? heir->handle : nullptr;
    if (window->IsChild()) MoveFocusFrom(window, heirHandle);
    else HandOnFrom(window, heirHandle);
    // The capture may be held by a descendant, so the whole subtree is tested and not just this
    // handle.
    if (Window* capture = system.Find(system.capture); capture && IsInSubtree(capture, window))
        ::ReleaseCapture();
    ReleaseStateOf(window);

    SendDestroy(hWnd);
    SendNcDestroy(hWnd);
    // Frees the retired records only once no message is being sent; when called from a handler,
    // they stay until a later release.
    system.ReleaseRetired();
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    // Stays TRUE during the destruction messages, as Find still sees a window that is marked as
    // destroying.
    Window* window = System::Get().Find(hWnd);
    return window != nullptr;
}

// ---------------------------------------------------------------------------
// Relatives

BOOL IsChild(HWND parent, HWND hWnd) {
    System& system = System::Get();
    Window* window = system.Find(hWnd);
    Window* ancestor = system.Find(parent);
    if (!window || !ancestor || window == ancestor) return FALSE;
    // The climb ends at the first window that is not a child, so owners do not count and top-level
    // windows are not children of the desktop.
    for (Window* w = window; w && w->IsChild(); w = w->parent)
        if (w->parent == ancestor) return TRUE;
    return FALSE;
}

HWND GetDesktopWindow() { return System::Get().Desktop()->handle; }

HWND GetParent(HWND hWnd) {
    Window* window = System::Get().Find(hWnd);
    if (!window || window->isDesktop) return nullptr;
    // Children report their parent, other windows their owner. A top-level window without an owner
    // therefore gives null here, while GetAncestor with GA_PARENT gives the desktop.
    if (window->IsChild()) return window->parent ? window->parent->handle : nullptr;
    return window->owner ? window->owner->handle : nullptr;
}

HWND GetAncestor(HWND hWnd, UINT flags) {
    Window* window = System::Get().Find(hWnd);
    if (!window || window->isDesktop) return nullptr;
    switch (flags) {
    case GA_PARENT:
        return window->parent ? window->parent->handle : nullptr;
    case GA_ROOT:
        return TopLevelOf(window)->handle;
    case GA_ROOTOWNER: {
        // Owners are stored as top-level windows at creation, so following the owner links is
        // enough and no parents need climbing in between.
        Window* root = TopLevelOf(window);
        while (root->owner) root = root->owner;
        return root->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hWnd, UINT command) {
    Window* window = System::Get().Find(hWnd);
    if (!window) return nullptr;
    // Children and owner are answered before the test for a parent, so that GW_CHILD also works
    // for the desktop.
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front()->handle;
    if (command == GW_OWNER) return window->owner ? window->owner->handle : nullptr;
    if (!window->parent || !window->linked) return nullptr;
    const ChildList& siblings = window->parent->children;
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        // Next means further down, which is a lower place. The test against 0 keeps the unsigned
        // subtraction from wrapping at the bottom window.
        return window->zIndex > 0 ? siblings.AtPlace(window->zIndex - 1)->handle : nullptr;
    case GW_HWNDPREV:
        return window->zIndex + 1 < siblings.size() ? siblings.AtPlace(window->zIndex + 1)->handle
                                                    : nullptr;
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd) {
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

HWND GetDlgItem(HWND parent, int id) {
    Window* window = System::Get().Find(parent);
    if (!window) return nullptr;
    // Searches direct children only, topmost first, so among equal ids the highest in z-order is
    // found.
    for (Window* child : window->children)
        if (child->id == static_cast<UINT_PTR>(id)) return child->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    Window* window = System::Get().Find(hWnd);
    return window && window->IsChild() ? static_cast<int>(window->id) : 0;
}

// ---------------------------------------------------------------------------
// Values

LONG_PTR GetWindowLongPtr(HWND hWnd, int index) {
    Window* window = System::Get().Find(hWnd);
    if (!window) return 0;
    switch (index) {
    case GWL_STYLE:
        // The cast through LONG keeps the sign of the 32-bit value: a style with WS_POPUP, the top
        // bit, reads as a negative number.
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(::GetParent(hWnd));
    case GWLP_ID:
        return static_cast<LONG_PTR>(window->id);
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value) {
    Window* window = System::Get().Find(hWnd);
    if (!window) return 0;
    // Read before the switch overwrites it, as the old value is the result.
    LONG_PTR previous = GetWindowLongPtr(hWnd, index);
    switch (index) {
    case GWL_STYLE:
        // Stores the bits alone, without a message or a ChangeLayout call; visibility changes that
        // need repainting go through ShowWindow or SetWindowPos.
        window->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_HINSTANCE:
        window->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        window->id = static_cast<UINT_PTR>(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    default:
        // An index that cannot be set changes nothing and gives 0; GWLP_HWNDPARENT is one of
        // these, though it can be read.
        return 0;
    }
    return previous;
}

LONG GetWindowLong(HWND hWnd, int index) {
    return static_cast<LONG>(GetWindowLongPtr(hWnd, index));
}

LONG SetWindowLong(HWND hWnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtr(hWnd, index, value));
}

BOOL SetWindowText(HWND hWnd, LPCSTR text) {
    Window* window = System::Get().Find(hWnd);
    if (!window) return FALSE;
    // The text travels as a message, so the window's own procedure decides what to do with it; a
    // null pointer is sent as an empty string.
    return static_cast<BOOL>(
        System::Get().Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hWnd, LPSTR buffer, int maxCount) {
    Window* window = System::Get().Find(hWnd);
    if (!window || !buffer || maxCount <= 0) return 0;
    return static_cast<int>(System::Get().Send(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                               reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hWnd) {
    Window* window = System::Get().Find(hWnd);
    return window ? static_cast<int>(System::Get().Send(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// ---------------------------------------------------------------------------
// Visibility

namespace {

bool ActivatesOnShow(int command) {
    return command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
           command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
}

// A hidden pop-up or top-level window hands the activation and the focus
// to its owner (child windows keep the focus: see SetFocus).
void AfterHide(Window* window) {
    // A child hands on nothing when hidden; the activation belongs to top-level windows.
    if (window->IsChild()) return;
    HandOnFrom(window, window->owner ? window->owner->handle : nullptr);
}

}  // namespace

BOOL ShowWindow(HWND hWnd, int command) {
    System& system = System::Get();
    Window* window = system.FindAlive(hWnd);
    if (!window || window->isDesktop) return FALSE;
    bool show = command != SW_HIDE;
    bool wasVisible = (window->style & WS_VISIBLE) != 0;
    // Compares the window's own flag, not its ancestors'. Without a change no message is sent, and
    // the result is the earlier state, not success.
    if (show == wasVisible) return wasVisible;
    system.Send(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if ((window = system.FindAlive(hWnd)) == nullptr) return wasVisible;
    // The WM_SHOWWINDOW handler may itself have shown or hidden the window; doing it again would
    // repeat the painting and activation.
    if (((window->style & WS_VISIBLE) != 0) == show) return wasVisible;
    SetVisibleFlag(window, show);
    // Runs after the flag has changed, so handlers of the focus and activation messages see the
    // new visibility.
    if (!show) AfterHide(window);
    else if (window->IsTopLevel() && ActivatesOnShow(command) && !(window->exStyle & WS_EX_NOACTIVATE))
        ::SetActiveWindow(hWnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    Window* window = System::Get().Find(hWnd);
    // Asks for the ancestors too, so a window with WS_VISIBLE inside a hidden parent gives FALSE.
    return window && IsVisibleOnScreen(window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
    System& system = System::Get();
    Window* window = system.FindAlive(hWnd);
    if (!window) return FALSE;
    bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // The two flags have opposite senses: enabling an enabled window compares false with false and
    // stops here. The result tells whether the window was disabled before.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) window->style &= ~WS_DISABLED;
    else window->style |= WS_DISABLED;
    if (!enable) {
        // A disabled window must not keep the keyboard, not even through a focused descendant; the
        // capture is given up only when this very window holds it.
        if (Window* focus = system.Find(system.focus); focus && IsInSubtree(focus, window))
            ::SetFocus(nullptr);
        if (system.capture == hWnd) ::ReleaseCapture();
    }
    system.Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    Window* window = System::Get().Find(hWnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Position, size and z-order

namespace {

// Positions and sizes are kept within +-2^24 pixels, so that the sums and
// differences of window coordinates through any ancestry stay in the int
// range whatever a caller passes.
void KeepInCoordinateRange(WINDOWPOS& pos) {
    constexpr int kLimit = 1 << 24;
    // A position of 20000000 becomes 16777216, the limit, and a negative size becomes 0.
    pos.x = std::clamp(pos.x, -kLimit, kLimit);
    pos.y = std::clamp(pos.y, -kLimit, kLimit);
    pos.cx = std::clamp(pos.cx, 0, kLimit);
    pos.cy = std::clamp(pos.cy, 0, kLimit);
}

}  // namespace

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hWnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    System& system = System::Get();
    Window* window = system.FindAlive(hWnd);
    if (!window || window->isDesktop) return FALSE;
    // With SWP_NOMOVE or SWP_NOSIZE the caller's numbers are replaced by the present ones, so the
    // comparisons further down find no change and need not look at these flags.
    if (flags & SWP_NOMOVE) {
        x = window->rect.left;
        y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = window->Width();
        cy = window->Height();
    }
    WINDOWPOS pos{hWnd, insertAfter, x, y, cx, cy, flags};
    KeepInCoordinateRange(pos);
    if (!(flags & SWP_NOSENDCHANGING)) {
        system.Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if ((window = system.FindAlive(hWnd)) == nullptr) return FALSE;
        // The handler may have written any values into the structure, so they are limited once
        // more before use.
        KeepInCoordinateRange(pos);
    }
    // Compares what the handler left, not what the caller asked for, so a handler can veto a move
    // by restoring the old position.
    bool moved = pos.x != window->rect.left || pos.y != window->rect.top;
    bool sized = pos.cx != window->Width() || pos.cy != window->Height();
    bool visible = (window->style & WS_VISIBLE) != 0;
    bool show = (pos.flags & SWP_SHOWWINDOW) && !visible;
    bool hide = (pos.flags & SWP_HIDEWINDOW) && visible;
    bool redraw = !(pos.flags & SWP_NOREDRAW);
    UINT classStyle = window->windowClass ? window->windowClass->style : 0;
    // A move invalidates the whole window, a resize alone only if the class asks for it; otherwise
    // just the newly shown parts are painted.
    bool redrawWhole = moved || (sized && (classStyle & (CS_HREDRAW | CS_VREDRAW)));

    bool reordered = false;
    // A window that stays where it is, as it is, in its place in the
    // z-order changes no one's visible region: the layout is left alone.
    const bool changes = moved || sized || show || hide || !(pos.flags & SWP_NOZORDER);
    // Positions are relative to the parent, while ChangeLayout expects the screen. With the parent
    // at (100, 50), position (10, 20) and size 30 by 40 give the rectangle (110, 70, 140, 110).
    POINT origin = ClientOrigin(window->parent);
    RECT newPlace{origin.x + pos.x, origin.y + pos.y, origin.x + pos.x + pos.cx, origin.y + pos.y + pos.cy};
    if (changes)
        ChangeLayout(window, newPlace, redrawWhole, redraw, [&] {
            // The parent's index files the window under its rectangle, so it is taken out before
            // the rectangle changes and filed again after.
            UnfileFromParent(window);
            window->rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
            FileInParent(window);
            if (!(pos.flags & SWP_NOZORDER)) reordered = Reorder(window, pos.hwndInsertAfter);
            if (show) window->style |= WS_VISIBLE;
            if (hide) window->style &= ~WS_VISIBLE;
        });
    if (show && redraw) InvalidateWholeTree(window);
    if (hide) AfterHide(window);
    // With nothing changed, WM_WINDOWPOSCHANGED is left out, unless SWP_FRAMECHANGED asks for it.
    if (!moved && !sized && !reordered && !show && !hide && !(pos.flags & SWP_FRAMECHANGED))
        return TRUE;

    // Tells the receiver what stayed the same: after a pure resize the message carries SWP_NOMOVE.
    pos.flags |= (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    if ((window = system.FindAlive(hWnd)) != nullptr)
        system.Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (show && window && window->IsTopLevel() && !(pos.flags & SWP_NOACTIVATE) &&
        !(window->exStyle & WS_EX_NOACTIVATE))
        ::SetActiveWindow(hWnd);
    return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) {
    // The zeros are ignored because of the two flags. SetWindowPos activates only a window it is
    // showing, so this call by itself changes just the z-order.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
