/*
 * Wraps pen, brush, font, bitmap and region handles in typed objects, with one map for attached
 * wrappers and one for temporaries. The Create methods get a handle from a global function and
 * give it to Attach, which makes the wrapper its owner; Detach gives it up again, and DeleteObject
 * and the destructor delete it. The FromHandle methods share WrapperOf, which looks for an
 * attached wrapper of the wanted type, then for a temporary, and makes one if there is none.
 */
#include "CGdiObject.h"

#include <memory>
#include <unordered_map>

#include "CDC.h"
#include "GdiObjects.h"

namespace {

// Wrappers that FromHandle made for handles no wrapper was attached to. They
// are detached before they are destroyed, so they never delete an object.
// Both maps live until the process ends: wrappers destroyed at exit use them.
std::unordered_map<const void*, std::unique_ptr<CGdiObject>>& Temporaries() {
    static auto* temporaries = new std::unordered_map<const void*, std::unique_ptr<CGdiObject>>;
    return *temporaries;
}

std::unordered_map<const void*, CGdiObject*>& Attached() {
    static auto* attached = new std::unordered_map<const void*, CGdiObject*>;
    return *attached;
}

// Picks the class by the object's real kind, not by the type the caller wants, so one temporary
// per handle serves CGdiObject::FromHandle and the derived class's alike.
std::unique_ptr<CGdiObject> MakeWrapper(DWORD objectType) {
    switch (objectType) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: break;
    }
    return nullptr;
}

// The attached wrapper of the handle when it is a T, else a temporary one;
// null for a handle that is no valid object of T's kind.
template <typename T>
T* WrapperOf(HGDIOBJ handle) {
    if (!handle) return nullptr;
    auto attached = Attached().find(handle);
    // An attached wrapper of another type is passed over: a pen handle held by a wrapper that is
    // no CPen still yields a temporary CPen.
    if (attached != Attached().end())
        if (T* wrapper = dynamic_cast<T*>(attached->second)) return wrapper;
    auto& wrappers = Temporaries();
    auto found = wrappers.find(handle);
    if (found == wrappers.end()) {
        // The kind is asked only when the temporary is made. Its entry must therefore go when the
        // object is deleted, or a reused handle value would find a wrapper of the old kind.
        std::unique_ptr<CGdiObject> wrapper = MakeWrapper(GetObjectType(handle));
        if (!wrapper) return nullptr;
        found = wrappers.emplace(handle, std::move(wrapper)).first;
    }
    found->second->m_hObject = handle;  // a temporary may have been detached
    // Null when the kinds differ: a bitmap handle asked for as a pen gives null, while the CBitmap
    // made for it stays in the map.
    return dynamic_cast<T*>(found->second.get());
}

}  // namespace

void ForgetTemporaryGdiObject(const void* handle) {
    auto& wrappers = Temporaries();
    auto found = wrappers.find(handle);
    if (found == wrappers.end()) return;
    std::unique_ptr<CGdiObject> wrapper = std::move(found->second);
    wrappers.erase(found);
    // With the handle cleared, the destructor at the end of the function deletes no object.
    wrapper->m_hObject = nullptr;
}

// CGdiObject --------------------------------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return WrapperOf<CGdiObject>(handle); }

// FALSE for null, which is how a failed creation shows in the Create methods, and for a wrapper
// that already holds an object.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!handle || m_hObject) return FALSE;
    m_hObject = handle;
    Attached()[handle] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) {
        auto attached = Attached().find(handle);
        // A temporary has no entry here, and another wrapper may have taken the entry over, so
        // only this object's own is removed.
        if (attached != Attached().end() && attached->second == this) Attached().erase(attached);
    }
    m_hObject = nullptr;
    return handle;
}

// A second call finds no handle and returns FALSE, so the destructor may follow an explicit
// deletion.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // The object may be this temporary's own handle: nothing of this wrapper
    // is touched after the deletion.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int bufferSize, LPVOID buffer) const { return ::GetObjectA(m_hObject, bufferSize, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// The stock handle is held like a created one, so the destructor passes it to ::DeleteObject too.
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// CPen ----------------------------------------------------------------------------

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

CPen* CPen::FromHandle(HPEN handle) { return WrapperOf<CPen>(handle); }

// The constructor drops this result; after it, a null m_hObject is the sign of failure.
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

int CPen::GetLogPen(LOGPEN* pen) const { return ::GetObjectA(m_hObject, sizeof(LOGPEN), pen); }

// CBrush --------------------------------------------------------------------------

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

CBrush* CBrush::FromHandle(HBRUSH handle) { return WrapperOf<CBrush>(handle); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

int CBrush::GetLogBrush(LOGBRUSH* brush) const { return ::GetObjectA(m_hObject, sizeof(LOGBRUSH), brush); }

// CFont ---------------------------------------------------------------------------

CFont* CFont::FromHandle(HFONT handle) { return WrapperOf<CFont>(handle); }

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }

int CFont::GetLogFont(LOGFONTA* font) const { return ::GetObjectA(m_hObject, sizeof(LOGFONTA), font); }

// CBitmap -------------------------------------------------------------------------

CBitmap* CBitmap::FromHandle(HBITMAP handle) { return WrapperOf<CBitmap>(handle); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return ::GetObjectA(m_hObject, sizeof(BITMAP), bitmap); }

// CRgn ----------------------------------------------------------------------------

CRgn* CRgn::FromHandle(HRGN handle) { return WrapperOf<CRgn>(handle); }

// As for the other Create methods, the wrapper must be empty beforehand, since Attach refuses a
// second handle.
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
