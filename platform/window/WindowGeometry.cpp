// Positions, rectangles and visible regions of windows, and the C functions
// that read them.
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace window_system {

// Adds up the rect corners from the window to its top-level ancestor, since each rect is relative
// to its parent. A child at (10,20) in a top-level window at (100,50) gives (110,70); the desktop
// and null give (0,0).
POINT ClientOrigin(const Window* window) {
    POINT origin{0, 0};
    for (const Window* w = window; w && !w->isDesktop; w = w->parent) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

RECT ScreenRect(const Window* window) {
    POINT origin = ClientOrigin(window);
    return RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
}

RECT ClientRectOf(const Window* window) {
    return RECT{0, 0, window->Width(), window->Height()};
}

bool IsVisibleOnScreen(const Window* window) {
    // The walk takes in the desktop as well, so its own WS_VISIBLE bit must be set for a window to
    // count as visible.
    for (const Window* w = window; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool IsInSubtree(const Window* window, const Window* root) {
    for (const Window* w = window; w; w = w->parent)
        if (w == root) return true;
    return false;
}

Window* TopLevelOf(Window* window) {
    Window* w = window;
    while (w && w->parent && !w->parent->isDesktop) w = w->parent;
    return w;
}

Region VisibleRegion(const Window* window, ClipRule rule) {
    System& system = System::Get();
    if (!IsVisibleOnScreen(window)) return Region();
    Region region(RECT{0, 0, system.screen.width, system.screen.height});
    // The desktop shows just what its visible top-level windows leave uncovered, whatever the
    // rule.
    if (window->isDesktop) {
        for (const Window* top : window->children)
            if (top->style & WS_VISIBLE) region.Subtract(ScreenRect(top));
        return region;
    }
    region.Intersect(ScreenRect(window));
    for (const Window* w = window; w->parent; w = w->parent) {
        const Window* parent = w->parent;
        if (!parent->isDesktop) region.Intersect(ScreenRect(parent));
        // Top-level windows are cut by the ones above them under either rule; below that,
        // WS_CLIPSIBLINGS decides unless the rule is Strict. The test is repeated on the way up
        // with the style of the ancestor reached.
        bool clipSiblings =
            parent->isDesktop || rule == ClipRule::Strict || (w->style & WS_CLIPSIBLINGS);
        if (!clipSiblings) continue;
        for (const Window* sibling : parent->children) {
            // Children are kept topmost first, so siblings met before w lie above it and those
            // after it cannot cover it.
            if (sibling == w) break;
            if (sibling->style & WS_VISIBLE) region.Subtract(ScreenRect(sibling));
        }
    }
    if (rule == ClipRule::Strict || (window->style & WS_CLIPCHILDREN)) {
        for (const Window* child : window->children)
            if (child->style & WS_VISIBLE) region.Subtract(ScreenRect(child));
    }
    return region;
}

}  // namespace window_system

BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
    Window* window = System::Get().Find(hWnd);
    if (!window || !rect) return FALSE;
    *rect = window->isDesktop ? window->rect : ScreenRect(window);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT rect) {
    Window* window = System::Get().Find(hWnd);
    if (!rect) return FALSE;
    // An unknown handle still yields an empty rectangle, so the output is defined even for callers
    // that ignore the result.
    if (!window) {
        *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *rect = ClientRectOf(window);
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT point) {
    Window* window = System::Get().Find(hWnd);
    if (!window || !point) return FALSE;
    POINT origin = ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT point) {
    Window* window = System::Get().Find(hWnd);
    if (!window || !point) return FALSE;
    POINT origin = ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    System& system = System::Get();
    Window* source = from ? system.Find(from) : system.Desktop();
    Window* target = to ? system.Find(to) : system.Desktop();
    if (!source || !target) return 0;
    // From origin (110,70) to origin (100,50) the shift is (10,20), so point (1,2) becomes
    // (11,22). The result packs the shift with x in the low word; 0 therefore means failure or two
    // equal origins.
    POINT a = ClientOrigin(source);
    POINT b = ClientOrigin(target);
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT screenPoint) { return HitTest(screenPoint, nullptr); }

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window* window = System::Get().Find(parent);
    if (!window) return nullptr;
    RECT client = ClientRectOf(window);
    if (!::PtInRect(&client, clientPoint)) return nullptr;
    // Child rects use the parent's client coordinates, as the point does, and the list runs
    // topmost first, so the first hit is the uppermost child. Hidden children count too.
    for (Window* child : window->children)
        if (::PtInRect(&child->rect, clientPoint)) return child->handle;
    return parent;
}
