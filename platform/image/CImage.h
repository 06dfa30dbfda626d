// The Active Template Library's image class: a bitmap (a DIB section of 24 or
// 32 bits) made empty, decoded from a file or a stream, or attached, with its
// own memory device context and the usual ways to draw it.
//
// Differences from the original, where it relied on things this platform
// does not have: images have no colour tables, so the transparent colour is
// a COLORREF (CLR_INVALID for none) rather than a colour-table index; Load
// reads PNG, JPEG, GIF and BMP (ImageDecoder.h).
#pragma once

#include <string>
#include <vector>

#include "Stream.h"
#include "platform/graphics/GdiApi.h"

struct DecodedImage;

namespace ATL {

class CImage {
public:
    // Create's flags.
    static const DWORD createAlphaChannel = 0x01;

    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };

    CImage() = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // A zero-filled DIB section of 24 or 32 bits per pixel: bottom-up for a
    // positive height, top-down for a negative one. createAlphaChannel (32
    // bits only) marks the fourth byte as per-pixel alpha for Draw. An image
    // held before is destroyed first; FALSE (and a null image) when the
    // section cannot be made.
    BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
    // Decodes a file (a system path) or the rest of a stream, from its current
    // position to its end, into a bottom-up section: 32 bits with the alpha
    // flag for sources with alpha (straight, not premultiplied), else 24
    // bits. An image held before is destroyed first. S_OK; E_FAIL for a
    // missing file or data that does not decode, E_POINTER for a null
    // stream, E_OUTOFMEMORY when no section can be made; on failure the
    // image is null.
    HRESULT Load(LPCTSTR path);
    HRESULT Load(IStream* stream);
    // Takes the bitmap over: Destroy deletes it unless it is detached first.
    // DIBOR_DEFAULT reads the row order from the section itself. An image
    // held before is destroyed first.
    void Attach(HBITMAP bitmap, DIBOrientation orientation = DIBOR_DEFAULT);
    // Gives the bitmap back, alive, and leaves the image null.
    HBITMAP Detach();
    // Deletes the bitmap (and the image's device context) and leaves the
    // image null.
    void Destroy();

    bool IsNull() const { return m_bitmap == nullptr; }
    bool IsDIBSection() const { return m_isDibSection; }
    bool HasAlphaChannel() const { return m_hasAlpha; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBPP() const { return m_bitsPerPixel; }
    // Bytes from one row to the next below it: negative for bottom-up images.
    int GetPitch() const { return m_pitch; }
    // The first byte of the top row; null unless the image is a DIB section.
    void* GetBits() { return m_topRow; }
    const void* GetBits() const { return m_topRow; }
    // GetBits() + y * GetPitch() + x * GetBPP() / 8; null unless the image is
    // a DIB section.
    void* GetPixelAddress(int x, int y);
    const void* GetPixelAddress(int x, int y) const;
    // The pixel's colour bytes; CLR_INVALID (and nothing set) outside.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    operator HBITMAP() const { return m_bitmap; }

    // CLR_INVALID: none. Returns the previous one.
    COLORREF SetTransparentColor(COLORREF color);
    COLORREF GetTransparentColor() const { return m_transparent; }

    // The image's own memory device context with its bitmap selected, made at
    // the first call; each call must be matched by a ReleaseDC, and the
    // context goes with the last one.
    HDC GetDC() const;
    void ReleaseDC() const;

    // Draws the source rectangle of the image into the destination rectangle
    // (scaled when the sizes differ): with per-pixel alpha (AlphaBlend,
    // AC_SRC_ALPHA, premultiplied pixels expected) when the image has an alpha
    // channel, else leaving out the transparent colour (TransparentBlt) when
    // one is set, else as a copy (StretchBlt, SRCCOPY).
    BOOL Draw(HDC dst, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
              int srcWidth, int srcHeight) const;
    BOOL Draw(HDC dst, const RECT& destRect, const RECT& srcRect) const;
    // The whole image, at its own size or scaled into the rectangle.
    BOOL Draw(HDC dst, int xDest, int yDest) const;
    BOOL Draw(HDC dst, const POINT& destPoint) const;
    BOOL Draw(HDC dst, int xDest, int yDest, int destWidth, int destHeight) const;
    BOOL Draw(HDC dst, const RECT& destRect) const;

    // AlphaBlend with the constant alpha, and per-pixel alpha as well when
    // the image has an alpha channel.
    BOOL AlphaBlend(HDC dst, int xDest, int yDest, BYTE srcAlpha = 0xFF,
                    BYTE blendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dst, const POINT& destPoint, BYTE srcAlpha = 0xFF,
                    BYTE blendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dst, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, BYTE srcAlpha = 0xFF,
                    BYTE blendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dst, const RECT& destRect, const RECT& srcRect, BYTE srcAlpha = 0xFF,
                    BYTE blendOp = AC_SRC_OVER) const;

    BOOL BitBlt(HDC dst, int xDest, int yDest, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dst, const POINT& destPoint, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dst, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dst, const RECT& destRect, const POINT& srcPoint, DWORD rop = SRCCOPY) const;

private:
    void Adopt(HBITMAP bitmap, bool bottomUp, bool hasAlpha);
    bool Holds(int x, int y) const;
    void DeleteOwnDC() const;
    HRESULT LoadDecoded(bool decoded, const ::DecodedImage& image, const std::string& source);

    HBITMAP m_bitmap = nullptr;
    bool m_isDibSection = false;
    bool m_hasAlpha = false;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_pitch = 0;
    unsigned char* m_topRow = nullptr;
    COLORREF m_transparent = CLR_INVALID;

    mutable HDC m_dc = nullptr;
    mutable HGDIOBJ m_previousBitmap = nullptr;
    mutable int m_dcReferences = 0;
};

}  // namespace ATL

using ATL::CImage;

// Test seams: the image calls whose arguments pixels cannot show.
enum class CImageCallKind { Draw, AlphaBlend, BitBlt, Load };

struct CImageCall {
    CImageCallKind kind;
    const CImage* image;
    HDC dst;           // the drawing calls
    RECT destRect;     // x, y, x + width, y + height
    RECT srcRect;
    BYTE srcAlpha;     // AlphaBlend
    std::string source;  // Load: the path, or "<stream>"
    HRESULT result;      // Load
};

// While one exists, the calls are appended to it (the most recent recorder
// gets them; it hands over to the one before when destroyed).
class CImageCallRecorder {
public:
    CImageCallRecorder();
    ~CImageCallRecorder();
    CImageCallRecorder(const CImageCallRecorder&) = delete;
    CImageCallRecorder& operator=(const CImageCallRecorder&) = delete;

    std::vector<CImageCall> calls;

private:
    CImageCallRecorder* m_previous;
};
