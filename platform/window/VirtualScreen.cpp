/*
 * Forwards screen and clock requests to the one shared System, invalidating windows where a change
 * makes the screen's pixels stale.
 */
#include "platform/window/VirtualScreen.h"

#include <algorithm>

#include "platform/graphics/PixelTarget.h"
#include "platform/window/WindowSystem.h"

using namespace window_system;

void SetVirtualScreenSize(int width, int height) {
    System& system = System::Get();
    Screen& screen = system.screen;
    // Zero or negative sizes become 1, so (0, -5) gives a 1 by 1 screen and the buffer is never
    // empty.
    screen.width = std::max(width, 1);
    screen.height = std::max(height, 1);
    // The cast makes the product size_t, which avoids int overflow; old pixels are lost even at an
    // unchanged size.
    screen.pixels.assign(static_cast<size_t>(screen.width) * screen.height, screen.desktopPixel);
    system.Desktop()->rect = RECT{0, 0, screen.width, screen.height};
    for (Window* top : system.Desktop()->children) InvalidateWholeTree(top);
}

SIZE GetVirtualScreenSize() {
    const Screen& screen = System::Get().screen;
    return SIZE{screen.width, screen.height};
}

PixelSurface GetVirtualScreenSurface() { return System::Get().screen.Surface(); }

void SetDesktopColor(COLORREF color) {
    System& system = System::Get();
    // This writes no screen pixels, hence the invalidation that follows.
    system.screen.desktopPixel = ColorToPixel(color);
    InvalidateClient(system.Desktop(), Region(system.Desktop()->rect), true, false);
}

void SetClockMode(ClockMode mode) { System::Get().clock.SetMode(mode); }

ClockMode GetClockMode() { return System::Get().clock.Mode(); }

void AdvanceVirtualClock(DWORD milliseconds) { System::Get().clock.Advance(milliseconds); }
