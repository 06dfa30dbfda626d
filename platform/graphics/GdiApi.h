// The drawing interface: device contexts, bitmaps, pens, brushes, fonts and
// regions behind handles, and the operations that draw with them. Everything
// runs on the user-interface thread; all drawing is immediate.
//
// Pixels are 32 bits, bytes blue, green, red and a fourth byte. Fills, lines,
// polygons, text and gradients write 0 in the fourth byte; BitBlt and
// StretchBlt with SRCCOPY copy all four bytes. Coordinates are logical
// (MM_TEXT): origin at the top left of the surface, y downwards, right and
// bottom edges excluded, whatever the row order of the bitmap in memory.
// Every drawing operation is clipped silently to the surface and to the
// device context's clip region.
//
// Rounding (fixed; tests pin these values). Divisions by 255 round to the
// nearest integer, written (x + 127) / 255.
// - AlphaBlend, constant alpha a (AlphaFormat 0), on each of the four bytes:
//     d' = (s * a + d * (255 - a) + 127) / 255
// - AlphaBlend, per-pixel premultiplied alpha (AC_SRC_ALPHA) with constant
//   alpha c: first every source byte becomes s' = (s * c + 127) / 255 (c = 255
//   leaves it as it is), then on each of the four bytes, with sa' the scaled
//   source alpha:
//     d' = min(255, s' + (d * (255 - sa') + 127) / 255)
// - Text: glyph coverage k (0..255) blends the text colour t over the
//   destination per colour byte, d' = (t * k + d * (255 - k) + 127) / 255, and
//   the fourth byte becomes 0 wherever k > 0.
// - GradientFill, GRADIENT_FILL_RECT_V over rows top..bottom-1 of height H
//   (GRADIENT_FILL_RECT_H alike over columns): for row i (0 at the top) each
//   16-bit channel is c = c0 + (c1 - c0) * i / H, the division truncating
//   toward zero, and the pixel byte is c >> 8. The top row is therefore
//   exactly the top vertex's high bytes; the last row stops one step short of
//   the bottom vertex. The fourth byte is 0.
#pragma once

#include "GdiTypes.h"

// Objects ------------------------------------------------------------------

// The stock objects: brushes, pens, SYSTEM_FONT (the default font of a new
// device context: lfHeight 16, weight 700, GB2312_CHARSET, face "System")
// and DEFAULT_GUI_FONT (lfHeight -12, weight 400, GB2312_CHARSET, face
// "\xCB\xCE\xCC\xE5"). Deleting one does nothing.
HGDIOBJ GetStockObject(int index);
// OBJ_PEN, OBJ_BRUSH, OBJ_DC (a surface context), OBJ_FONT, OBJ_BITMAP,
// OBJ_REGION, OBJ_MEMDC; 0 for a handle that is not (or no longer) valid.
DWORD GetObjectType(HGDIOBJ handle);
// Bitmaps: a DIBSECTION when the buffer holds one and the bitmap is a DIB
// section, else a BITMAP. Fonts: the LOGFONT exactly as created. Pens: LOGPEN.
// Brushes: LOGBRUSH. A null buffer asks for the size. 0 on failure.
int GetObjectA(HGDIOBJ handle, int bufferSize, LPVOID buffer);
inline int GetObject(HGDIOBJ handle, int bufferSize, LPVOID buffer) {
    return GetObjectA(handle, bufferSize, buffer);
}
// Selects a pen, brush, font or bitmap and returns the one of the same kind
// that it replaces (null on failure: a bitmap can be selected only into a
// memory context, and into one context at a time). A region is copied in as
// the clip region, and the result is the region kind cast to a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP: the object selected now.
HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType);
// FALSE, and nothing happens, while the object is selected into a device
// context (or kept by a SaveDC of one). Stock objects: TRUE, nothing happens.
BOOL DeleteObject(HGDIOBJ object);
BOOL GdiFlush();

// A memory context for the screen (hdc may be null or any device context):
// a 1x1 bitmap, the black pen, the white brush and SYSTEM_FONT are selected;
// text colour black, background white and OPAQUE, position (0, 0).
HDC CreateCompatibleDC(HDC hdc);
// Deletes a memory or surface context; its objects stay alive, deselected.
BOOL DeleteDC(HDC hdc);

// 32-bit (BI_RGB, or BI_BITFIELDS with the masks 0xFF0000, 0xFF00, 0xFF) or
// 24-bit (BI_RGB) sections; the masks follow a 40-byte header or sit in a
// larger one. Positive height: bottom-up rows (bits points at the bottom
// row); negative: top-down. Pixels are zero and stay at the same address
// until DeleteObject frees them. Null (and *bits null) for a width or height
// that is not positive, a byte size beyond 31 bits, another format, a file
// mapping, or no memory. hdc is not used.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Always 32 bits, top-down, zero; null for a size that is not positive.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// PS_SOLID (widths 0 and 1 draw 1 pixel, 2 and more that many) or PS_NULL;
// any other style draws as solid.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
// Never fails for an unknown face: the face is substituted when text is drawn.
HFONT CreateFontIndirectA(const LOGFONTA* font);
inline HFONT CreateFontIndirect(const LOGFONTA* font) { return CreateFontIndirectA(font); }
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// Moves the region by (x, y); the result is its kind, or ERROR.
int OffsetRgn(HRGN region, int x, int y);
// dest becomes src1 combined with src2 (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF;
// src2 is not read for RGN_COPY); any of them may be the same region. The
// result is dest's kind, or ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);

// State ------------------------------------------------------------------------

// SaveDC keeps the selected objects, colours, modes, position and clip region
// and returns the new depth (0 on failure); RestoreDC goes back to the given
// depth, or with a negative value that many steps back.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDC);
// MM_TEXT only: the result is MM_TEXT, or 0 for any other mode (unchanged).
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// The region (in logical coordinates) becomes the clip region; null removes
// it. Only RGN_COPY is offered. Results: NULLREGION, SIMPLEREGION,
// COMPLEXREGION, or ERROR.
int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
// The bounds of what can be drawn (surface, window clip and clip region) in
// logical coordinates; (0,0,0,0) and NULLREGION when nothing can.
int GetClipBox(HDC hdc, LPRECT rect);
// SYSRGN only: the pixels of the screen that a window's context reaches (its
// visible part, within the update region while painting), copied into
// region in screen coordinates; 1 then, 0 for a memory context (region
// unchanged), -1 on failure.
int GetRandomRgn(HDC hdc, HRGN region, int which);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
// TRANSPARENT or OPAQUE; the result is the previous mode, 0 on failure.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);

// Drawing ----------------------------------------------------------------------

// The pixel as a COLORREF, CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// [left, right) x [top, bottom) in the brush's colour.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A 1-pixel frame along the inside of the rectangle.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
// From the current position to (x, y) with the selected pen, leaving out the
// end point, which becomes the current position. A pen w > 1 pixels wide
// paints a w x w square at every point of the 1-pixel line, reaching w / 2
// pixels up and left of it and (w - 1) / 2 down and right.
BOOL LineTo(HDC hdc, int x, int y);
// Filled with the selected brush (alternate rule: a pixel is inside when its
// integer point is, points on a left or top edge counting as inside and on a
// right or bottom edge as outside), then outlined with the pen, corner to
// corner and back to the first corner.
BOOL Polygon(HDC hdc, const POINT* points, int count);

// SRCCOPY only. The source outside its bitmap leaves the destination as it
// was there; nothing for a width or height that is not positive.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Equal sizes copy as BitBlt; other (positive) sizes pick the nearest source
// pixel, source x = xSrc + (dx * widthSrc) / width.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);
// Rounding in the header comment. The source rectangle must lie inside the
// source surface (FALSE otherwise); sizes scale as StretchBlt does.
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, BLENDFUNCTION blend);
// Copies every source pixel (all four bytes) whose colour bytes differ from
// the transparent colour; the source rectangle must lie inside the source.
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                    int widthSrc, int heightSrc, UINT transparent);
// GRADIENT_FILL_RECT_V and GRADIENT_FILL_RECT_H; rounding in the header
// comment. Each GRADIENT_RECT names two vertices: the rectangle between them,
// the colour of the upper (left) one at the top (left).
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount,
                  ULONG mode);

// Text -----------------------------------------------------------------------
// Text is GBK. Glyphs come from the face that fontconfig gives for the font's
// face name with the Chinese language, and from other faces character by
// character where that face has no glyph. lfHeight < 0 is the em height in
// pixels, > 0 the cell height (tmHeight exactly), 0 a 12-pixel em; sizes
// beyond 2048 pixels draw at 2048. Weight 600 and above is made bold (and
// lfItalic slanted) when the face has no such style; lfWidth, escapement and
// orientation are not used. In OPAQUE mode the text's cell is first filled
// with the background colour.

// The top left of the text's cell at (x, y).
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
inline BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
    return TextOutA(hdc, x, y, text, length);
}
// ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED
// clips the text to it; advances other than the font's are not offered
// (dx must be null).
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* dx);
// The width of the advances and the cell height (tmHeight).
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size);
inline BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    return GetTextExtentPoint32A(hdc, text, length, size);
}
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
inline BOOL GetTextMetrics(HDC hdc, TEXTMETRICA* metrics) { return GetTextMetricsA(hdc, metrics); }
// length -1: up to the NUL. Formats: DT_LEFT, DT_CENTER, DT_RIGHT, DT_TOP,
// DT_VCENTER and DT_BOTTOM (with DT_SINGLELINE), DT_SINGLELINE (else lines
// break at CR, LF and CR LF), DT_END_ELLIPSIS (the end of a line that is too
// wide is cut at a character boundary, never inside a double-byte character,
// and "..." appended), DT_NOPREFIX (else "&x" underlines x and "&&" draws
// "&"), DT_NOCLIP (else the text is clipped to the rectangle) and DT_CALCRECT
// (draws nothing; right and bottom become those of the text). The text is
// never changed. The result is the text's height, or with DT_VCENTER or
// DT_BOTTOM the distance from the rectangle's top to the text's bottom; 0 on
// failure.
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
inline int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    return DrawTextA(hdc, text, length, rect, format);
}
