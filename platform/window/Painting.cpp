// Update regions, exposure after a change of the window layout, and the
// paint cycle.
#include <algorithm>
#include <unordered_map>

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace window_system {

namespace {

Region ToClient(const Window* window, Region area) {
    POINT origin = ClientOrigin(window);
    // With a client origin of (100, 50), the screen point (130, 60) becomes (30, 10).
    area.Offset(-origin.x, -origin.y);
    return area;
}

void FillDesktop(const Region& area) {
    Screen& screen = System::Get().screen;
    Region clipped = area;
    // The loop below writes pixels without a bounds check, so the area has to be cut to the screen
    // first.
    clipped.Intersect(RECT{0, 0, screen.width, screen.height});
    for (const RECT& rc : clipped.Rects())
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                screen.pixels[static_cast<size_t>(y) * screen.width + x] = screen.desktopPixel;
}

}  // namespace

void InvalidateClient(Window* window, const Region& clientArea, bool erase, bool allChildren) {
    // The desktop collects no update region here: the part of it that shows is filled at once.
    if (window->isDesktop) {
        Region area = clientArea;
        area.Intersect(VisibleRegion(window, ClipRule::Strict));
        FillDesktop(area);
        return;
    }
    Region area = clientArea;
    area.Intersect(ClientRectOf(window));
    if (area.IsEmpty()) return;
    window->update.Union(area);
    if (erase) window->erasePending = true;
    // A window with WS_CLIPCHILDREN does not draw over its children, so they can stay valid unless
    // the caller wants them all. Without the style its painting would cover them, and they must be
    // painted again too. The test is made anew at each level.
    if (!allChildren && (window->style & WS_CLIPCHILDREN)) return;
    for (Window* child : window->children) {
        Region childArea = area;
        // A child's rect is relative to its parent's client area: the area {10,10,50,50} seen from
        // a child at (30,20) is {-20,-10,20,30}, which the recursive call cuts to the child's
        // client rectangle.
        childArea.Offset(-child->rect.left, -child->rect.top);
        InvalidateClient(child, childArea, erase, allChildren);
    }
}

void InvalidateWholeTree(Window* window) {
    // A hidden window ends the walk, as nothing below it can be on the screen.
    if (!(window->style & WS_VISIBLE)) return;
    window->update.Set(ClientRectOf(window));
    window->erasePending = true;
    for (Window* child : window->children) InvalidateWholeTree(child);
}

namespace {

using PartVisitor = std::function<void(Window*, const Region&)>;

// Shares out area, which window shows with its descendants, among them:
// visit gets each window that shows part of it and that part (screen
// coordinates), every child taking what it covers before the ones below
// it and the window what is left.
void Partition(Window* window, Region area, const PartVisitor& visit) {
    std::vector<PlacedChild> over;
    VisibleChildrenOver(window, area.Bounds(), over);
    std::vector<RECT> covered;
    covered.reserve(over.size());
    for (const PlacedChild& child : over) {
        Region part = area;
        part.Intersect(child.screenRect);
        // The children were looked up by the bounding box of area, so one of them may still miss
        // area itself.
        if (!part.IsEmpty()) {
            std::vector<PlacedChild> above;
            VisibleChildrenAbove(window, part.Bounds(), child.window->zIndex, above);
            std::vector<RECT> aboveRects;
            aboveRects.reserve(above.size());
            for (const PlacedChild& sibling : above) aboveRects.push_back(sibling.screenRect);
            // Taking off the siblings above keeps two children from getting the same point. If
            // area spans x 0 to 100, A covers 0 to 60 and B, below A, covers 40 to 100, then A
            // gets 0 to 60, B gets 60 to 100 and the window gets nothing.
            part.Subtract(aboveRects);
            if (!part.IsEmpty()) Partition(child.window, part, visit);
        }
        // Counts even when the child's part came out empty: whatever covers that place, the window
        // itself does not show there.
        covered.push_back(child.screenRect);
    }
    area.Subtract(covered);
    if (!area.IsEmpty()) visit(window, area);
}

// Adds what a window newly shows to what it must paint, erasing.
void Expose(Window* window, const Region& gained) {
    if (window->isDesktop) {
        FillDesktop(gained);
        return;
    }
    // Partition hands out screen coordinates, while update regions are kept in client coordinates.
    window->update.Union(ToClient(window, gained));
    window->erasePending = true;
}

// The window and its descendants over area, all on the screen, are to be
// painted whole.
void InvalidateMovedTree(Window* window, POINT parentOrigin, const RECT& area) {
    if (!(window->style & WS_VISIBLE)) return;
    const RECT& rc = window->rect;
    RECT place{parentOrigin.x + rc.left, parentOrigin.y + rc.top, parentOrigin.x + rc.right,
               parentOrigin.y + rc.bottom};
    RECT overlap;
    if (::IntersectRect(&overlap, &place, &area)) {
        // One overlapping point marks the whole client area; Set replaces what was pending, since
        // nothing can lie outside it.
        window->update.Set(ClientRectOf(window));
        window->erasePending = true;
    }
    POINT origin{place.left, place.top};
    // Runs even if the window itself missed area, so a child is judged by its own rectangle.
    for (Window* child : window->children) InvalidateMovedTree(child, origin, area);
}

}  // namespace

// Only the changed window and what is under it change hands: what the
// changed window showed with its descendants and no longer does goes to
// the windows below it (and its parent), found by sharing that area out
// among them; inside the changed window's subtree each window gains what
// it shows after and did not before.
void ChangeLayout(Window* changed, const RECT& newScreenRect, bool contentMoved, bool redraw,
                  const std::function<void()>& change) {
    if (!redraw) {
        // No window is marked for painting on this path, but open contexts must still be clipped
        // to the new layout.
        change();
        RefreshDeviceContexts();
        return;
    }
    RECT oldScreenRect = ScreenRect(changed);
    RECT area;
    ::UnionRect(&area, &oldScreenRect, &newScreenRect);
    // This and the record below have to be taken before change() runs, because afterwards the tree
    // can only describe the new layout.
    Region clipBefore = StrictClip(changed);
    std::unordered_map<const Window*, Region> shownBefore;
    // The record serves only the comparison after the change, which is not made when the content
    // moved.
    if (!contentMoved && !clipBefore.IsEmpty())
        Partition(changed, clipBefore,
                  [&](Window* window, const Region& part) { shownBefore.emplace(window, part); });

    change();

    // Only what the window showed before can be uncovered; a window whose
    // content moved is painted whole, whatever it shows now.
    const bool needAfter = !contentMoved || !clipBefore.IsEmpty();
    Region clipAfter = needAfter ? StrictClip(changed) : Region();
    Region uncovered = clipBefore;
    uncovered.Subtract(clipAfter);
    // Starts at the parent, so the area reaches the siblings that now show there, or the parent
    // itself. A window that goes from x 0 to 100 to x 30 to 130 uncovers 0 to 30.
    if (!uncovered.IsEmpty()) Partition(changed->parent, uncovered, Expose);
    if (contentMoved) {
        if (IsVisibleOnScreen(changed)) InvalidateMovedTree(changed, ClientOrigin(changed->parent), area);
    } else if (!clipAfter.IsEmpty()) {
        Partition(changed, clipAfter, [&](Window* window, const Region& part) {
            Region gained = part;
            auto previous = shownBefore.find(window);
            // A window with no record showed nothing before, so its whole part is new. One that
            // showed x 0 to 40 and now shows 0 to 100 gains 40 to 100.
            if (previous != shownBefore.end()) gained.Subtract(previous->second);
            if (!gained.IsEmpty()) Expose(window, gained);
        });
    }
    RefreshDeviceContexts();
}

namespace {

Region ScreenArea() {
    const Screen& screen = System::Get().screen;
    return Region(RECT{0, 0, screen.width, screen.height});
}

// What a context of the window may draw now, in screen coordinates.
Region DeviceClipOf(const OutstandingDC& dc) {
    // Worked out from the current tree at each call, which lets RefreshDeviceContexts correct
    // contexts that are already open. A window that is gone or being destroyed yields an empty
    // region, so drawing through its context has no effect.
    System& system = System::Get();
    if (!dc.hwnd) return ScreenArea();
    Window* window = system.Find(dc.hwnd);
    if (!window || window->destroying) return Region();
    if (window->isDesktop) return ScreenArea();
    Region clip = VisibleRegion(window, ClipRule::Styles);
    if (dc.paint) {
        // The paint area is stored in client coordinates and shifted by the present origin, so it
        // follows a window that moves between BeginPaint and EndPaint.
        Region area = dc.paintArea;
        POINT origin = ClientOrigin(window);
        area.Offset(origin.x, origin.y);
        clip.Intersect(area);
    }
    return clip;
}

HDC OpenDC(HWND hwnd, bool paint, const Region& paintArea) {
    System& system = System::Get();
    Window* window = hwnd ? system.Find(hwnd) : nullptr;
    POINT origin = window ? ClientOrigin(window) : POINT{0, 0};
    // The desktop is recorded with a null hwnd, like a context of the whole screen, and
    // WindowFromDC returns null for it. A handle that is not found would be treated the same way,
    // so callers check theirs first.
    OutstandingDC dc{nullptr, window && !window->isDesktop ? hwnd : nullptr, paint, paintArea};
    dc.hdc = CreateSurfaceDC(system.screen.Surface(), origin, DeviceClipOf(dc));
    // Only contexts in this list have their clip refreshed and can be closed by CloseDC.
    if (dc.hdc) system.dcs.push_back(dc);
    return dc.hdc;
}

bool CloseDC(HDC hdc) {
    auto& dcs = System::Get().dcs;
    auto found = std::find_if(dcs.begin(), dcs.end(),
                              [hdc](const OutstandingDC& dc) { return dc.hdc == hdc; });
    // A handle that OpenDC did not record, or that was closed already, is refused and not deleted.
    if (found == dcs.end()) return false;
    dcs.erase(found);
    ::DeleteDC(hdc);
    return true;
}

}  // namespace

void RefreshDeviceContexts() {
    for (const OutstandingDC& dc : System::Get().dcs) SetSurfaceDCClip(dc.hdc, DeviceClipOf(dc));
}

void ForgetDeviceContexts(HWND hwnd) {
    // The record stays in the list so that its holder can still release the context; only the clip
    // is emptied.
    for (const OutstandingDC& dc : System::Get().dcs)
        if (dc.hwnd == hwnd) SetSurfaceDCClip(dc.hdc, Region());
}

Region RegionOfHandle(HRGN region) {
    auto* object = GdiLookupAs<RegionObject>(region, GdiKind::Region);
    // If the lookup fails the region is empty, so callers then invalidate or validate nothing.
    return object ? object->region : Region();
}

}  // namespace window_system

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
    System& system = System::Get();
    Window* window = hWnd ? system.Find(hWnd) : system.Desktop();
    if (!window) return FALSE;
    Region area(rect ? *rect : ClientRectOf(window));
    InvalidateClient(window, area, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* rect) {
    Window* window = System::Get().Find(hWnd);
    if (!window) return FALSE;
    if (rect) window->update.Subtract(*rect);
    else window->update.Clear();
    // The flag belongs to the pending region. Left set with nothing to paint, it would make a
    // later invalidation erase though its caller asked for none.
    if (window->update.IsEmpty()) window->erasePending = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    System& system = System::Get();
    Window* window = system.FindAlive(hWnd);
    if (!window) return FALSE;
    // Sends the message directly, so painting is over when this returns. A window that is not
    // visible on the screen keeps its region for later.
    if (!window->update.IsEmpty() && IsVisibleOnScreen(window)) system.Send(window, WM_PAINT, 0, 0);
    return TRUE;
}

namespace {

void ValidateTree(Window* window, const Region& area, bool allChildren) {
    window->update.Subtract(area);
    if (window->update.IsEmpty()) window->erasePending = false;
    if (!allChildren) return;
    for (Window* child : window->children) {
        Region childArea = area;
        childArea.Offset(-child->rect.left, -child->rect.top);
        ValidateTree(child, childArea, true);
    }
}

void UpdateTree(HWND hwnd, bool allChildren) {
    System& system = System::Get();
    ::UpdateWindow(hwnd);
    // Looked up only after the paint, since the handler may have destroyed the window.
    Window* window = system.FindAlive(hwnd);
    if (!allChildren || !window) return;
    // Collects handles and not pointers: a child's paint handler may destroy a sibling or change
    // the list, and each handle is looked up again when its turn comes.
    std::vector<HWND> children;
    for (Window* child : window->children) children.push_back(child->handle);
    for (HWND child : children) UpdateTree(child, true);
}

}  // namespace

BOOL RedrawWindow(HWND hWnd, const RECT* rect, HRGN region, UINT flags) {
    System& system = System::Get();
    Window* window = hWnd ? system.FindAlive(hWnd) : system.Desktop();
    if (!window) return FALSE;
    // A region takes precedence over a rectangle; with neither, the whole client area is meant.
    Region area = region ? RegionOfHandle(region) : Region(rect ? *rect : ClientRectOf(window));
    bool allChildren = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        // RDW_ALLCHILDREN wins when both child flags are set. With neither, InvalidateClient
        // decides by WS_CLIPCHILDREN.
        if (!(flags & RDW_NOCHILDREN) || allChildren)
            InvalidateClient(window, area, (flags & RDW_ERASE) != 0, allChildren);
        else {
            window->update.Union(area);
            window->update.Intersect(ClientRectOf(window));
            if (flags & RDW_ERASE) window->erasePending = true;
        }
    }
    if (flags & RDW_VALIDATE) ValidateTree(window, area, allChildren);
    // Comes last so that painting sees the region left by the two steps above. RDW_ERASENOW alone
    // also leads to a full WM_PAINT.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateTree(window->handle, allChildren);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL) {
    Window* window = System::Get().Find(hWnd);
    if (!window) return FALSE;
    // This is the box around the region, so it may include places that need no painting.
    if (rect) *rect = window->update.Bounds();
    return window->update.IsEmpty() ? FALSE : TRUE;
}

BOOL InvalidateRgn(HWND hWnd, HRGN region, BOOL erase) {
    if (!region) return InvalidateRect(hWnd, nullptr, erase);
    System& system = System::Get();
    Window* window = hWnd ? system.Find(hWnd) : system.Desktop();
    if (!window) return FALSE;
    InvalidateClient(window, RegionOfHandle(region), erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRgn(HWND hWnd, HRGN region) {
    if (!region) return ValidateRect(hWnd, nullptr);
    Window* window = System::Get().Find(hWnd);
    if (!window) return FALSE;
    window->update.Subtract(RegionOfHandle(region));
    if (window->update.IsEmpty()) window->erasePending = false;
    return TRUE;
}

// The update region is validated at once; the context is clipped to it
// and to what the window may show; WM_ERASEBKGND goes out with it when an
// erase was asked for.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint) {
    System& system = System::Get();
    Window* window = system.FindAlive(hWnd);
    if (!window || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    Region area = window->update;
    bool erase = window->erasePending;
    // Cleared before WM_ERASEBKGND goes out, so that whatever the handler invalidates is kept for
    // the next paint. The copies above carry the old state on to the context and rcPaint.
    window->update.Clear();
    window->erasePending = false;
    paint->rcPaint = area.Bounds();
    paint->hdc = OpenDC(hWnd, true, area);
    // A result of 0 means the handler did not erase, and fErase passes that job on to the painting
    // code.
    if (paint->hdc && erase &&
        system.Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0)
        paint->fErase = TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) CloseDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hWnd) {
    if (hWnd && !System::Get().FindAlive(hWnd)) return nullptr;
    // The empty region is just a filler: DeviceClipOf reads the paint area only for paint
    // contexts. A null hWnd gives a context of the whole screen.
    return OpenDC(hWnd, false, Region());
}

HDC GetWindowDC(HWND hWnd) { return GetDC(hWnd); }

int ReleaseDC(HWND, HDC hdc) { return CloseDC(hdc) ? 1 : 0; }

HWND WindowFromDC(HDC hdc) {
    for (const OutstandingDC& dc : System::Get().dcs)
        if (dc.hdc == hdc) return dc.hwnd;
    return nullptr;
}
