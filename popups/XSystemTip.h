// The one tool-tip window of the process, shared by every window of the
// library and the host. Windows register a tip for a rectangle of their
// client area (one tool per window) and relay their mouse messages, from
// which the control decides when to pop the tip up. The last registration is
// remembered, so that a window may ask for the same tip on every mouse move.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/window/WinUser.h"

class CWnd;
class CToolTipCtrl;

class ZARNFRAME_API CXSystemTip {
public:
    // The singleton, made on the first call (without its control); null
    // when it cannot be allocated.
    static CXSystemTip* GetInstance();
    // Deletes the singleton and its control.
    static void DestroyXSystemTip();

    // A copy never takes the control: copied objects have none, and an
    // assigned object keeps its own.
    CXSystemTip(const CXSystemTip& other);
    CXSystemTip& operator=(const CXSystemTip& other);

    // Makes the control once, under the thread's main window; later calls
    // change nothing, the maximum width included. The window argument is
    // not used.
    void CreateTipsWnd(CWnd* pWnd, int nMaxWidth);
    // Registers strTip for rcTip (client coordinates of pWnd) unless that
    // same tip is the one registered last; an empty rectangle registers
    // nothing.
    void ShowSystemTips(CWnd* pWnd, const CString& strTip, const CRect& rcTip);
    // Hands mouse moves, hovers and left-button presses and releases to the
    // control.
    void RelayEvent(MSG* pMsg);
    // Removes pWnd's tool and forgets the tip registered last.
    void DelSystemTips(CWnd* pWnd);

    CToolTipCtrl* m_pToolTipCtrl;
    CString m_strTip;
    CRect m_rcTip;
    HWND m_hToolWnd;

    static CXSystemTip* m_pXSTip;

private:
    CXSystemTip();
    virtual ~CXSystemTip();
    bool HasControl() const;
};
