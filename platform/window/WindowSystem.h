// Inside the window system: the records of windows and classes and the state
// of the one user-interface thread (queue, timers, input, focus, capture).
// Only the window system's own sources include this header.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Region.h"
#include "platform/window/MessageSpy.h"
#include "platform/window/VirtualScreen.h"
#include "platform/window/WinUser.h"

class CWnd;

namespace window_system {

struct Window;

// The children of a window in z-order. Iteration (begin/end) runs topmost
// first, rbegin/rend bottom first. Kept bottom first inside, so that the
// usual insertion, at the top, appends; each child holds its place counted
// from the bottom (Window::zIndex).
class ChildList {
public:
    using Storage = std::vector<Window*>;

    explicit ChildList(Window* owner) : m_owner(owner) {}

    Storage::const_reverse_iterator begin() const { return m_bottomFirst.rbegin(); }
    Storage::const_reverse_iterator end() const { return m_bottomFirst.rend(); }
    Storage::const_iterator rbegin() const { return m_bottomFirst.begin(); }
    Storage::const_iterator rend() const { return m_bottomFirst.end(); }
    bool empty() const { return m_bottomFirst.empty(); }
    size_t size() const { return m_bottomFirst.size(); }
    Window* front() const { return m_bottomFirst.back(); }  // topmost
    Window* back() const { return m_bottomFirst.front(); }  // bottom
    Window* AtPlace(size_t zIndex) const { return m_bottomFirst[zIndex]; }

    // zIndex 0 is the bottom, size() the top.
    void Insert(Window* window, size_t zIndex);
    void Remove(Window* window);

private:
    void Renumber(size_t from);

    Window* m_owner;
    Storage m_bottomFirst;
};

class ChildGrid;

// A window's update region, which keeps the counts of windows waiting for
// WM_PAINT in its ancestors in step as it turns empty or not.
class UpdateRegion {
public:
    explicit UpdateRegion(Window* owner) : m_owner(owner) {}
    UpdateRegion(const UpdateRegion&) = delete;
    UpdateRegion& operator=(const UpdateRegion&) = delete;

    operator const Region&() const { return m_region; }
    bool IsEmpty() const { return m_region.IsEmpty(); }
    RECT Bounds() const { return m_region.Bounds(); }
    bool Equals(const Region& other) const { return m_region.Equals(other); }

    void Clear();
    void Set(const RECT& rc);
    void Union(const Region& area);
    void Intersect(const RECT& rc);
    void Subtract(const Region& area);
    void Subtract(const RECT& rc);

private:
    void AfterChange(bool wasEmpty);

    Window* m_owner;
    Region m_region;
};

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{0, 0, 0, 0};  // in the parent's client coordinates (the screen for top level)
    Window* parent = nullptr;  // the desktop for top-level windows
    Window* owner = nullptr;   // top-level windows only
    ChildList children{this};
    size_t zIndex = 0;              // place among the siblings, 0 the bottom
    // An index of the children by place, made once a window has many.
    std::unique_ptr<ChildGrid> grid;
    RECT filedRect{0, 0, 0, 0};     // the rectangle the parent's grid files this window under
    uint64_t queryMark = 0;         // the last grid query that met this window
    // Windows below this one (not itself) whose update region is not empty,
    // and the lowest child place whose subtree may hold one.
    size_t pendingBelow = 0;
    size_t lowestPendingChild = 0;
    UINT_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    WNDPROC proc = nullptr;
    CWnd* object = nullptr;     // the permanent CWnd
    bool routeToObject = false; // messages go to object's WindowProc
    UpdateRegion update{this};  // client coordinates
    bool erasePending = false;
    bool destroying = false;
    bool isDesktop = false;
    bool linked = false;  // in its parent's child list

    Window();
    ~Window();
    bool IsChild() const { return (style & WS_CHILD) != 0 && !isDesktop; }
    bool IsTopLevel() const { return parent != nullptr && parent->isDesktop; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

// One input event as injected, turned into a message when the queue reaches it.
struct InputEvent {
    enum Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };
    Kind kind = MouseMove;
    int button = 0;  // 0 left, 1 right, 2 middle
    POINT pt{0, 0};
    UINT keys = 0;   // MK_SHIFT / MK_CONTROL held for this event
    short wheelDelta = 0;
    UINT virtualKey = 0;
    DWORD time = 0;
};

struct QueueEntry {
    uint64_t serial = 0;
    MSG msg{};
    bool isInput = false;
    bool cooked = false;  // an input event already turned into msg
    bool dropped = false; // an input event that produced no message
    InputEvent input;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
};

struct MouseTracking {
    HWND hwnd = nullptr;
    bool leave = false;
    bool hover = false;
    DWORD hoverTime = 0;
    POINT hoverOrigin{0, 0};
    uint64_t hoverStart = 0;
};

struct OutstandingDC {
    HDC hdc = nullptr;
    HWND hwnd = nullptr;  // null for the screen
    bool paint = false;
    Region paintArea;     // client coordinates, for paint contexts
};

class Clock {
public:
    uint64_t Now() const;
    void SetMode(ClockMode mode);
    ClockMode Mode() const { return m_mode; }
    void Advance(uint64_t milliseconds) { m_virtualNow += milliseconds; }
    void AdvanceTo(uint64_t time) { if (time > m_virtualNow) m_virtualNow = time; }

private:
    ClockMode m_mode = ClockMode::Virtual;
    uint64_t m_virtualNow = 0;
    uint64_t m_realBase = 0;  // real milliseconds at the switch to real time
};

struct Screen {
    int width = 1920;
    int height = 1080;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(1920) * 1080, 0);
    uint32_t desktopPixel = 0;

    PixelSurface Surface() {
        return PixelSurface{pixels.data(), width, height, width * 4};
    }
};

struct Settings {
    UINT doubleClickTime = 500;
    int doubleClickWidth = 4;
    int doubleClickHeight = 4;
    UINT hoverTime = 400;
    int hoverWidth = 4;
    int hoverHeight = 4;
};

struct LastClick {
    bool valid = false;
    HWND hwnd = nullptr;
    int button = 0;
    POINT pt{0, 0};
    DWORD time = 0;
};

// The state of the window system. It is never destroyed, so that windows
// that outlive main's objects can still be torn down.
class System {
public:
    static System& Get();

    Window* Find(HWND hwnd) const;          // live windows, the desktop included
    Window* FindAlive(HWND hwnd) const;     // as Find, but not while being destroyed
    Window* Desktop() { return m_desktop; }
    HWND NewHandle();
    Window* AddWindow(std::unique_ptr<Window> window);
    // Takes the window out of the handle table; the record lives on until
    // no message is being sent, so that callers up the stack stay safe.
    void RetireWindow(Window* window);
    void ReleaseRetired();
    std::vector<HWND> AllWindows() const;

    std::shared_ptr<const WindowClass> FindClass(LPCSTR name) const;
    ATOM AddClass(const WindowClass& windowClass);
    bool RemoveClass(LPCSTR name);

    // The messages' way to a window: its object or its procedure. Send
    // records the message in the spy first; Call does not.
    LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Call(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
    int sendDepth = 0;
    bool IsUiThread() const;

    // Queue (posted messages and input, in arrival order). Guarded by
    // queueMutex, which other threads take to post.
    std::mutex queueMutex;
    std::condition_variable queueSignal;
    std::deque<QueueEntry> queue;
    uint64_t queueSerial = 0;
    bool quitPosted = false;
    int quitCode = 0;
    MSG lastMessage{};

    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;

    Clock clock;
    Screen screen;
    Settings settings;

    // Input state.
    POINT cursorPos{0, 0};
    bool buttonsAsync[3] = {false, false, false};
    bool buttons[3] = {false, false, false};
    bool keysAsync[256] = {};
    bool keys[256] = {};
    bool toggled[256] = {};
    LastClick lastClick;
    std::vector<MouseTracking> tracking;

    HWND focus = nullptr;
    HWND active = nullptr;
    // The window SetFocus is activating: its WM_ACTIVATE default leaves the
    // focus to SetFocus.
    HWND activatedForFocus = nullptr;
    HWND capture = nullptr;
    bool clipCursor = false;
    RECT clipRect{0, 0, 0, 0};
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
    bool failLoadCursor = false;

    std::vector<OutstandingDC> dcs;

    MessageSpy spy;
    std::function<bool(const CREATESTRUCT&)> creationFault;

    // Temporary CWnd objects for windows that have no permanent one.
    std::unordered_map<HWND, CWnd*> temporaries;

private:
    System();

    std::thread::id m_uiThread;
    std::unordered_map<HWND, std::unique_ptr<Window>> m_windows;
    // Windows found lately, by their handle's low bits, so that the lookups
    // of one message (a handful for the same few windows) skip the map. A
    // slot is emptied when its window leaves the map; handles are never
    // reused, so a slot's window is the live window of its handle.
    static constexpr size_t kFoundSlots = 64;
    static size_t FoundSlot(HWND hwnd) { return (reinterpret_cast<uintptr_t>(hwnd) >> 2) % kFoundSlots; }
    mutable std::atomic<Window*> m_found[kFoundSlots] = {};
    std::vector<std::unique_ptr<Window>> m_retired;
    std::vector<std::shared_ptr<const WindowClass>> m_classes;
    // Looked up by the caller's text as it is, without making a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::shared_ptr<const WindowClass>, NameHash, std::equal_to<>>
        m_classesByName;
    Window* m_desktop = nullptr;
    uintptr_t m_nextHandle = 0x10010;
    ATOM m_nextAtom = 0xC000;
};

// Geometry helpers (WindowGeometry.cpp).
POINT ClientOrigin(const Window* window);  // screen position of the client's (0,0)
RECT ScreenRect(const Window* window);
RECT ClientRectOf(const Window* window);   // (0,0,w,h)
bool IsVisibleOnScreen(const Window* window);  // the window and all its ancestors
bool IsInSubtree(const Window* window, const Window* root);
Window* TopLevelOf(Window* window);  // the window itself for top-level ones

enum class ClipRule {
    Styles,  // what a device context of the window may draw: siblings and
             // children clipped as WS_CLIPSIBLINGS / WS_CLIPCHILDREN say
    Strict   // the pixels the window itself shows: every window above and
             // every child clipped
};
// Screen coordinates.
Region VisibleRegion(const Window* window, ClipRule rule);
// The visible children of window whose screen rectangles meet area (screen
// coordinates), topmost first, with their screen rectangles.
struct PlacedChild {
    Window* window;
    RECT screenRect;
};
void VisibleChildrenOver(const Window* window, const RECT& area, std::vector<PlacedChild>& out);
// The same of the children placed above the child at zIndex.
void VisibleChildrenAbove(const Window* window, const RECT& area, size_t zIndex,
                          std::vector<PlacedChild>& out);
// What the window and its descendants show of the screen: the window's
// strict visible region before its children are taken out.
Region StrictClip(const Window* window);

// Puts a window into its parent's child list at a place (0 the bottom) and
// takes it out, keeping the parent's counts and index in step (ChildList.cpp).
void LinkChild(Window* window, size_t zIndex);
void UnlinkChild(Window* window);

// Keeps the parent's index of its children in step (ChildGrid.cpp).
void FileInParent(Window* window);
void UnfileFromParent(Window* window);

// Invalidation and exposure (Painting.cpp).
void InvalidateClient(Window* window, const Region& clientArea, bool erase, bool allChildren);
void InvalidateWholeTree(Window* window);
// Runs change, a change of the changed window's place, size, z-order or
// visibility, and invalidates in each window what it shows afterwards and
// did not show before (erasing); with contentMoved the changed window and
// its descendants are invalidated whole. newScreenRect is where the changed
// window will be; nothing outside it and the window's old place changes.
void ChangeLayout(Window* changed, const RECT& newScreenRect, bool contentMoved, bool redraw,
                  const std::function<void()>& change);
void RefreshDeviceContexts();
void ForgetDeviceContexts(HWND hwnd);
// The region behind a region handle (client coordinates), empty for others.
Region RegionOfHandle(HRGN region);

// Messages (Messages.cpp).
void SpyRecord(MessageSpy::Kind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PurgeQueue(HWND hwnd);
void PostEntry(QueueEntry entry);

// Focus, activation and capture (Focus.cpp).
void MoveFocusFrom(Window* root, HWND to);
// Makes a top-level window (null: none) the active window, in the order
// WinUser.h gives; forFocus when SetFocus is the one activating.
void Activate(Window* window, WORD state, bool forFocus);
// A pop-up or top-level window that was just hidden or is being destroyed
// hands on the activation, when it has it, and the focus inside it to heir.
void HandOnFrom(Window* leaving, HWND heir);

// Input (Input.cpp).
void InjectInput(const InputEvent& event);
// Turns a queued input event into its message (hit testing, WM_SETCURSOR,
// capture, double clicks, leave tracking); false when it makes none.
bool CookInput(const InputEvent& event, MSG& msg);
// The next deadline of the hover tracking, or UINT64_MAX.
uint64_t NextHoverDeadline();
void FireDueHovers();
void ForgetTracking(HWND hwnd);
void CheckLeaveTracking();
// The deepest window under a screen point and its hit-test code.
HWND HitTest(POINT screenPoint, int* hitCode);

// Timers (Timers.cpp).
uint64_t NextTimerDeadline();
void KillTimersOf(HWND hwnd);

// Cursors (Cursors.cpp): the id of a system cursor, 0 for other handles.
UINT SystemCursorId(HCURSOR cursor);

}  // namespace window_system
