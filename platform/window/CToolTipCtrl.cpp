/*
 * Drives a tool-tip window by sending it TTM_ messages. Methods that concern one tool first have
 * ToolInfoFor build the TOOLINFO that identifies it, then add a text or rectangle where needed and
 * send its address. A tool is therefore reached later only with the same window and id that were
 * given to AddTool.
 */
#include "platform/window/CToolTipCtrl.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // Goes through the virtual CreateEx, so a class that overrides CreateEx changes both ways of
    // creation.
    return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
    return CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, nullptr);
}

TOOLINFO CToolTipCtrl::ToolInfoFor(CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    HWND hwnd = pWnd ? pWnd->m_hWnd : nullptr;
    // With id 0, uId carries the window's own handle, TTF_IDISHWND says so, and hwnd names the
    // parent. With id 5, hwnd is the window itself and uId is 5.
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(hwnd);
        info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        info.hwnd = hwnd;
        info.uId = nIDTool;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info = ToolInfoFor(pWnd, nIDTool);
    info.lpszText = const_cast<LPSTR>(lpszText);
    // A given rectangle wins. Without one, a tool with an id gets the client area, while a
    // whole-window tool keeps the zeroed rectangle, its handle being enough to place it.
    if (lpRectTool) info.rect = *lpRectTool;
    else if (nIDTool != 0 && pWnd) pWnd->GetClientRect(&info.rect);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolInfoFor(pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    // Overwrites all the caller had in toolInfo, so lpszText goes out null and no text is asked
    // for; GetText fetches that.
    toolInfo = ToolInfoFor(pWnd, nIDTool);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    // Texts have no limit of their own: a buffer that came back full is
    // made larger.
    std::vector<char> buffer(256);
    for (;;) {
        // Leaves an empty string to return if the control writes nothing.
        buffer[0] = '\0';
        // Built anew on each pass, because resize can move the buffer that lpszText points to.
        TOOLINFO info = ToolInfoFor(pWnd, nIDTool);
        info.lpszText = buffer.data();
        SendMessage(TTM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&info));
        // A text that exactly fills the buffer looks the same as one cut short, so it is read
        // again. In 256 bytes, 254 characters end the loop, while 255 lead to another try with
        // 512.
        if (std::strlen(buffer.data()) + 1 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    str = buffer.data();
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolInfoFor(pWnd, nIDTool);
    info.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO info = ToolInfoFor(pWnd, nIDTool);
    // A null lpRect sends an all-zero rectangle.
    if (lpRect) info.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth));
}

int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH)); }

void CToolTipCtrl::SetDelayTime(UINT nDelay) {
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration));
}
