// Inside the drawing interface: what one drawing call works on, taken from a
// device context at the start of the call.
#pragma once

#include <vector>

#include "GdiObjects.h"

struct Drawing {
    DeviceContext* dc = nullptr;
    PixelTarget target;
    POINT origin{0, 0};  // device position of logical (0, 0)
    Region clip;         // device coordinates: surface, window clip and clip region
    // The clip when it is one rectangle, which spares ClipRects the region
    // arithmetic; empty otherwise.
    RECT clipRect{0, 0, 0, 0};

    RECT ToDevice(const RECT& logical) const {
        return RECT{logical.left + origin.x, logical.top + origin.y, logical.right + origin.x,
                    logical.bottom + origin.y};
    }
    // The clip's rectangles inside a device area.
    std::vector<RECT> ClipRects(const RECT& deviceArea) const;
    bool Contains(int deviceX, int deviceY) const;
};

// False for a handle that is no device context.
bool BeginDrawing(HDC hdc, Drawing& drawing);

// The pixels a context reads from as a blit source, with the device
// position of logical (0, 0); false for a handle that is no device context.
bool BeginReading(HDC hdc, PixelTarget& pixels, POINT& origin);

PenObject* CurrentPen(const DeviceContext& dc);
BrushObject* CurrentBrush(const DeviceContext& dc);
FontObject* CurrentFont(const DeviceContext& dc);

// Fills a device rectangle within the clip.
void FillDeviceRect(const Drawing& drawing, const RECT& deviceRect, uint32_t pixel);
