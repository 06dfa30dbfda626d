/*
 * Wraps device-context handles in objects and keeps two maps from handle to wrapper: one for
 * wrappers that took their handle through Attach, one for temporaries made on demand. FromHandle
 * asks the first map, then the second. Detach takes a wrapper out of the first map before its
 * context is deleted. The drawing, text and state methods pass m_hDC to global functions; the
 * leading :: is needed there, since a member of the same name hides the global one.
 */
#include "CDC.h"

#include <memory>
#include <unordered_map>

#include "GdiObjects.h"

namespace {

// Wrappers that FromHandle made for contexts no CDC was attached to; they
// live until the context is deleted and never delete it themselves. Both
// maps live until the process ends: wrappers destroyed at exit use them.
std::unordered_map<HDC, std::unique_ptr<CDC>>& Temporaries() {
    static auto* temporaries = new std::unordered_map<HDC, std::unique_ptr<CDC>>;
    return *temporaries;
}

std::unordered_map<HDC, CDC*>& Attached() {
    static auto* attached = new std::unordered_map<HDC, CDC*>;
    return *attached;
}

// Lets a null wrapper travel on as a null handle instead of being read through; the overload below
// does the same for contexts.
HGDIOBJ HandleOf(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

HDC HandleOf(const CDC* dc) { return dc ? dc->m_hDC : nullptr; }

}  // namespace

// Takes the entry out of the map, then clears the handle, so that the wrapper's destructor at the
// end of the function finds no context to delete. Pointers that FromHandle gave out for this
// temporary are invalid afterwards.
void ForgetTemporaryDC(HDC hdc) {
    auto& wrappers = Temporaries();
    auto found = wrappers.find(hdc);
    if (found == wrappers.end()) return;
    std::unique_ptr<CDC> wrapper = std::move(found->second);
    wrappers.erase(found);
    wrapper->m_hDC = nullptr;
}

CDC::~CDC() {
    // The handle is null here when a derived class has already released and detached it.
    if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    // An attached CDC wins over a temporary that may still exist from before the attachment.
    auto attached = Attached().find(hdc);
    if (attached != Attached().end()) return attached->second;
    // A handle that names no context gets no wrapper and leaves no entry in the map.
    if (!LookupDC(hdc)) return nullptr;
    // The subscript adds an empty entry for a new handle, which is filled at once. The temporary
    // is not entered in Attached, so a CDC attached later takes precedence.
    std::unique_ptr<CDC>& wrapper = Temporaries()[hdc];
    if (!wrapper) wrapper = std::make_unique<CDC>();
    // Set on each call, since a caller may have detached the temporary.
    wrapper->m_hDC = hdc;
    return wrapper.get();
}

// Refuses a null handle, and a CDC that already holds one, so that the held context is not lost.
// After TRUE this object deletes the context, unless Detach comes first.
BOOL CDC::Attach(HDC hdc) {
    if (!hdc || m_hDC) return FALSE;
    m_hDC = hdc;
    Attached()[hdc] = this;
    return TRUE;
}

// Hands ownership to the caller; null when nothing was held. The map entry goes only if it names
// this object: a temporary has none, and the handle may since have been attached to another CDC.
HDC CDC::Detach() {
    HDC hdc = m_hDC;
    if (hdc) {
        auto attached = Attached().find(hdc);
        if (attached != Attached().end() && attached->second == this) Attached().erase(attached);
    }
    m_hDC = nullptr;
    return hdc;
}

// A failed creation gives a null handle, which Attach turns into FALSE.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(HandleOf(dc))); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // This may be the context's temporary: nothing of it is touched after.
    return ::DeleteDC(Detach());
}

// Null is refused without touching the context, so the current object stays selected. Otherwise
// the caller gets the previous object, to select it again when done.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

// Selecting a pen replaces a pen, which makes the cast of the previous handle valid. The brush,
// font and bitmap overloads rest on the same rule.
CPen* CDC::SelectObject(CPen* pen) {
    if (!pen) return nullptr;
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush) return nullptr;
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font) return nullptr;
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap) return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

// Regions are not exchanged like the other objects: the result is a number, not the previous
// region, and null is passed on rather than refused.
int CDC::SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region))); }

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ stock = ::GetStockObject(index);
    // The stock handle is selected without a wrapper; only the object it replaces gets one.
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }

CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// With no text, ETO_OPAQUE paints just the rectangle in the background colour, so the colour must
// be set first. It stays set afterwards.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    // Right and bottom are sums: 10, 20, 30, 40 gives the rectangle 10, 20, 40, 60.
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush))); }

void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush))); }

CPoint CDC::MoveTo(int x, int y) {
    // Zeroed first, so (0, 0) comes back if the call stores no position.
    POINT previous{0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }

CPoint CDC::GetCurrentPosition() const {
    POINT position{0, 0};
    ::GetCurrentPositionEx(m_hDC, &position);
    return CPoint(position);
}

BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

COLORREF CDC::GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }

COLORREF CDC::SetPixel(POINT point, COLORREF color) { return SetPixel(point.x, point.y, color); }

// A null src is not caught here; it reaches ::BitBlt as a null handle.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, HandleOf(src), xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                     int heightSrc, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, HandleOf(src), xSrc, ySrc, widthSrc, heightSrc, rop);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                     int heightSrc, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, x, y, width, height, HandleOf(src), xSrc, ySrc, widthSrc, heightSrc, blend);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc,
                         int heightSrc, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, width, height, HandleOf(src), xSrc, ySrc, widthSrc, heightSrc,
                            transparent);
}

BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return ::TextOutA(m_hDC, x, y, text.GetString(), text.GetLength());
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT* dx) {
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, length, dx);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    // Stays 0 by 0 if the measurement stores nothing.
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return CSize(size);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }

COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }

int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }

COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }

COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }

int CDC::SaveDC() { return ::SaveDC(m_hDC); }

BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }

int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }

int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }

int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region))); }

// The mode says how the region combines with the current clip; the overload without it replaces
// the clip.
int CDC::SelectClipRgn(CRgn* region, int mode) {
    return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region)), mode);
}

int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
