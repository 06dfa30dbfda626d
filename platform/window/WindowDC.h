// Device contexts of windows as class-library objects: the paint context
// of a WM_PAINT handler (BeginPaint in the constructor, EndPaint in the
// destructor) and contexts over a window's client area.
#pragma once

#include "platform/graphics/CDC.h"
#include "platform/window/CWnd.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// The same as CClientDC: windows have no non-client area.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
