// The demo's content views. Each paints itself into its block window.
#pragma once

#include "pages/BlockWnd.h"

// Paints the block through Draw on every WM_PAINT.
class DemoBlock : public CBlockWnd {
public:
    using CBlockWnd::CBlockWnd;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// A title: the text of its "text" parameter on a dark band.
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
