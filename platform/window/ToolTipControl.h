// Inside the window system: the tool-tip control's line breaking, and what
// a control shows, for the test harness.
#pragma once

#include <string>
#include <vector>

#include "platform/window/WinUser.h"

// The lines of text as the control lays them out with the font selected in
// hdc: broken at line feeds, and with maxWidth >= 0 so that no line is
// wider than maxWidth pixels.
std::vector<std::string> WrapToolTipText(HDC hdc, const std::string& text, int maxWidth);
// The lines of the tip the control shows now; none when it shows none.
std::vector<std::string> ToolTipShownLines(HWND tip);
