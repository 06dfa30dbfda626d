// The class library's thread and application objects, the message loop, and
// how executables and libraries run their application objects.
//
// An executable's application object (one global CWinApp subclass) becomes
// the thread object that AfxGetThread returns; AfxWinMain runs it. A
// shared library's application object is constructed by the library's
// static initialisers; when they are all done, the library's entry point
// (zarn_add_library_entry in CMake, or AfxWinInit for libraries without
// one) runs its InitInstance in the library's module state and adds the
// library to the resource chain. When the library is unloaded, or the
// process ends, ExitInstance runs before the library's static destructors.
#pragma once

#include "platform/window/CCmdTarget.h"
#include "platform/window/ModuleState.h"
#include "platform/window/WinUser.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;
    MSG m_msgCur;

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: messages until WM_QUIT, OnIdle while none waits;
    // returns ExitInstance's result.
    virtual int Run();
    // The pump's walk for queued messages: the target window and its
    // parents up to the main window, then the main window for windows
    // outside it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Retrieves and dispatches one message; FALSE for WM_QUIT.
    virtual BOOL PumpMessage();
    // TRUE asks for another call; the second call deletes the temporary
    // window objects.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The module the object belongs to (the executable, or a library).
    HMODULE GetOwningModule() const { return m_hOwningModule; }
    AFX_MODULE_STATE* GetModuleState() { return &m_moduleState; }

    DECLARE_MESSAGE_MAP()

private:
    HMODULE m_hOwningModule;
    AFX_MODULE_STATE m_moduleState;
};

// The thread object of the user-interface thread: the executable's
// application object, or whatever AfxSetThread installed; null without one.
CWinThread* AfxGetThread();
// Installs a thread object (null: none) and returns the previous one.
CWinThread* AfxSetThread(CWinThread* thread);
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Sets the executable's module state up (a null instance is the executable
// itself) and runs the application objects of libraries that are loaded
// but have not run yet.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// AfxWinInit, InitApplication, InitInstance, then Run (or ExitInstance when
// InitInstance failed); the result is the exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// A library's entry point: runs the InitInstance of the library's
// application objects (once) and adds the library to the resource chain;
// FALSE when an InitInstance failed. Detach runs their ExitInstance.
BOOL AfxLibraryAttach(HMODULE module);
void AfxLibraryDetach(HMODULE module);

// The pump for queued messages: the thread object's PreTranslateMessage
// (without one, the walk up the target's parents), then TranslateMessage
// and DispatchMessage. TRUE when the message was handled before dispatch.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Runs every message that waits (posted and input, paints, due timers)
// until none is left, without waiting or moving the clock: the loop of a
// modal message box and of tests. A WM_QUIT found stops it and stays
// pending for the outer loop. Returns the number of messages handled.
int AfxPumpMessagesUntilIdle();
