// The demo's content views. The library paints each block window through
// Draw, double-buffered, and gives it the skin's background colour; the
// views paint their content over it in the skin's colours and fonts.
#pragma once

#include "pages/BlockWnd.h"

class CFont;

class DemoBlock : public CBlockWnd {
public:
    using CBlockWnd::CBlockWnd;

protected:
    // The current skin's colour or font of a name, through the page.
    COLORREF SkinColor(const char* name);
    CFont* SkinFont(const char* name);
};

// A title: the text of its "text" parameter on the block's background.
class LabelBlock : public DemoBlock {
public:
    using DemoBlock::DemoBlock;
    void Draw(CDC* pDC) override;
};

// A list of rows.
class ListBlock : public DemoBlock {
public:
    using DemoBlock::DemoBlock;
    void Draw(CDC* pDC) override;
};

// A line chart; it also answers the arrow keys the page offers it.
class ChartBlock : public DemoBlock {
public:
    using DemoBlock::DemoBlock;
    void Draw(CDC* pDC) override;
    BOOL HandleKeyDown(int nKey) override;

private:
    int m_nShift = 0;
};
