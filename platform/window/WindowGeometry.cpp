// Positions, rectangles and visible regions of windows, and the C functions
// that read them.
#include <cstdint>

#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace window_system {

// Adds up the offsets from the window to its top-level ancestor; the desktop ends the sum, as does
// a null pointer. A child at (10, 20) in a top-level window at (100, 50) gives (110, 70). The
// rectangle's corner serves as the client origin, because windows have no non-client area.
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
    // The walk takes in the desktop as well, so one ancestor without WS_VISIBLE, the desktop
    // included, hides everything below it.
    for (const Window* w = window; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool IsInSubtree(const Window* window, const Window* root) {
    for (const Window* w = window; w; w = w->parent)
        if (w == root) return true;
    return false;
}

// Stops one step below the desktop. The desktop itself, which has no parent, comes back unchanged,
// and so does null.
Window* TopLevelOf(Window* window) {
    Window* w = window;
    while (w && w->parent && !w->parent->isDesktop) w = w->parent;
    return w;
}

namespace {

// The screen rectangles of the visible children of window over the bounds
// of region, above the child at place `above` (all of them for SIZE_MAX).
std::vector<RECT> ChildRectsOver(const Window* window, const Region& region, size_t above) {
    // The query covers only the bounds of the region, so children that cannot take anything from
    // it are not collected.
    std::vector<PlacedChild> over;
    if (above == SIZE_MAX) VisibleChildrenOver(window, region.Bounds(), over);
    else VisibleChildrenAbove(window, region.Bounds(), above, over);
    std::vector<RECT> rects;
    rects.reserve(over.size());
    for (const PlacedChild& child : over) rects.push_back(child.screenRect);
    return rects;
}

Region ScreenRegion() {
    const Screen& screen = System::Get().screen;
    return Region(RECT{0, 0, screen.width, screen.height});
}

// The window's rectangle clipped to the screen and its ancestors, less the
// siblings above it and above each ancestor that the rule clips.
Region ClipByAncestry(const Window* window, ClipRule rule) {
    Region region = ScreenRegion();
    region.Intersect(ScreenRect(window));
    // Climbs until the desktop, the one without a parent, or until nothing is left to clip. Each
    // round clips to the parent and then takes out what lies above w among its siblings.
    for (const Window* w = window; w->parent && !region.IsEmpty(); w = w->parent) {
        const Window* parent = w->parent;
        if (!parent->isDesktop) region.Intersect(ScreenRect(parent));
        // Top-level windows clip one another whatever their style; children do so under the strict
        // rule or with WS_CLIPSIBLINGS.
        bool clipSiblings =
            parent->isDesktop || rule == ClipRule::Strict || (w->style & WS_CLIPSIBLINGS);
        // The place in zIndex means something only while the window is in its parent's list, so an
        // unlinked one skips its siblings.
        if (clipSiblings && w->linked) region.Subtract(ChildRectsOver(parent, region, w->zIndex));
    }
    return region;
}

}  // namespace

Region VisibleRegion(const Window* window, ClipRule rule) {
    if (!IsVisibleOnScreen(window)) return Region();
    // The desktop has its children taken out under either rule, since ClipByAncestry would find no
    // siblings or parent to clip by.
    if (window->isDesktop) {
        Region region = ScreenRegion();
        region.Subtract(ChildRectsOver(window, region, SIZE_MAX));
        return region;
    }
    Region region = ClipByAncestry(window, rule);
    if (rule == ClipRule::Strict || (window->style & WS_CLIPCHILDREN))
        region.Subtract(ChildRectsOver(window, region, SIZE_MAX));
    return region;
}

Region StrictClip(const Window* window) {
    if (!IsVisibleOnScreen(window)) return Region();
    // The window's children stay in the result, unlike in VisibleRegion with the same rule, which
    // subtracts them afterwards.
    return ClipByAncestry(window, ClipRule::Strict);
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
    // An unknown window still gets an empty rectangle written, whereas GetWindowRect leaves the
    // caller's untouched.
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
    // A null handle stands for the desktop, whose origin is (0, 0), so null means screen
    // coordinates on either side.
    Window* source = from ? system.Find(from) : system.Desktop();
    Window* target = to ? system.Find(to) : system.Desktop();
    if (!source || !target) return 0;
    POINT a = ClientOrigin(source);
    POINT b = ClientOrigin(target);
    // From an origin of (110, 70) to one of (100, 50) the shift is (10, 20), and the point (5, 5)
    // becomes (15, 25). The result packs the shift's low words, so 0 can mean failure or equal
    // origins.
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
    // Child rectangles are already in the parent's client coordinates, so the point needs no
    // mapping. The topmost match wins, hidden children count too, and grandchildren are not
    // searched.
    for (Window* child : window->children)
        if (::PtInRect(&child->rect, clientPoint)) return child->handle;
    return parent;
}
