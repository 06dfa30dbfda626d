// The one screen every window paints into, and the clock of the window
// system. Both are headless: tests read the screen back and advance the
// clock (TestHarness.h); a host that runs its own message loop may switch
// the clock to real time.
#pragma once

#include <cstdint>

#include "platform/base/Geometry.h"
#include "platform/graphics/SurfaceDC.h"

// The screen's size in pixels (1920 by 1080 at start). Changing it clears
// the screen and repaints every window; no device context may be open.
void SetVirtualScreenSize(int width, int height);
SIZE GetVirtualScreenSize();
// The pixels: 32 bits each, rows top down.
PixelSurface GetVirtualScreenSurface();
// The colour of the screen where no window is (black at start).
void SetDesktopColor(COLORREF color);

enum class ClockMode {
    Virtual,  // time moves only when advanced; a blocking GetMessage jumps
              // to the next timer instead of waiting
    Real      // milliseconds of the system's steady clock
};
void SetClockMode(ClockMode mode);
ClockMode GetClockMode();
// Moves the virtual clock forward without running anything.
void AdvanceVirtualClock(DWORD milliseconds);
