// The page background for the host's views: the vertical gradient between
// the skin colours "color_page_bgcolor" (top) and "color_page_bgcolor2"
// (bottom), kept pre-drawn at the size of one view window in two memory
// bitmaps, the second upside down. A view paints its background with one
// transfer of the part that lies under its screen rectangle, so many views
// share one drawing. The bitmaps change only on Resize and OnSkinChanged.
#pragma once

#include "ColorItem.h"
#include "DibMgr.h"
#include "common/ZarnFrameExport.h"
#include "platform/base/Geometry.h"

class CResourceManager;

class ZARNFRAME_API CViewBackgroundPainter {
public:
    // The one painter, made at the first call (with two unpainted 1x1
    // bitmaps) and destroyed when the library is unloaded.
    static CViewBackgroundPainter* getInstance();

    // The painter is not copied: there is one.
    CViewBackgroundPainter(const CViewBackgroundPainter&) = delete;
    CViewBackgroundPainter& operator=(const CViewBackgroundPainter&) = delete;

    // Where the colours come from; not owned.
    void SetResourceManager(CResourceManager* pManager);
    // Resolves both colours again (when a manager is set; a name that no
    // skin defines gives magenta) and redraws both bitmaps.
    void OnSkinChanged();
    // Remembers the view window, gives both bitmaps the size cx x cy (new
    // sections only when the size differs) and redraws them.
    void Resize(HWND hWnd, int cx, int cy);
    // Copies the part of the first (second) bitmap under the screen
    // rectangle to (0, 0) of pDC. The rectangle is taken relative to the
    // view window's rectangle (its non-client area included), or as it is
    // while that window does not exist. Where it reaches beyond the bitmap,
    // pDC keeps its pixels; nothing for a null pDC.
    void BitBltFromMemDC_Level_1(CDC* pDC, const CRect& rcScreen);
    void BitBltFromMemDC_Level_2(CDC* pDC, const CRect& rcScreen);

protected:
    CViewBackgroundPainter();
    ~CViewBackgroundPainter();

private:
    void _redraw();
    CRect _screen_to_view(const CRect& rc) const;
    void CopyUnder(const CDibMgr& bitmap, CDC* pDC, const CRect& rcScreen) const;

    HWND m_hWnd = nullptr;
    CDibMgr m_dibLevel1;  // m_colorBg at the top to m_colorBg2 at the bottom
    CDibMgr m_dibLevel2;  // the same upside down
    _tagColorItem m_colorBg;
    _tagColorItem m_colorBg2;
    CResourceManager* m_pResourceManager = nullptr;
};
