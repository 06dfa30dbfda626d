// Device contexts: memory and surface contexts, object selection, saved
// states, clipping, and the attributes that drawing reads.
#include <algorithm>
#include <utility>

#include "Drawing.h"
#include "GdiApi.h"

namespace {

// The bitmap slot is also the answer for kinds outside the switch, so a caller must first turn
// away regions and device contexts, as SelectObject does.
uintptr_t& Slot(DcState& state, GdiKind kind) {
    switch (kind) {
    case GdiKind::Pen: return state.pen;
    case GdiKind::Brush: return state.brush;
    case GdiKind::Font: return state.font;
    default: break;
    }
    return state.bitmap;
}

void AddReference(uintptr_t id, int delta) {
    if (GdiObject* object = GdiLookupId(id)) object->references += delta;
}

// Each state a context holds, current or saved, counts once for each object it names. Whoever
// copies or drops a state has to call this to keep the counts level.
void AddReferences(const DcState& state, int delta) {
    for (uintptr_t id : {state.pen, state.brush, state.font, state.bitmap}) AddReference(id, delta);
}

BitmapObject* BitmapOf(uintptr_t id) { return GdiLookupAs<BitmapObject>(GdiHandle(id), GdiKind::Bitmap); }

// Records the one context a bitmap is selected into. Stock bitmaps carry no mark, so several
// contexts can share one. Deselecting clears the mark only if it still names this context, which
// keeps another context's claim intact.
void MarkBitmapSelected(uintptr_t bitmapId, uintptr_t dcId, bool selected) {
    BitmapObject* bitmap = BitmapOf(bitmapId);
    if (!bitmap || bitmap->stock) return;
    if (selected)
        bitmap->selectedIn = dcId;
    else if (bitmap->selectedIn == dcId)
        bitmap->selectedIn = 0;
}

// The returned state already holds its references, so the caller must store it in a context or
// give them back.
DcState DefaultState() {
    DcState state;
    state.pen = GdiId(GetStockObject(BLACK_PEN));
    state.brush = GdiId(GetStockObject(WHITE_BRUSH));
    state.font = GdiId(GetStockObject(SYSTEM_FONT));
    state.bitmap = GdiDefaultBitmapId();
    AddReferences(state, +1);
    return state;
}

HDC RegisterContext(std::unique_ptr<DeviceContext> dc) {
    return static_cast<HDC>(GdiHandle(GdiRegister(std::move(dc))));
}

// Device rectangle of the pixels a context can reach before its clip region.
Region ReachableArea(const DeviceContext& dc) {
    if (dc.memory) {
        const BitmapObject* bitmap = BitmapOf(dc.state.bitmap);
        return bitmap ? Region(RECT{0, 0, bitmap->pixels.width, bitmap->pixels.height}) : Region();
    }
    Region area(RECT{0, 0, dc.surface.width, dc.surface.height});
    area.Intersect(dc.deviceClip);
    return area;
}

// hasClip separates "no clip region", which leaves the whole reachable area, from an empty region,
// which leaves nothing to draw on. Both regions are in device coordinates.
Region EffectiveClip(const DeviceContext& dc) {
    Region clip = ReachableArea(dc);
    if (dc.state.hasClip) clip.Intersect(dc.state.clip);
    return clip;
}

PixelTarget SurfacePixels(const PixelSurface& surface) {
    return PixelTarget{reinterpret_cast<unsigned char*>(surface.topRow), surface.width, surface.height,
                       surface.strideBytes, 4};
}

}  // namespace

// Internal ---------------------------------------------------------------------

std::vector<RECT> Drawing::ClipRects(const RECT& deviceArea) const {
    if (clipRect.left < clipRect.right) {
        const RECT part{std::max(deviceArea.left, clipRect.left), std::max(deviceArea.top, clipRect.top),
                        std::min(deviceArea.right, clipRect.right), std::min(deviceArea.bottom, clipRect.bottom)};
        if (part.left < part.right && part.top < part.bottom) return {part};
        return {};
    }
    Region area(deviceArea);
    area.Intersect(clip);
    return area.Rects();
}

bool Drawing::Contains(int deviceX, int deviceY) const { return clip.Contains(POINT{deviceX, deviceY}); }

bool BeginDrawing(HDC hdc, Drawing& drawing) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return false;
    drawing.dc = dc;
    if (!BeginReading(hdc, drawing.target, drawing.origin)) return false;
    drawing.clip = EffectiveClip(*dc);
    drawing.clipRect = drawing.clip.IsOneRect() ? drawing.clip.Bounds() : RECT{0, 0, 0, 0};
    return true;
}

// A memory context whose bitmap cannot be found still succeeds, with a default PixelTarget; only a
// bad handle gives false. BeginDrawing relies on this for its target and origin and then adds the
// clip.
bool BeginReading(HDC hdc, PixelTarget& pixels, POINT& origin) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return false;
    if (dc->memory) {
        const BitmapObject* bitmap = BitmapOf(dc->state.bitmap);
        pixels = bitmap ? bitmap->pixels : PixelTarget{};
    } else {
        pixels = SurfacePixels(dc->surface);
    }
    origin = dc->origin;
    return true;
}

// Looked up from the stored id at each call, as are the brush and font, so the state holds no
// pointers to objects.
PenObject* CurrentPen(const DeviceContext& dc) {
    return GdiLookupAs<PenObject>(GdiHandle(dc.state.pen), GdiKind::Pen);
}

BrushObject* CurrentBrush(const DeviceContext& dc) {
    return GdiLookupAs<BrushObject>(GdiHandle(dc.state.brush), GdiKind::Brush);
}

FontObject* CurrentFont(const DeviceContext& dc) {
    return GdiLookupAs<FontObject>(GdiHandle(dc.state.font), GdiKind::Font);
}

void FillDeviceRect(const Drawing& drawing, const RECT& deviceRect, uint32_t pixel) {
    const RECT& only = drawing.clipRect;
    if (only.left < only.right) {
        // A clip of one rectangle: the part inside it, without a list.
        drawing.target.FillRect(std::max(deviceRect.left, only.left), std::max(deviceRect.top, only.top),
                                std::min(deviceRect.right, only.right), std::min(deviceRect.bottom, only.bottom),
                                pixel);
        return;
    }
    for (const RECT& rc : drawing.ClipRects(deviceRect)) drawing.target.FillRect(rc.left, rc.top, rc.right, rc.bottom, pixel);
}

// Contexts ---------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
    // The given context is only checked, not copied from; null is accepted.
    if (hdc && !LookupDC(hdc)) return nullptr;
    // Tested before any object is referenced, so a failure here has no counts to undo.
    if (GdiConsumeFault(GdiFault::DeviceContext)) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->state = DefaultState();
    HDC handle = RegisterContext(std::move(dc));
    // The mark needs the context's id, which exists only after registration.
    MarkBitmapSelected(LookupDC(handle)->state.bitmap, GdiId(handle), true);
    return handle;
}

HDC CreateSurfaceDC(const PixelSurface& surface, POINT deviceOrigin, const Region& deviceClip) {
    if (GdiConsumeFault(GdiFault::DeviceContext)) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = false;
    dc->surface = surface;
    dc->origin = deviceOrigin;
    dc->deviceClip = deviceClip;
    dc->state = DefaultState();
    // A surface context draws on the window's pixels and has no bitmap. DefaultState counted the
    // default bitmap, so that reference is returned here; otherwise its count would stay one too
    // high for each surface context.
    dc->state.bitmap = 0;
    AddReference(GdiDefaultBitmapId(), -1);
    return RegisterContext(std::move(dc));
}

// Takes effect at the next drawing call, since the clip is worked out afresh each time. A clip
// region selected by the caller stays in place, and memory contexts are left alone.
void SetSurfaceDCClip(HDC hdc, const Region& deviceClip) {
    DeviceContext* dc = LookupDC(hdc);
    if (dc && !dc->memory) dc->deviceClip = deviceClip;
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    // The mark and the references of the current and all saved states are released while the
    // context can still be read; destroying it has to come last.
    MarkBitmapSelected(dc->state.bitmap, GdiId(hdc), false);
    AddReferences(dc->state, -1);
    for (const DcState& saved : dc->saved) AddReferences(saved, -1);
    ForgetTemporaryDC(hdc);
    GdiDestroy(GdiId(hdc));
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = LookupDC(hdc);
    GdiObject* object = GdiLookup(handle);
    if (!dc || !object || object->kind == GdiKind::DeviceContext) return nullptr;
    // A region is copied into the state, not held, so it gets no reference and takes no slot.
    if (object->kind == GdiKind::Region) {
        int kind = SelectClipRgn(hdc, static_cast<HRGN>(handle));
        return kind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    const uintptr_t id = GdiId(handle);
    const uintptr_t dcId = GdiId(hdc);
    if (object->kind == GdiKind::Bitmap) {
        // These checks come before any change, so a refused bitmap leaves the old selection, marks
        // and counts as they were.
        if (!dc->memory) return nullptr;
        const BitmapObject* bitmap = static_cast<BitmapObject*>(object);
        if (!bitmap->stock && bitmap->selectedIn && bitmap->selectedIn != dcId) return nullptr;
    }
    uintptr_t& slot = Slot(dc->state, object->kind);
    const uintptr_t previous = slot;
    // Selecting the current object again returns that same object and touches neither marks nor
    // counts.
    if (previous == id) return handle;
    if (object->kind == GdiKind::Bitmap) {
        MarkBitmapSelected(previous, dcId, false);
        MarkBitmapSelected(id, dcId, true);
    }
    // The reference moves from the replaced object to the new one, keeping one count per slot.
    AddReference(previous, -1);
    AddReference(id, +1);
    slot = id;
    return GdiHandle(previous);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return nullptr;
    switch (objectType) {
    case OBJ_PEN: return GdiHandle(dc->state.pen);
    case OBJ_BRUSH: return GdiHandle(dc->state.brush);
    case OBJ_FONT: return GdiHandle(dc->state.font);
    case OBJ_BITMAP: return dc->memory ? GdiHandle(dc->state.bitmap) : nullptr;
    default: break;
    }
    return nullptr;
}

// The copy on the stack names the same objects as the current state, so they are counted a second
// time. The result is the 1-based level that RestoreDC takes.
int SaveDC(HDC hdc) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    AddReferences(dc->state, +1);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // With three saved states, -1 gives level 3 and -2 gives level 2. Zero, and -4 at that depth,
    // both come out as level 0 and are refused.
    const int level = savedDC < 0 ? depth + savedDC + 1 : savedDC;
    if (level < 1 || level > depth) return FALSE;
    const uintptr_t dcId = GdiId(hdc);
    MarkBitmapSelected(dc->state.bitmap, dcId, false);
    AddReferences(dc->state, -1);
    // The restored state keeps the references it had on the stack, so they are not added again.
    // Restoring level 2 of 3 makes saved[1] current, releases only saved[2] and leaves one saved
    // state.
    dc->state = dc->saved[static_cast<size_t>(level - 1)];
    for (size_t i = static_cast<size_t>(level); i < dc->saved.size(); ++i) AddReferences(dc->saved[i], -1);
    dc->saved.resize(static_cast<size_t>(level - 1));
    // SaveDC does not touch the bitmap mark, so it is set again for whichever bitmap the restored
    // state names.
    MarkBitmapSelected(dc->state.bitmap, dcId, true);
    return TRUE;
}

int SetMapMode(HDC hdc, int mode) { return LookupDC(hdc) && mode == MM_TEXT ? MM_TEXT : 0; }

int GetMapMode(HDC hdc) { return LookupDC(hdc) ? MM_TEXT : 0; }

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

// Replaces the clip region with a copy, so the caller may change or delete its region afterwards.
// The result describes what can actually be drawn: a region wholly outside the surface gives
// NULLREGION even though it is not empty itself.
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || mode != RGN_COPY) return ERROR;
    if (!region) {
        dc->state.hasClip = false;
        dc->state.clip.Clear();
        return RegionKind(EffectiveClip(*dc));
    }
    // Checked before the state is touched, so a bad handle leaves the old clip region in force.
    RegionObject* object = GdiLookupAs<RegionObject>(region, GdiKind::Region);
    if (!object) return ERROR;
    dc->state.clip = object->region;
    // Stored in device coordinates: with the origin at (10, 20), a logical region (0, 0, 5, 5) is
    // kept as (10, 20, 15, 25). GetClipBox shifts its result back the other way.
    dc->state.clip.Offset(dc->origin.x, dc->origin.y);
    dc->state.hasClip = true;
    return RegionKind(EffectiveClip(*dc));
}

int GetClipBox(HDC hdc, LPRECT rect) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !rect) return ERROR;
    Region clip = EffectiveClip(*dc);
    clip.Offset(-dc->origin.x, -dc->origin.y);
    *rect = clip.Bounds();
    return RegionKind(clip);
}

int GetRandomRgn(HDC hdc, HRGN region, int which) {
    DeviceContext* dc = LookupDC(hdc);
    RegionObject* object = GdiLookupAs<RegionObject>(region, GdiKind::Region);
    if (!dc || !object || which != SYSRGN) return -1;
    if (dc->memory) return 0;
    object->region = ReachableArea(*dc);
    return 1;
}

// Attributes -------------------------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    // std::exchange stores the new value and returns the old one; the other attribute setters work
    // the same way.
    return std::exchange(dc->state.textColor, color);
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = LookupDC(hdc);
    // An unknown mode changes nothing, and its result of 0 is the same as for a bad handle.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->state.bkMode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color);
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

// The position is kept in logical coordinates and is not checked against the surface or the clip.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !position) return FALSE;
    *position = dc->state.position;
    return TRUE;
}
