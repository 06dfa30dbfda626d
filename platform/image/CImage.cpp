/*
 * Keeps one GDI bitmap with its geometry and draws it through a memory device context made on
 * demand. Create, Load and Attach first destroy what was held; DIB sections then pass through
 * Adopt, which works out the top row and the pitch that pixel access uses. The drawing overloads
 * narrow down to one full version per operation, which records the call and borrows the context
 * through DrawFromOwnDC. The context is counted by GetDC and ReleaseDC and must be gone before the
 * bitmap is given back or deleted, which Detach sees to. Recorders form a chain through
 * g_recorder, and only the newest receives calls.
 */
#include "CImage.h"

#include <cstring>

#include "ImageDecoder.h"

namespace {

// The newest living CImageCallRecorder, or null, in which case calls are not recorded. It is not
// owned here.
CImageCallRecorder* g_recorder = nullptr;

void Record(const CImageCall& call) {
    if (g_recorder) g_recorder->calls.push_back(call);
}

void RecordDrawing(CImageCallKind kind, const CImage* image, HDC dst, int x, int y, int w, int h,
                   int xs, int ys, int ws, int hs, BYTE alpha) {
    // Sizes become edges: x = 10 with w = 5 gives right = 15. The result field is S_OK whatever
    // the drawing does, because callers record before they draw.
    Record({kind, image, dst, RECT{x, y, x + w, y + h}, RECT{xs, ys, xs + ws, ys + hs}, alpha, {},
            S_OK});
}

// A bottom-up or top-down section as CreateDIBSection describes it.
HBITMAP MakeSection(int width, int height, int bitsPerPixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The sign passes straight through: positive makes a bottom-up section, negative a top-down
    // one.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The address returned in bits is not kept, since Adopt reads it again from the bitmap itself.
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Runs draw(src) with the image's own context as the source, taken for the
// call; FALSE without a destination or a context.
template <typename Draw>
BOOL DrawFromOwnDC(const CImage& image, HDC dst, Draw draw) {
    if (!dst) return FALSE;
    HDC src = image.GetDC();
    // A failed GetDC has not counted a reference, so there is nothing to release here.
    if (!src) return FALSE;
    const BOOL drawn = draw(src);
    // Balances the GetDC above. The context goes away here unless the caller of the drawing method
    // holds a reference of its own.
    image.ReleaseDC();
    return drawn;
}

// Hands a whole stream's remaining bytes over.
bool ReadRest(IStream* stream, std::vector<uint8_t>* bytes) {
    STATSTG stat{};
    ULARGE_INTEGER position{};
    LARGE_INTEGER none{};
    // The size serves only to reserve memory, so a stream that cannot tell its size or position is
    // still read. Seeking by zero from the current position reports it without moving.
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) &&
        SUCCEEDED(stream->Seek(none, STREAM_SEEK_CUR, &position)) &&
        stat.cbSize.QuadPart > position.QuadPart &&
        stat.cbSize.QuadPart - position.QuadPart < 0x7FFFFFFF) {
        bytes->reserve(size_t(stat.cbSize.QuadPart - position.QuadPart));
    }
    uint8_t chunk[65536];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(chunk, sizeof chunk, &read);
        if (FAILED(result)) return false;
        // Bytes of a short last read are kept before the end test below.
        bytes->insert(bytes->end(), chunk, chunk + read);
        // A read shorter than the buffer counts as the end of the stream. When the remaining
        // length is an exact multiple of 65536, one more read of 0 bytes ends the loop.
        if (read < sizeof chunk) return true;
    }
}

}  // namespace

namespace ATL {

CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags) {
    // Comes before the checks so that a refused depth also leaves the image null.
    Destroy();
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return FALSE;
    HBITMAP section = MakeSection(width, height, bitsPerPixel);
    if (!section) return FALSE;
    // The alpha flag is ignored at 24 bits, where there is no fourth byte to hold it.
    Adopt(section, height > 0, bitsPerPixel == 32 && (flags & createAlphaChannel));
    return TRUE;
}

HRESULT CImage::Load(LPCTSTR path) {
    // LoadDecoded reaches Create only for a decoded picture, so the old image has to go here for a
    // failed load to leave a null one.
    Destroy();
    DecodedImage image;
    const bool decoded = path && DecodeImageFile(path, &image);
    // A null path is not decoded; it ends as E_FAIL and is recorded with an empty source.
    return LoadDecoded(decoded, image, path ? path : "");
}

HRESULT CImage::Load(IStream* stream) {
    Destroy();
    if (!stream) {
        // This return bypasses LoadDecoded, so the call has to be recorded here.
        Record({CImageCallKind::Load, this, nullptr, {}, {}, 0, "<stream>", E_POINTER});
        return E_POINTER;
    }
    std::vector<uint8_t> bytes;
    DecodedImage image;
    const bool decoded = ReadRest(stream, &bytes) &&
                         DecodeImage(bytes.data(), bytes.size(), &image, "<stream>");
    return LoadDecoded(decoded, image, "<stream>");
}

// Common end of both Load overloads: the result starts as E_FAIL, becomes E_OUTOFMEMORY once there
// is a picture, and S_OK only after the pixels are copied.
HRESULT CImage::LoadDecoded(bool decoded, const DecodedImage& image, const std::string& source) {
    HRESULT result = E_FAIL;
    if (decoded) {
        result = E_OUTOFMEMORY;
        if (Create(image.width, image.height, image.bitsPerPixel,
                   image.HasAlpha() ? createAlphaChannel : 0)) {
            for (int y = 0; y < image.height; ++y) {
                // Rows are copied one at a time because the section is bottom-up while the picture
                // counts from the top; GetPixelAddress turns the order round. The picture's stride
                // must not exceed the length of a section row.
                std::memcpy(GetPixelAddress(0, y), image.Row(y), size_t(image.stride));
            }
            result = S_OK;
        }
    }
    Record({CImageCallKind::Load, this, nullptr, {}, {}, 0, source, result});
    return result;
}

void CImage::Attach(HBITMAP bitmap, DIBOrientation orientation) {
    Destroy();
    if (!bitmap) return;
    DIBSECTION section{};
    // The byte count tells the two kinds apart: GetObject fills a whole DIBSECTION for a section
    // but only a BITMAP for other bitmaps. With any other count the bitmap is not taken over and
    // the image stays null.
    const int got = GetObject(bitmap, sizeof section, &section);
    if (got == int(sizeof(DIBSECTION))) {
        const bool bottomUp = orientation == DIBOR_DEFAULT ? section.dsBmih.biHeight > 0
                                                           : orientation == DIBOR_BOTTOMUP;
        // An attached section never gets the alpha flag, even at 32 bits, so Draw will not blend
        // it per pixel.
        Adopt(bitmap, bottomUp, false);
    } else if (got == int(sizeof(BITMAP))) {
        // No DIB section (the BITMAP record fills the start of the buffer):
        // the image draws, but offers no pixel access.
        m_bitmap = bitmap;
        m_width = section.dsBm.bmWidth;
        m_height = section.dsBm.bmHeight;
        m_bitsPerPixel = section.dsBm.bmBitsPixel;
    }
}

// Takes ownership of a DIB section. The image must already be empty, as both callers ensure with
// Destroy, because the old handle is simply overwritten.
void CImage::Adopt(HBITMAP bitmap, bool bottomUp, bool hasAlpha) {
    DIBSECTION section{};
    GetObject(bitmap, sizeof section, &section);
    m_bitmap = bitmap;
    m_isDibSection = true;
    m_hasAlpha = hasAlpha;
    m_width = section.dsBm.bmWidth;
    m_height = section.dsBm.bmHeight;
    m_bitsPerPixel = section.dsBm.bmBitsPixel;
    const int stride = section.dsBm.bmWidthBytes;
    auto* first = static_cast<unsigned char*>(section.dsBm.bmBits);
    m_pitch = bottomUp ? -stride : stride;
    // A bottom-up section stores its lowest row first. With 2 by 3 pixels at 24 bits the stride is
    // 8, so the top row starts at first + 16 and a pitch of -8 leads back to first at row 2.
    m_topRow = bottomUp ? first + ptrdiff_t(stride) * (m_height - 1) : first;
}

HBITMAP CImage::Detach() {
    // The context goes first, while m_bitmap is still selected in it; otherwise the caller would
    // receive a bitmap that is still in use.
    DeleteOwnDC();
    HBITMAP bitmap = m_bitmap;
    m_bitmap = nullptr;
    m_isDibSection = false;
    m_hasAlpha = false;
    m_width = m_height = m_bitsPerPixel = m_pitch = 0;
    m_topRow = nullptr;
    // The transparent colour belongs to the bitmap, so it has to be set again after each Create,
    // Load or Attach.
    m_transparent = CLR_INVALID;
    return bitmap;
}

void CImage::Destroy() {
    // Going through Detach deselects the bitmap first; GDI does not delete one that is selected
    // into a context.
    HBITMAP bitmap = Detach();
    if (bitmap) DeleteObject(bitmap);
}

bool CImage::Holds(int x, int y) const {
    // m_topRow is null both for an empty image and for an attached bitmap that is no DIB section,
    // so neither holds any pixel.
    return m_topRow && x >= 0 && y >= 0 && x < m_width && y < m_height;
}

void* CImage::GetPixelAddress(int x, int y) {
    if (!m_topRow) return nullptr;
    // The coordinates are not checked; GetPixel and SetPixel ask Holds first. The signed
    // arithmetic is needed for the negative pitch of bottom-up images.
    return m_topRow + ptrdiff_t(y) * m_pitch + ptrdiff_t(x) * (m_bitsPerPixel / 8);
}

const void* CImage::GetPixelAddress(int x, int y) const {
    return const_cast<CImage*>(this)->GetPixelAddress(x, y);
}

COLORREF CImage::GetPixel(int x, int y) const {
    if (!Holds(x, y)) return CLR_INVALID;
    const auto* p = static_cast<const unsigned char*>(GetPixelAddress(x, y));
    // Pixels are stored as blue, green, red, the reverse of RGB's arguments.
    return RGB(p[2], p[1], p[0]);
}

void CImage::SetPixel(int x, int y, COLORREF color) {
    if (!Holds(x, y)) return;
    auto* p = static_cast<unsigned char*>(GetPixelAddress(x, y));
    // Only the three colour bytes change; at 32 bits the fourth byte keeps its alpha.
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
}

COLORREF CImage::SetTransparentColor(COLORREF color) {
    const COLORREF previous = m_transparent;
    // Only Draw looks at this colour, and only for images without an alpha channel.
    m_transparent = color;
    return previous;
}

HDC CImage::GetDC() const {
    if (!m_bitmap) return nullptr;
    // Nested calls share one context; only the first makes it.
    if (!m_dc) {
        m_dc = CreateCompatibleDC(nullptr);
        if (!m_dc) return nullptr;
        m_previousBitmap = SelectObject(m_dc, m_bitmap);
        // Undone completely on failure, with no reference counted, so that a later call can start
        // afresh.
        if (!m_previousBitmap) {
            DeleteDC(m_dc);
            m_dc = nullptr;
            return nullptr;
        }
    }
    ++m_dcReferences;
    return m_dc;
}

void CImage::ReleaseDC() const {
    // A surplus call does nothing: the count never falls below zero.
    if (m_dcReferences > 0 && --m_dcReferences == 0) DeleteOwnDC();
}

void CImage::DeleteOwnDC() const {
    if (!m_dc) return;
    // Puts back the bitmap the context came with, which frees the image's own from it before the
    // context is deleted.
    SelectObject(m_dc, m_previousBitmap);
    DeleteDC(m_dc);
    m_dc = nullptr;
    m_previousBitmap = nullptr;
    // Detach may come here while references are still out. Their handles are then dead, and their
    // later ReleaseDC calls find zero and do nothing.
    m_dcReferences = 0;
}

BOOL CImage::Draw(HDC dst, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight) const {
    // Recorded before the context is taken, so a call with a null destination or a null image is
    // recorded too.
    RecordDrawing(CImageCallKind::Draw, this, dst, xDest, yDest, destWidth, destHeight, xSrc, ySrc,
                  srcWidth, srcHeight, 0xFF);
    return DrawFromOwnDC(*this, dst, [&](HDC src) {
        // Alpha takes precedence: a transparent colour set on an image with an alpha channel has
        // no effect here.
        if (m_hasAlpha) {
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
            return ::AlphaBlend(dst, xDest, yDest, destWidth, destHeight, src, xSrc, ySrc, srcWidth,
                                srcHeight, blend);
        }
        if (m_transparent != CLR_INVALID) {
            return ::TransparentBlt(dst, xDest, yDest, destWidth, destHeight, src, xSrc, ySrc,
                                    srcWidth, srcHeight, m_transparent);
        }
        return ::StretchBlt(dst, xDest, yDest, destWidth, destHeight, src, xSrc, ySrc, srcWidth,
                            srcHeight, SRCCOPY);
    });
}

BOOL CImage::Draw(HDC dst, const RECT& d, const RECT& s) const {
    // The right and bottom edges are exclusive, so their differences are the sizes.
    return Draw(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                s.right - s.left, s.bottom - s.top);
}

BOOL CImage::Draw(HDC dst, int xDest, int yDest) const {
    return Draw(dst, xDest, yDest, m_width, m_height, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dst, const POINT& destPoint) const {
    return Draw(dst, destPoint.x, destPoint.y);
}

BOOL CImage::Draw(HDC dst, int xDest, int yDest, int destWidth, int destHeight) const {
    return Draw(dst, xDest, yDest, destWidth, destHeight, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dst, const RECT& d) const {
    return Draw(dst, d.left, d.top, d.right - d.left, d.bottom - d.top);
}

BOOL CImage::AlphaBlend(HDC dst, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                        int ySrc, int srcWidth, int srcHeight, BYTE srcAlpha, BYTE blendOp) const {
    RecordDrawing(CImageCallKind::AlphaBlend, this, dst, xDest, yDest, destWidth, destHeight, xSrc,
                  ySrc, srcWidth, srcHeight, srcAlpha);
    // The constant alpha applies in every case; the last field adds the pixels' own alpha on top
    // of it. The transparent colour is not considered.
    const BLENDFUNCTION blend{blendOp, 0, srcAlpha, BYTE(m_hasAlpha ? AC_SRC_ALPHA : 0)};
    return DrawFromOwnDC(*this, dst, [&](HDC src) {
        return ::AlphaBlend(dst, xDest, yDest, destWidth, destHeight, src, xSrc, ySrc, srcWidth,
                            srcHeight, blend);
    });
}

BOOL CImage::AlphaBlend(HDC dst, int xDest, int yDest, BYTE srcAlpha, BYTE blendOp) const {
    return AlphaBlend(dst, xDest, yDest, m_width, m_height, 0, 0, m_width, m_height, srcAlpha,
                      blendOp);
}

BOOL CImage::AlphaBlend(HDC dst, const POINT& p, BYTE srcAlpha, BYTE blendOp) const {
    return AlphaBlend(dst, p.x, p.y, srcAlpha, blendOp);
}

BOOL CImage::AlphaBlend(HDC dst, const RECT& d, const RECT& s, BYTE srcAlpha, BYTE blendOp) const {
    return AlphaBlend(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                      s.right - s.left, s.bottom - s.top, srcAlpha, blendOp);
}

BOOL CImage::BitBlt(HDC dst, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                    DWORD rop) const {
    // The copy is never scaled, so the source rectangle has the destination's size.
    RecordDrawing(CImageCallKind::BitBlt, this, dst, xDest, yDest, width, height, xSrc, ySrc, width,
                  height, 0xFF);
    return DrawFromOwnDC(*this, dst, [&](HDC src) {
        return ::BitBlt(dst, xDest, yDest, width, height, src, xSrc, ySrc, rop);
    });
}

BOOL CImage::BitBlt(HDC dst, int xDest, int yDest, DWORD rop) const {
    return BitBlt(dst, xDest, yDest, m_width, m_height, 0, 0, rop);
}

BOOL CImage::BitBlt(HDC dst, const POINT& p, DWORD rop) const {
    return BitBlt(dst, p.x, p.y, rop);
}

BOOL CImage::BitBlt(HDC dst, const RECT& d, const POINT& s, DWORD rop) const {
    // The size comes from the destination rectangle; s gives only the source's corner.
    return BitBlt(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, s.x, s.y, rop);
}

}  // namespace ATL

// The newest recorder takes over and remembers the one before, so recorders nest like a stack.
CImageCallRecorder::CImageCallRecorder() : m_previous(g_recorder) { g_recorder = this; }

// Relies on recorders being destroyed in the reverse order of their making; otherwise g_recorder
// would point to the wrong one.
CImageCallRecorder::~CImageCallRecorder() { g_recorder = m_previous; }
