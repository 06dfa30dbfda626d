// Message maps: each class that handles window messages lists them in a
// table of its own, searched from the most derived class to CCmdTarget.
// An entry calls a handler with the class library's signature, cracked from
// the message's parameters.
//
//   class CMyWnd : public CWnd {
//       ...
//       afx_msg void OnPaint();
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//   END_MESSAGE_MAP()
#pragma once

#include "platform/base/Geometry.h"
#include "platform/window/WinUser.h"

class CCmdTarget;
class CDC;

#define afx_msg

// Entries are stored as plain function pointers, so the lambda in an entry cannot capture
// anything: the object arrives as target and is cast down to the class that owns the table.
typedef LRESULT (*AFX_MSG_HANDLER)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// One row of a class's table. The macros fill it by position, so the order of the fields must
// match ZARN_MESSAGE_ENTRY and the closing row in END_MESSAGE_MAP.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;    // WM_COMMAND notification code
    // ON_COMMAND writes the same id to both bounds, so ON_COMMAND(100, OnOpen) covers 100 to 100.
    // Rows made through ZARN_ON_MESSAGE hold 0 in both.
    UINT nID;      // WM_COMMAND first id
    UINT nLastID;  // WM_COMMAND last id
    AFX_MSG_HANDLER pfn;  // null ends the table
};

struct AFX_MSGMAP {
    // A function and not a pointer to the map, because the base's map is a static local of its
    // GetThisMessageMap and can be reached only by calling it.
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The entry of map (not of its bases) for a message, or null.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message,
                                            UINT code, UINT id);

// The device-context object that handlers receive for an HDC (a temporary
// wrapper owned by the drawing layer).
CDC* AfxDCFromHandle(HDC hdc);

// Leaves the class in protected access, so members declared after it are protected until another
// specifier follows. The static function names one class's own map, while the virtual one finds
// the map of the object's actual class.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens both the body of GetThisMessageMap and the table's initialiser, so only entry macros may
// stand before END_MESSAGE_MAP. Each entry brings its own trailing comma. ThisClass lets entries
// cast without being given the class name; a table without entries leaves it unused, hence the
// attribute.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() { \
        typedef theClass ThisClass [[maybe_unused]]; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY zarnMessageEntries[] = {

// The table carries no length, so the row with a null pfn is what stops a search. Both statics
// live until the program ends, which keeps the returned pointer valid.
#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr}}; \
        static const AFX_MSGMAP zarnMessageMap = {&TheBaseClass::GetThisMessageMap, \
                                                  &zarnMessageEntries[0]}; \
        return &zarnMessageMap; \
    }

// One entry whose handler runs body with zarnThis (the object), wParam and
// lParam in scope; body returns the message's result.
#define ZARN_MESSAGE_ENTRY(message, code, firstId, lastId, body) \
    {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(firstId), \
     static_cast<UINT>(lastId), \
     [](CCmdTarget* zarnTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         ThisClass* zarnThis = static_cast<ThisClass*>(zarnTarget); \
         (void)zarnThis; (void)wParam; (void)lParam; \
         body \
     }},

// The body is a single macro argument, so a comma in it must stand inside parentheses; one in a
// template argument list would split it.
#define ZARN_ON_MESSAGE(message, body) ZARN_MESSAGE_ENTRY(message, 0, 0, 0, body)

// Works only inside an entry's body, where wParam is in scope, and needs the full definition of
// CWnd in the source that uses it.
#define ZARN_WND_FROM_WPARAM() CWnd::FromHandle(reinterpret_cast<HWND>(wParam))
#define ZARN_WND_FROM_LPARAM() CWnd::FromHandle(reinterpret_cast<HWND>(lParam))
// The halves are read as signed, so positions left of or above the origin survive: a low word of
// 0xFFF6 gives x = -10.
#define ZARN_POINT_FROM_LPARAM() CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))

// Any message, to LRESULT Handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    ZARN_ON_MESSAGE(message, return zarnThis->memberFxn(wParam, lParam);)
// A menu or accelerator command, to void Handler().
#define ON_COMMAND(id, memberFxn) \
    ZARN_MESSAGE_ENTRY(WM_COMMAND, 0, id, id, zarnThis->memberFxn(); return 0;)

// The handler's result becomes the message's result; by the platform's convention -1 from
// WM_CREATE abandons the window, while for WM_NCCREATE it is 0 that does so.
#define ON_WM_CREATE() \
    ZARN_ON_MESSAGE(WM_CREATE, \
        return static_cast<LRESULT>(zarnThis->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)));)
#define ON_WM_NCCREATE() \
    ZARN_ON_MESSAGE(WM_NCCREATE, \
        return static_cast<LRESULT>(zarnThis->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)));)
#define ON_WM_DESTROY() ZARN_ON_MESSAGE(WM_DESTROY, zarnThis->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() ZARN_ON_MESSAGE(WM_NCDESTROY, zarnThis->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() ZARN_ON_MESSAGE(WM_CLOSE, zarnThis->OnClose(); return 0;)
#define ON_WM_MOVE() \
    ZARN_ON_MESSAGE(WM_MOVE, zarnThis->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;)
// Unlike a position, a size is never negative, so the unsigned halves are used here.
#define ON_WM_SIZE() \
    ZARN_ON_MESSAGE(WM_SIZE, \
        zarnThis->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
// The handler gets the sender's own structure, not a copy, so changes it makes are seen by the
// sender.
#define ON_WM_WINDOWPOSCHANGING() \
    ZARN_ON_MESSAGE(WM_WINDOWPOSCHANGING, \
        zarnThis->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
#define ON_WM_WINDOWPOSCHANGED() \
    ZARN_ON_MESSAGE(WM_WINDOWPOSCHANGED, \
        zarnThis->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
// The handler's order differs from the packing: wParam 0x00010002 calls OnActivate(2, window, 1),
// with the window taken from lParam.
#define ON_WM_ACTIVATE() \
    ZARN_ON_MESSAGE(WM_ACTIVATE, \
        zarnThis->OnActivate(LOWORD(wParam), ZARN_WND_FROM_LPARAM(), HIWORD(wParam)); return 0;)
// The handler's answer is returned instead of 0 because the sender acts on it.
#define ON_WM_NCACTIVATE() \
    ZARN_ON_MESSAGE(WM_NCACTIVATE, return zarnThis->OnNcActivate(static_cast<BOOL>(wParam));)
#define ON_WM_MOUSEACTIVATE() \
    ZARN_ON_MESSAGE(WM_MOUSEACTIVATE, \
        return zarnThis->OnMouseActivate(ZARN_WND_FROM_WPARAM(), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_SETFOCUS() \
    ZARN_ON_MESSAGE(WM_SETFOCUS, zarnThis->OnSetFocus(ZARN_WND_FROM_WPARAM()); return 0;)
#define ON_WM_KILLFOCUS() \
    ZARN_ON_MESSAGE(WM_KILLFOCUS, zarnThis->OnKillFocus(ZARN_WND_FROM_WPARAM()); return 0;)
#define ON_WM_ENABLE() \
    ZARN_ON_MESSAGE(WM_ENABLE, zarnThis->OnEnable(static_cast<BOOL>(wParam)); return 0;)
#define ON_WM_PAINT() ZARN_ON_MESSAGE(WM_PAINT, zarnThis->OnPaint(); return 0;)
#define ON_WM_ERASEBKGND() \
    ZARN_ON_MESSAGE(WM_ERASEBKGND, \
        return zarnThis->OnEraseBkgnd(AfxDCFromHandle(reinterpret_cast<HDC>(wParam)));)
#define ON_WM_SHOWWINDOW() \
    ZARN_ON_MESSAGE(WM_SHOWWINDOW, \
        zarnThis->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;)
#define ON_WM_SETCURSOR() \
    ZARN_ON_MESSAGE(WM_SETCURSOR, \
        return zarnThis->OnSetCursor(ZARN_WND_FROM_WPARAM(), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_NCHITTEST() \
    ZARN_ON_MESSAGE(WM_NCHITTEST, return zarnThis->OnNcHitTest(ZARN_POINT_FROM_LPARAM());)
// By the platform's convention a menu asked for from the keyboard has both halves set to -1, so
// lParam 0xFFFFFFFF reaches the handler as the point (-1, -1).
#define ON_WM_CONTEXTMENU() \
    ZARN_ON_MESSAGE(WM_CONTEXTMENU, \
        zarnThis->OnContextMenu(ZARN_WND_FROM_WPARAM(), ZARN_POINT_FROM_LPARAM()); return 0;)
// DispatchMessage calls a timer's callback itself, so a retrieved WM_TIMER gets here only when its
// lParam is null.
#define ON_WM_TIMER() \
    ZARN_ON_MESSAGE(WM_TIMER, zarnThis->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)

// Splits lParam into repeat count and flags: 0x001E0001 calls the handler with a count of 1 and
// flags of 0x1E.
#define ZARN_ON_KEY_MESSAGE(message, handler) \
    ZARN_ON_MESSAGE(message, \
        zarnThis->handler(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_KEYDOWN() ZARN_ON_KEY_MESSAGE(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZARN_ON_KEY_MESSAGE(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZARN_ON_KEY_MESSAGE(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() ZARN_ON_KEY_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() ZARN_ON_KEY_MESSAGE(WM_SYSKEYUP, OnSysKeyUp)

#define ZARN_ON_MOUSE_MESSAGE(message, handler) \
    ZARN_ON_MESSAGE(message, \
        zarnThis->handler(static_cast<UINT>(wParam), ZARN_POINT_FROM_LPARAM()); return 0;)
#define ON_WM_MOUSEMOVE() ZARN_ON_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZARN_ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZARN_ON_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZARN_ON_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZARN_ON_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZARN_ON_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ZARN_ON_MOUSE_MESSAGE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() ZARN_ON_MOUSE_MESSAGE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() ZARN_ON_MOUSE_MESSAGE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() ZARN_ON_MOUSE_MESSAGE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() ZARN_ON_MOUSE_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() ZARN_ON_MESSAGE(WM_MOUSELEAVE, zarnThis->OnMouseLeave(); return 0;)
// The cast to short restores the sign of the distance: a high word of 0xFF88 is -120, where the
// bare word would read 65416. The flags fill only the low word here, so wParam cannot be passed
// whole as in the other mouse entries.
#define ON_WM_MOUSEWHEEL() \
    ZARN_ON_MESSAGE(WM_MOUSEWHEEL, \
        return zarnThis->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), \
                                      ZARN_POINT_FROM_LPARAM());)
// The other window comes in lParam here, not in wParam as with the focus messages.
#define ON_WM_CAPTURECHANGED() \
    ZARN_ON_MESSAGE(WM_CAPTURECHANGED, zarnThis->OnCaptureChanged(ZARN_WND_FROM_LPARAM()); return 0;)
