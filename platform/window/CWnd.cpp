/*
 * Binds windows of the window system to CWnd objects and carries messages between the two.
 * CreateEx leaves its object in a thread-local slot, from which TakePendingCreation hands it over
 * while the window is being made. Messages enter through Dispatch, go to WindowProc and the
 * message map, and fall through to the window's earlier procedure or the default one when no entry
 * takes them. A window's own object is recorded in its Window record; FromHandle makes temporary
 * wrappers for other windows and keeps them in System until they are deleted together. Much of the
 * rest passes m_hWnd to the window system function of the same name.
 */
#include "platform/window/CWnd.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/graphics/CDC.h"
#include "platform/window/ModuleState.h"
#include "platform/window/WindowObjectLink.h"
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace {

// The message being dispatched to an object, for Default().
thread_local MSG g_currentMessage{};
// The object whose CreateEx is running, until its window exists.
thread_local CWnd* g_pendingCreation = nullptr;

const char kDefaultClassName[] = "AfxWnd";

}  // namespace

// ---------------------------------------------------------------------------
// The link between windows and objects

LRESULT WindowObjectLink::Dispatch(CWnd* object, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
    // Dispatch nests when a handler sends another message. Without the save and restore, a handler
    // that calls Default() after such a send would forward the inner message instead of its own.
    // The time and point stay zero because Default() reads only the message and its two
    // parameters.
    MSG saved = g_currentMessage;
    g_currentMessage = MSG{hwnd, message, wParam, lParam, 0, POINT{0, 0}};
    LRESULT result = object->WindowProc(message, wParam, lParam);
    g_currentMessage = saved;
    return result;
}

// Empties the slot as it hands the object over, so a second window created from a creation handler
// is not bound to the same object. The empty slot also tells CreateEx that the window came into
// being.
CWnd* WindowObjectLink::TakePendingCreation() {
    CWnd* object = g_pendingCreation;
    g_pendingCreation = nullptr;
    return object;
}

// Sets only the object's half of the link; the window's record is not touched here, unlike in
// CWnd::Attach.
void WindowObjectLink::Attach(CWnd* object, HWND hwnd, WNDPROC superProc) {
    object->m_hWnd = hwnd;
    object->m_pfnSuper = superProc;
}

// The handle is cleared before PostNcDestroy so that an override may delete the object: the
// destructor then finds no window and returns at once. Nothing may use the object after that call.
void WindowObjectLink::AfterNcDestroy(CWnd* object) {
    object->m_hWnd = nullptr;
    object->m_pfnSuper = nullptr;
    object->PostNcDestroy();
}

// The wrapper is not entered in the window's record, so FromHandlePermanent does not find it.
// m_bTemporary keeps its destructor from destroying a window it does not own.
CWnd* WindowObjectLink::NewTemporary(HWND hwnd) {
    Window* window = System::Get().Find(hwnd);
    CWnd* object = new CWnd;
    object->m_hWnd = hwnd;
    object->m_pfnSuper = window ? window->proc : nullptr;
    object->m_bTemporary = true;
    return object;
}

void WindowObjectLink::DeleteTemporary(CWnd* object) {
    object->m_hWnd = nullptr;
    delete object;
}

// Pointers that FromHandle returned for windows without an object of their own dangle after this,
// so they must not be kept across it. The map is emptied too, so the next FromHandle makes a new
// wrapper instead of returning a deleted one.
void AfxDeleteTemporaryWindowObjects() {
    auto& temporaries = System::Get().temporaries;
    for (auto& entry : temporaries) WindowObjectLink::DeleteTemporary(entry.second);
    temporaries.clear();
}

CDC* AfxDCFromHandle(HDC hdc) { return CDC::FromHandle(hdc); }

// ---------------------------------------------------------------------------
// CWnd

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_bTemporary(false) {}

// For the constants above, whose handles name places in the stacking order rather than windows.
// Marking them temporary makes the destructor leave the handle alone at exit.
CWnd::CWnd(HWND pseudoHandle) : m_hWnd(pseudoHandle), m_pfnSuper(nullptr), m_bTemporary(true) {}

// Destroys the window only while its record still names this object. The derived part is already
// gone here, so virtual calls during the destruction reach CWnd's own versions; a derived class
// that must see its last messages has to destroy the window earlier.
CWnd::~CWnd() {
    if (m_bTemporary || !m_hWnd) return;
    if (FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
    // The handle is normally cleared by AfterNcDestroy during the destruction; if it is still set,
    // the link is cut so that the window does not keep a pointer to a dead object.
    if (m_hWnd) Detach();
}

// Gives null for a null or unknown handle. Repeated calls for one window return the same pointer
// until the temporaries are deleted or the window gains an object of its own.
CWnd* CWnd::FromHandle(HWND hWnd) {
    System& system = System::Get();
    if (!hWnd || !system.Find(hWnd)) return nullptr;
    // Asked before the temporaries, because a wrapper made before Attach may still be in the map
    // and the window's own object must win.
    if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
    auto found = system.temporaries.find(hWnd);
    if (found != system.temporaries.end()) return found->second;
    CWnd* temporary = WindowObjectLink::NewTemporary(hWnd);
    system.temporaries[hWnd] = temporary;
    return temporary;
}

// Creates nothing: a window without its own object gives null, even if a temporary wrapper exists
// for it.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    Window* window = System::Get().Find(hWnd);
    return window ? window->object : nullptr;
}

BOOL CWnd::Attach(HWND hWndNew) {
    Window* window = System::Get().Find(hWndNew);
    // Keeps the link one to one: refuses when this object already has a window, the handle is
    // unknown, or the window already has an object.
    if (m_hWnd || !window || window->object) return FALSE;
    window->object = this;
    // This flag is the only difference between attaching and subclassing; SubclassWindow turns it
    // on afterwards.
    window->routeToObject = false;
    m_hWnd = hWndNew;
    // Remembers the window's procedure so that DefWindowProc can pass on the messages this object
    // does not handle.
    m_pfnSuper = window->proc;
    return TRUE;
}

// Cuts the link without destroying the window. The caller receives the handle and with it the duty
// to destroy the window.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    // A temporary wrapper is not named in the window's record, so detaching one must not cut the
    // link to the window's real object.
    if (Window* window = System::Get().Find(hwnd); window && window->object == this) {
        window->object = nullptr;
        window->routeToObject = false;
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    // The lookup needs no null check, because Attach has just found the same handle.
    System::Get().Find(hWnd)->routeToObject = true;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// ---------------------------------------------------------------------------
// Creation and destruction

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A class name from the caller or from a derived override is kept; the default class is
    // registered only when there is none.
    if (cs.lpszClass) return TRUE;
    WNDCLASS wndClass{};
    wndClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndClass.lpfnWndProc = ::DefWindowProc;
    // CreateEx puts the same instance into cs, so the class is found under the module that
    // registered it.
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wndClass.lpszClassName = kDefaultClassName;
    // Succeeds too when the class already exists, so every later window of the module passes here.
    if (!AfxRegisterClass(&wndClass)) return FALSE;
    cs.lpszClass = kDefaultClassName;
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    if (m_hWnd) return FALSE;
    // The values follow the structure's own order, which has height before width and y before x.
    CREATESTRUCT cs{lpParam,         AfxGetInstanceHandle(), nIDorHMenu,     hWndParent,
                    nHeight,         nWidth,                 y,              x,
                    static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    // PreCreateWindow may change cs, so the creation below reads every value from cs and not from
    // the arguments.
    if (!PreCreateWindow(cs)) {
        // Called on failure as well, so an object that deletes itself in PostNcDestroy is not
        // leaked. No member may be used after it.
        PostNcDestroy();
        return FALSE;
    }
    g_pendingCreation = this;
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                 static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If the slot was already emptied, a window existed and its end is reported through
    // AfterNcDestroy; calling PostNcDestroy here as well would run it twice.
    if (g_pendingCreation == this) {
        // The window system refused before the window existed.
        g_pendingCreation = nullptr;
        PostNcDestroy();
    }
    // Uses only the local handle, since PostNcDestroy may have deleted the object by now.
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Turns edges into a size: a rect of 10, 20, 110, 70 becomes position 10, 20 and size 100 by
    // 50. The id travels in the menu argument, which for a child window holds its id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // WS_CHILD is added whatever the caller passes, so pop-ups have to go through CreateEx. The
    // context reaches the creation handlers as lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// Message handling

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// A message that no map entry takes goes on to DefWindowProc, whose result is then returned.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands are looked up by notification code and control id, so they take their own path. An
    // unhandled one returns FALSE and still reaches DefWindowProc.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 0;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (!entry) return FALSE;
    LRESULT result = entry->pfn(this, wParam, lParam);
    if (pResult) *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word is the notification code and the low word the id: wParam 0x000103E9 looks for
    // code 1 and id 1001. The handler's own result is dropped, and OnWndMsg reports 0.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    if (!entry) return FALSE;
    entry->pfn(this, wParam, lParam);
    return TRUE;
}

// For an attached or subclassed window this continues with the procedure it had before; otherwise
// the system default answers.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message with its original parameters, so changes a handler made to its arguments are
// not passed on. It has meaning only inside a handler that Dispatch called.
LRESULT CWnd::Default() {
    const MSG current = g_currentMessage;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// Offers the message to the target first and then to each parent until one takes it. Windows
// without their own object are skipped, and no temporary wrappers are made.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* object = FromHandlePermanent(hwnd); object && object->PreTranslateMessage(pMsg))
            return TRUE;
        // Tested after the object was asked, so the stop window itself still gets its turn. With a
        // null stop the walk runs to the end of the parent chain.
        if (hwnd == hWndStop) break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // In Win32 a null handle would post to the thread's queue instead, hence the check.
    return m_hWnd ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

// ---------------------------------------------------------------------------
// Styles, text, relatives

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Returns FALSE when the style already has the wanted value, and then skips the repositioning too.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    DWORD style = static_cast<DWORD>(::GetWindowLong(hwnd, index));
    // Removal comes before adding, so a bit named in both ends up set. Style 5 with 1 removed and
    // 2 added gives 6.
    DWORD changed = (style & ~remove) | add;
    if (style == changed) return FALSE;
    ::SetWindowLong(hwnd, index, static_cast<LONG>(changed));
    // The fixed flags keep size, place, order and activation, so only the effect of the caller's
    // flags remains, such as SWP_FRAMECHANGED.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    // The count passed on includes the terminating null: a text of 3 characters needs a count of
    // 4. ReleaseBuffer then sets the string's length from what was written.
    int length = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }

// The result may be a temporary wrapper, as with the other relatives below; use it at once and do
// not store it.
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

// GA_ROOTOWNER follows owners as well as parents, so a pop-up leads to the top-level window that
// owns it.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOTOWNER)); }

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

// In Win32 a null handle would ask for the topmost window of the desktop, so an object without a
// window answers null itself.
CWnd* CWnd::GetTopWindow() const { return m_hWnd ? FromHandle(::GetTopWindow(m_hWnd)) : nullptr; }

// ---------------------------------------------------------------------------
// Visibility and geometry

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect)
        ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                     lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter becomes the null handle, which is HWND_TOP; pass SWP_NOZORDER to keep
    // the present order.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx,
                          cy, nFlags);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

BOOL CWnd::GetWindowRect(LPRECT lpRect) const {
    if (::GetWindowRect(m_hWnd, lpRect)) return TRUE;
    // Callers that ignore the result get an empty rectangle instead of uninitialised values.
    if (lpRect) *lpRect = RECT{0, 0, 0, 0};
    return FALSE;
}

BOOL CWnd::GetClientRect(LPRECT lpRect) const { return ::GetClientRect(m_hWnd, lpRect); }

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
    // A RECT is laid out as two points, left with top and right with bottom, so each corner is
    // converted in place as a POINT.
    if (!lpRect) return;
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (!lpRect) return;
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

// Passes the rectangle as two adjacent points. A null pwndTo means screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect),
                      2);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

// ---------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase) {
    // In Win32 a null handle would invalidate every window, so nothing is done without a window.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    if (m_hWnd) ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) {
    if (m_hWnd) ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
    return m_hWnd ? ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags) : FALSE;
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

// Must be paired with EndPaint using the same structure, which holds what the window system needs
// to finish the painting.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) {
    return AfxDCFromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }

// Each device context obtained here or from GetWindowDC is to be given back through ReleaseDC.
CDC* CWnd::GetDC() { return AfxDCFromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return AfxDCFromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

// ---------------------------------------------------------------------------
// Focus, capture, activation, timers

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }

CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    // In Win32 a null handle would start a timer that belongs to no window; here the answer is 0,
    // meaning no timer.
    return m_hWnd ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hWnd ? ::KillTimer(m_hWnd, nIDEvent) : FALSE; }

// ---------------------------------------------------------------------------
// Base handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// These handlers ignore their arguments and forward the message being dispatched. An override that
// calls CWnd::OnSize with other numbers therefore still passes on the original size.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

// ---------------------------------------------------------------------------
// Window classes of the class library

// The name is made once for each set of values and kept.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    using Values = std::tuple<HINSTANCE, UINT, HCURSOR, HBRUSH, HICON>;
    // Entries are never erased and map nodes do not move, so the returned character pointers stay
    // valid as names are added. The instance is part of the key, so two modules with equal values
    // get separate names.
    static std::map<Values, std::string> names;
    // Inserts an empty name for a new set of values; added tells whether it still has to be filled
    // in.
    auto [entry, added] = names.try_emplace(
        Values{AfxGetInstanceHandle(), nClassStyle, hCursor, hbrBackground, hIcon});
    if (added) {
        CString name;
        // Each value of the key is written into the name, so different sets do not share a class.
        // The style is in hexadecimal: CS_DBLCLKS with both redraw bits is 11 and appears as b.
        name.Format("Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
                    static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                    static_cast<void*>(hIcon));
        entry->second = name.str();
    }
    const std::string& stored = entry->second;
    WNDCLASS wndClass{};
    wndClass.style = nClassStyle;
    wndClass.lpfnWndProc = ::DefWindowProc;
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hIcon = hIcon;
    wndClass.hCursor = hCursor;
    wndClass.hbrBackground = hbrBackground;
    wndClass.lpszClassName = stored.c_str();
    // Registration is attempted on every call, not just for a new name, and succeeds when the
    // class is already there. The string belongs to the map and must not be freed.
    return AfxRegisterClass(&wndClass) ? stored.c_str() : nullptr;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS existing;
    if (!lpWndClass) return FALSE;
    // RegisterClass fails for a name that is already taken, so an existing class counts as
    // success. Only the instance and name are compared; the other fields of the existing class
    // stay as they are.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}
