// The class library's device-context wrapper. A CDC owns the handle it holds:
// its destructor deletes the context. FromHandle gives the CDC attached to a
// handle, or a temporary one that lives until the context is deleted; callers
// neither keep nor delete temporaries. Derived classes (paint and client
// contexts) release their handle in their own destructor and Detach it.
#pragma once

#include "CGdiObject.h"
#include "platform/base/CString.h"

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* FromHandle(HDC hdc);

    BOOL Attach(HDC hdc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // dc null: compatible with the screen.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // The previous object, as a (possibly temporary) wrapper; null on failure.
    CGdiObject* SelectObject(CGdiObject* object);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // The region's kind (SelectClipRgn).
    int SelectObject(CRgn* region);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // SetBkColor(color), then the rectangle filled with it.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    // The previous current position.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    CPoint GetCurrentPosition() const;
    BOOL Polygon(const POINT* points, int count);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT point, COLORREF color);

    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, DWORD rop);
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, BLENDFUNCTION blend);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                        int widthSrc, int heightSrc, UINT transparent);
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount,
                      ULONG mode);

    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, LPCSTR text, int length);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                    const INT* dx);
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(LPCSTR text, int length) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;

    int SaveDC();
    BOOL RestoreDC(int savedDC);
    int SetMapMode(int mode);
    int GetMapMode() const;
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int GetClipBox(LPRECT rect) const;

    HDC m_hDC = nullptr;
};
