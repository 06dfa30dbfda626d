// The library's application object. The class library constructs it with
// the library's other static objects, and the library's entry point runs
// its InitInstance once they all exist; it adds nothing to CWinApp.
#pragma once

#include "platform/window/CWinApp.h"

class CZarnFrameApp : public CWinApp {
public:
    CZarnFrameApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
