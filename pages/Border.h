// The two-colour border painter of pages: an inner light line and an outer
// dark line on each side of a rectangle.
#pragma once

#include "pages/ZarnFrameExport.h"
#include "platform/base/WinTypes.h"

class ZARNFRAME_API CBorder {
public:
    CBorder() = default;

    void SetBorderColor(COLORREF clrLight, COLORREF clrDark) {
        m_clrLight = clrLight;
        m_clrDark = clrDark;
    }
    COLORREF GetLightColor() const { return m_clrLight; }
    COLORREF GetDarkColor() const { return m_clrDark; }

protected:
    COLORREF m_clrLight = 0xFFFFFF;
    COLORREF m_clrDark = 0;
};
