/*
 * Draws both gradients ahead of time and serves views by copying from them. Resize and
 * OnSkinChanged each end in _redraw, the one place where the bitmaps are painted; the two BitBlt
 * methods only choose the bitmap for CopyUnder, which uses the window remembered by the last
 * Resize to place the rectangle.
 */
#include "ViewBackgroundPainter.h"

#include "ResourceManager.h"
#include "VerticalGradient.h"
#include "platform/window/WinUser.h"

CViewBackgroundPainter* CViewBackgroundPainter::getInstance() {
    // Destroyed by the library's static clean-up.
    static CViewBackgroundPainter painter;
    return &painter;
}

CViewBackgroundPainter::CViewBackgroundPainter()
    : m_colorBg("color_page_bgcolor"), m_colorBg2("color_page_bgcolor2") {
    m_dibLevel1.Create(nullptr, 1, 1);
    m_dibLevel2.Create(nullptr, 1, 1);
}

// The bitmaps release themselves.
CViewBackgroundPainter::~CViewBackgroundPainter() = default;

// Stores the pointer and nothing more: the colours stay as they are until the next OnSkinChanged
// asks this manager for them.
void CViewBackgroundPainter::SetResourceManager(CResourceManager* pManager) {
    m_pResourceManager = pManager;
}

void CViewBackgroundPainter::OnSkinChanged() {
    if (m_pResourceManager) {
        m_pResourceManager->GetAppColor(&m_colorBg);
        m_pResourceManager->GetAppColor(&m_colorBg2);
    }
    _redraw();
}

void CViewBackgroundPainter::Resize(HWND hWnd, int cx, int cy) {
    m_hWnd = hWnd;
    for (CDibMgr* bitmap : {&m_dibLevel1, &m_dibLevel2})
        if (bitmap->GetHeight() != cy || bitmap->GetWidth() != cx) bitmap->Resize(cx, cy);
    _redraw();
}

void CViewBackgroundPainter::_redraw() {
    const struct {
        CDibMgr& bitmap;
        COLORREF top;
        COLORREF bottom;
    } levels[] = {{m_dibLevel1, m_colorBg.m_clrColor, m_colorBg2.m_clrColor},
                  {m_dibLevel2, m_colorBg2.m_clrColor, m_colorBg.m_clrColor}};
    for (const auto& level : levels) {
        // A bitmap that is not valid is passed over, and the other one is still drawn.
        if (!level.bitmap.IsValid()) continue;
        const RECT rect{0, 0, level.bitmap.GetWidth(), level.bitmap.GetHeight()};
        FillVerticalGradient(level.bitmap.GetDC(), &rect, level.top, level.bottom);
    }
}

CRect CViewBackgroundPainter::_screen_to_view(const CRect& rc) const {
    CRect result = rc;
    RECT window;
    // With the window's corner at (100, 50), the screen rectangle (110, 70, 210, 90) becomes (10,
    // 20, 110, 40).
    if (m_hWnd && IsWindow(m_hWnd) && GetWindowRect(m_hWnd, &window))
        result.OffsetRect(-window.left, -window.top);
    return result;
}

void CViewBackgroundPainter::CopyUnder(const CDibMgr& bitmap, CDC* pDC, const CRect& rcScreen) const {
    const CRect r = _screen_to_view(rcScreen);
    // The rectangle gives both the size and the source corner, and the target is (0, 0), so pDC
    // must have its origin at the view's own corner.
    BitBlt(pDC ? pDC->m_hDC : nullptr, 0, 0, r.right - r.left, r.bottom - r.top, bitmap.GetSafeHdc(),
           r.left, r.top, SRCCOPY);
}

void CViewBackgroundPainter::BitBltFromMemDC_Level_1(CDC* pDC, const CRect& rcScreen) {
    CopyUnder(m_dibLevel1, pDC, rcScreen);
}

void CViewBackgroundPainter::BitBltFromMemDC_Level_2(CDC* pDC, const CRect& rcScreen) {
    CopyUnder(m_dibLevel2, pDC, rcScreen);
}
