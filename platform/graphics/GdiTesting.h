// What tests need of the drawing interface beyond its pixels: how many
// objects are alive, forced failures of creation, and logs of the calls
// whose arguments pixels cannot show.
#pragma once

#include <string>
#include <vector>

#include "GdiTypes.h"

// Live objects of one kind (an OBJ_ value), stock objects not counted.
int GdiLiveObjectCount(DWORD objectType);
// Live objects of every kind together.
int GdiLiveObjectCount();

// Pixel buffers of bitmaps made and freed since the process started.
struct GdiPixelBufferStats {
    long long allocated = 0;
    long long freed = 0;
};
GdiPixelBufferStats GdiGetPixelBufferStats();

// Forced failures. A failing creation returns null and makes nothing.
enum class GdiFault {
    Bitmap,         // CreateDIBSection, CreateCompatibleBitmap
    DeviceContext,  // CreateCompatibleDC, CreateSurfaceDC
    Font,           // CreateFontIndirect
};
// The next `count` creations of that kind fail.
void GdiFailNextCreations(GdiFault kind, int count = 1);
// Every CreateFontIndirect with this face name (compared ignoring case)
// fails until GdiClearFaults.
void GdiFailFontFace(const char* faceName);
void GdiClearFaults();

struct GdiGradientCall {
    HDC hdc;
    std::vector<TRIVERTEX> vertices;
    std::vector<GRADIENT_RECT> rects;
    ULONG mode;
};

struct GdiTextCall {
    HDC hdc;
    std::string text;  // the bytes passed, length applied
    RECT rect;         // as passed in
    UINT format;
    LOGFONTA font;     // of the selected font
    COLORREF textColor;
    int bkMode;
};

enum class GdiBlitKind { BitBlt, StretchBlt, AlphaBlend, TransparentBlt };

struct GdiBlitCall {
    GdiBlitKind kind;
    HDC dst;
    RECT dstRect;  // x, y, x + width, y + height as passed
    HDC src;
    RECT srcRect;  // source size equals the destination's for BitBlt
    DWORD rop;             // BitBlt and StretchBlt
    BLENDFUNCTION blend;   // AlphaBlend
    UINT transparent;      // TransparentBlt
};

// While one exists, the calls are appended to its vectors (the most recent
// recorder gets them; it hands over to the one before when destroyed).
class GdiCallRecorder {
public:
    GdiCallRecorder();
    ~GdiCallRecorder();
    GdiCallRecorder(const GdiCallRecorder&) = delete;
    GdiCallRecorder& operator=(const GdiCallRecorder&) = delete;

    void Clear();

    std::vector<GdiGradientCall> gradients;
    std::vector<GdiTextCall> texts;  // DrawText
    std::vector<GdiBlitCall> blits;

private:
    GdiCallRecorder* m_previous;
};
