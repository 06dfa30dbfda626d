// The two-colour border painter of pages: an inner light line and an outer
// dark line on each side of a rectangle. Pages paint the borders of their
// splitter lines and blocks with it; hosts may use it too.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/Geometry.h"
#include "platform/base/WinTypes.h"

class CDC;

class ZARNFRAME_API CBorder {
public:
    CBorder() = default;
    CBorder(const CBorder&) = default;
    CBorder& operator=(const CBorder&) = default;
    ~CBorder() = default;

    // Per side, a count of 1 draws the light line just outside rc and a
    // count of 2 or more also the dark line outside that one (the light line
    // of the left and top sides at rc.left - 1 and rc.top - 1, of the right
    // and bottom sides at rc.right and rc.bottom). Counts of 0 draw nothing.
    virtual void Draw(CDC* pDC, CRect& rc, int nLeft, int nTop, int nRight, int nBottom);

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
