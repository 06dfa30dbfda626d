/*
 * Wraps one shared tool-tip control and remembers the text, rectangle and window registered last.
 * CreateTipsWnd has to run before tips can show: until then the registering, relaying and removing
 * calls return without doing anything. After that a window registers its tip, relays its mouse
 * messages and finally removes its tool, which also resets the remembered values.
 */
#include "popups/XSystemTip.h"

#include <new>

#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWinApp.h"

namespace {

const UINT_PTR kToolId = 1;

bool IsRelayedMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_MOUSEHOVER || message == WM_LBUTTONUP ||
           message == WM_LBUTTONDOWN;
}

CWnd* MainWindowOfThread() {
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

}  // namespace

CXSystemTip* CXSystemTip::m_pXSTip = nullptr;

CXSystemTip::CXSystemTip() : m_pToolTipCtrl(nullptr), m_rcTip(0, 0, 0, 0), m_hToolWnd(nullptr) {}

CXSystemTip::CXSystemTip(const CXSystemTip& other)
    : m_pToolTipCtrl(nullptr),
      m_strTip(other.m_strTip),
      m_rcTip(other.m_rcTip),
      m_hToolWnd(other.m_hToolWnd) {}

CXSystemTip& CXSystemTip::operator=(const CXSystemTip& other) {
    m_strTip = other.m_strTip;
    m_rcTip = other.m_rcTip;
    m_hToolWnd = other.m_hToolWnd;
    return *this;
}

CXSystemTip::~CXSystemTip() { delete m_pToolTipCtrl; }

CXSystemTip* CXSystemTip::GetInstance() {
    if (m_pXSTip == nullptr) m_pXSTip = new (std::nothrow) CXSystemTip;
    return m_pXSTip;
}

void CXSystemTip::DestroyXSystemTip() {
    delete m_pXSTip;
    // Cleared so that a later GetInstance makes a new object, which needs its own CreateTipsWnd
    // call.
    m_pXSTip = nullptr;
}

bool CXSystemTip::HasControl() const { return m_pToolTipCtrl != nullptr; }

void CXSystemTip::CreateTipsWnd(CWnd* pWnd, int nMaxWidth) {
    if (HasControl()) return;
    m_pToolTipCtrl = new CToolTipCtrl;
    m_pToolTipCtrl->CreateEx(MainWindowOfThread(), TTS_ALWAYSTIP, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    // Setting a maximum width also lets the control break long text into several lines.
    m_pToolTipCtrl->SendMessage(TTM_SETMAXTIPWIDTH, 0, nMaxWidth);
}

void CXSystemTip::ShowSystemTips(CWnd* pWnd, const CString& strTip, const CRect& rcTip) {
    if (!HasControl() || rcTip.IsRectEmpty()) return;
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // All three must match: the same text and rectangle in another window still need a tool of
    // their own.
    if (strTip == m_strTip && rcTip.EqualRect(&m_rcTip) && hWnd == m_hToolWnd) return;
    m_strTip = strTip;
    m_rcTip = rcTip;
    m_hToolWnd = hWnd;
    // A tool is known by its window and id together, so the old one is removed before the new one
    // is added under the same id.
    m_pToolTipCtrl->DelTool(pWnd, kToolId);
    m_pToolTipCtrl->AddTool(pWnd, strTip, &rcTip, kToolId);
    m_pToolTipCtrl->SendMessage(TTM_ACTIVATE, TRUE, 0);
}

void CXSystemTip::RelayEvent(MSG* pMsg) {
    if (!HasControl() || pMsg == nullptr || !IsRelayedMessage(pMsg->message)) return;
    m_pToolTipCtrl->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}

void CXSystemTip::DelSystemTips(CWnd* pWnd) {
    if (!HasControl() || !::IsWindow(m_pToolTipCtrl->GetSafeHwnd())) return;
    m_pToolTipCtrl->DelTool(pWnd, kToolId);
    // ShowSystemTips turns empty rectangles away, so an empty remembered one can match no later
    // request, and the same tip can be registered again after its removal.
    m_rcTip.SetRectEmpty();
    m_strTip.Empty();
    m_hToolWnd = nullptr;
}
