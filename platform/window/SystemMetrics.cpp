// Screen metrics and the few system parameters the window system keeps.
#include "platform/window/WindowSystem.h"

using namespace window_system;

int GetSystemMetrics(int index) {
    System& system = System::Get();
    const Screen& screen = system.screen;
    switch (index) {
    // The full-screen and virtual-screen sizes equal the screen size, as there is a single monitor
    // and no caption takes space away.
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.width;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.height;
    // The virtual screen starts at the origin of the only monitor.
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_CYCAPTION:  // windows have no frames
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CMONITORS:
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    // Read from the settings at each call, so a change to them shows at once.
    case SM_CXDOUBLECLK:
        return system.settings.doubleClickWidth;
    case SM_CYDOUBLECLK:
        return system.settings.doubleClickHeight;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMOUSEBUTTONS:
        return 3;
    // An unknown index gives 0, which a caller cannot tell from a metric that is really 0.
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, LPVOID pvParam, UINT) {
    System& system = System::Get();
    // Each supported action writes its answer through this pointer, so it is checked once for all
    // of them.
    if (!pvParam) return FALSE;
    switch (action) {
    // The work area is the whole screen; nothing is set aside for a task bar.
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(pvParam) = RECT{0, 0, system.screen.width, system.screen.height};
        return TRUE;
    case SPI_GETMOUSEHOVERTIME:
        *static_cast<UINT*>(pvParam) = system.settings.hoverTime;
        return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
        *static_cast<UINT*>(pvParam) = static_cast<UINT>(system.settings.hoverWidth);
        return TRUE;
    case SPI_GETMOUSEHOVERHEIGHT:
        *static_cast<UINT*>(pvParam) = static_cast<UINT>(system.settings.hoverHeight);
        return TRUE;
    // Other actions, including those that set a parameter, fail and change nothing.
    default:
        return FALSE;
    }
}
