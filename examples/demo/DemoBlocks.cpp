#include "DemoBlocks.h"

#include <cmath>

#include "platform/graphics/CDC.h"
#include "platform/window/WindowDC.h"

BEGIN_MESSAGE_MAP(DemoBlock, CBlockWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void DemoBlock::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
}

void LabelBlock::Draw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(33, 37, 43));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(220, 223, 228));
    rc.left += 12;
    pDC->DrawText(_GetParameter("text"), &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void ListBlock::Draw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(250, 250, 250));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(40, 40, 40));
    const char* rows[] = {"ZRN  12.40  +1.2%", "FRM   8.15  -0.4%", "PGS  31.02  +0.9%",
                          "BLK   4.77  +2.6%", "SPL  19.30  -1.1%"};
    for (int i = 0; i < 5; ++i) {
        CRect row(rc.left, rc.top + i * 28, rc.right, rc.top + (i + 1) * 28);
        if (i % 2) pDC->FillSolidRect(&row, RGB(236, 239, 244));
        row.left += 10;
        pDC->DrawText(rows[i], -1, &row, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
}

void ChartBlock::Draw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    if (rc.Width() < 2 || rc.Height() < 2) return;
    CPen pen(PS_SOLID, 2, RGB(52, 120, 246));
    CPen* previous = pDC->SelectObject(&pen);
    for (int x = 0; x < rc.Width(); x += 4) {
        double phase = (x + m_nShift * 8) / 40.0;
        int y = rc.Height() / 2 - static_cast<int>(std::sin(phase) * rc.Height() / 3);
        if (x == 0)
            pDC->MoveTo(x, y);
        else
            pDC->LineTo(x, y);
    }
    pDC->SelectObject(previous);
}

BOOL ChartBlock::HandleKeyDown(int nKey) {
    if (nKey != VK_LEFT && nKey != VK_RIGHT) return FALSE;
    m_nShift += nKey == VK_RIGHT ? 1 : -1;
    InvalidateRect(nullptr, FALSE);
    return TRUE;
}
