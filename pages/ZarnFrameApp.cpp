#include "ZarnFrameApp.h"

BEGIN_MESSAGE_MAP(CZarnFrameApp, CWinApp)
END_MESSAGE_MAP()

CZarnFrameApp::CZarnFrameApp() = default;

BOOL CZarnFrameApp::InitInstance() {
    CWinApp::InitInstance();
    return TRUE;
}

// The one application object of the library.
CZarnFrameApp theApp;
