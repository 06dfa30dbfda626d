// Inside the drawing interface: the objects behind the handles and the
// handle table. Handles are numbers that are never reused, so that a deleted
// handle stays invalid for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GdiTesting.h"
#include "GdiTypes.h"
#include "PixelTarget.h"
#include "Region.h"
#include "SurfaceDC.h"

enum class GdiKind { DeviceContext, Bitmap, Pen, Brush, Font, Region };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;

    GdiKind kind;
    bool stock = false;
    // Selections into contexts and SaveDC states that hold the object; it
    // cannot be deleted while this is positive.
    int references = 0;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    ~BitmapObject() override;

    unsigned char* buffer = nullptr;  // owned; null for the stock bitmap's own pixel
    PixelTarget pixels;
    bool dibSection = false;
    BITMAPINFOHEADER header{};  // DIB sections: as given
    DWORD masks[3]{};
    WORD reportedBitsPixel = 32;
    uintptr_t selectedIn = 0;  // the context that has it selected, 0 when none
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    LOGPEN pen{};
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    LOGBRUSH brush{};
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTA font{};
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    Region region;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const Region& region);

// What SaveDC keeps and RestoreDC puts back.
struct DcState {
    uintptr_t pen = 0;
    uintptr_t brush = 0;
    uintptr_t font = 0;
    uintptr_t bitmap = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT position{0, 0};
    bool hasClip = false;
    Region clip;  // device coordinates
};

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(GdiKind::DeviceContext) {}

    bool memory = true;
    // The device position of logical (0, 0): (0, 0) for memory contexts.
    POINT origin{0, 0};
    // Surface contexts: the surface and the window system's clip in device
    // coordinates.
    PixelSurface surface;
    Region deviceClip;

    DcState state;
    std::vector<DcState> saved;
};

// The handle table.
uintptr_t GdiRegister(std::unique_ptr<GdiObject> object);
GdiObject* GdiLookup(const void* handle);
GdiObject* GdiLookupId(uintptr_t id);
void* GdiHandle(uintptr_t id);
uintptr_t GdiId(const void* handle);
// Removes and destroys the object.
void GdiDestroy(uintptr_t id);
template <typename T>
T* GdiLookupAs(const void* handle, GdiKind kind) {
    GdiObject* object = GdiLookup(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline DeviceContext* LookupDC(HDC hdc) {
    return GdiLookupAs<DeviceContext>(hdc, GdiKind::DeviceContext);
}

// The 1x1 bitmap selected into every new memory context.
uintptr_t GdiDefaultBitmapId();

// Hooks shared with the test interface.
bool GdiConsumeFault(GdiFault kind);
bool GdiIsFailingFontFace(const char* faceName);
GdiCallRecorder* GdiActiveRecorder();
void GdiCountPixelBuffer(bool allocated);

// The class library keeps temporary wrappers of handles; these drop them when
// the handle goes away.
void ForgetTemporaryGdiObject(const void* handle);
void ForgetTemporaryDC(HDC hdc);
