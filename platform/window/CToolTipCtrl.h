// The class library's tool-tip control (TOOLTIPS_CLASS, CommCtrl.h). Tools
// belong to a window and an id; with id 0 the tool is the window itself.
// A null window is accepted as the handle 0.
#pragma once

#include "platform/base/CString.h"
#include "platform/window/CWnd.h"
#include "platform/window/CommCtrl.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // A pop-up owned by pParentWnd's top-level window (none for null).
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    // lpRectTool in the window's client coordinates; without one the tool
    // is the window's client area.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;

    void Activate(BOOL bActivate);
    void RelayEvent(LPMSG lpMsg);
    void Pop();
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    // The initial delay (the others follow from it).
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;

private:
    TOOLINFO ToolInfoFor(CWnd* pWnd, UINT_PTR nIDTool) const;
};
