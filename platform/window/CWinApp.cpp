/*
 * Runs the message loop of the user-interface thread, and starts and stops the application objects
 * of the executable and of loaded libraries. AfxWinMain calls AfxWinInit, which fills in the
 * executable's module state and attaches the waiting libraries, and then goes on to InitInstance
 * and Run. Run alternates between OnIdle and PumpMessage; PumpMessage and AfxPumpMessagesUntilIdle
 * both offer a message to PreTranslateMessage before dispatching it. The thread pointer and the
 * list of library objects are shared state: application objects enter themselves on construction
 * and are taken out on destruction.
 */
#include "platform/window/CWinApp.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/ModuleResources.h"
#include "platform/window/WindowObjectLink.h"
#include "platform/window/WindowSystem.h"

namespace {

CWinThread* g_thread = nullptr;

struct LibraryApp {
    CWinApp* app;
    // Set just before InitInstance runs and cleared just before ExitInstance, so neither runs
    // twice for one attach.
    bool running;
};

std::vector<LibraryApp>& LibraryApps() {
    // Created on first use and never deleted, because global application objects reach the list
    // from their constructors and destructors, during static initialisation and teardown.
    static std::vector<LibraryApp>* apps = new std::vector<LibraryApp>;
    return *apps;
}

bool IsExecutableModule(HMODULE module) {
    return !module || module == GetModuleHandle(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// CWinThread

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() : m_pMainWnd(nullptr), m_msgCur{} {}

CWinThread::~CWinThread() {
    // AfxSetThread may have installed another object meanwhile, and that one must stay.
    if (g_thread == this) g_thread = nullptr;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

// When the loop ends, m_msgCur holds WM_QUIT, whose wParam is the code given to PostQuitMessage.
// If no message was ever retrieved, the constructor's zero is returned.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg->hwnd) return FALSE;
    CWnd* mainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(mainWnd ? mainWnd->m_hWnd : nullptr, pMsg)) return TRUE;
    if (mainWnd && mainWnd->m_hWnd) {
        CWnd* target = CWnd::FromHandle(pMsg->hwnd);
        // GetTopLevelParent follows owners as well as parents, so a dialog owned by the main
        // window is not offered twice: the walk above goes through GetParent and has already
        // reached the main window.
        if (target && target->GetTopLevelParent() != mainWnd) return mainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount == 0) return TRUE;
    // Temporary objects handed out by CWnd::FromHandle dangle after this, so such a pointer must
    // not be kept from one message to a later one.
    AfxDeleteTemporaryWindowObjects();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    static POINT lastPoint{-1, -1};
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A mouse move without a change of position brings no idle work. Moves at (10,5), (10,5)
        // and (11,5) give TRUE, FALSE and TRUE.
        bool same = pMsg->pt.x == lastPoint.x && pMsg->pt.y == lastPoint.y;
        lastPoint = pMsg->pt;
        return same ? FALSE : TRUE;
    }
    // Paints and timer ticks do not restart idling; otherwise a repeating timer would cause idle
    // work after each tick.
    return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER;
}

int CWinThread::Run() {
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        // With an empty queue this calls OnIdle(0), which returns TRUE, then OnIdle(1), which
        // returns FALSE; PumpMessage then blocks in GetMessage until something arrives.
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++)) idle = false;
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// ---------------------------------------------------------------------------
// CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(lpszAppName),
      m_hInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_hOwningModule(ModuleHandleFromAddress(this)) {
    m_moduleState.m_pCurrentWinApp = this;
    m_moduleState.m_lpszCurrentAppName = lpszAppName;
    if (IsExecutableModule(m_hOwningModule)) {
        // A null handle also counts as the executable, so it is replaced by the real one.
        m_hOwningModule = GetModuleHandle(nullptr);
        AfxGetAppModuleState()->m_pCurrentWinApp = this;
        AfxGetAppModuleState()->m_lpszCurrentAppName = lpszAppName;
        m_hInstance = AfxGetAppModuleState()->m_hCurrentInstanceHandle;
        if (!g_thread) g_thread = this;
    } else {
        m_hInstance = m_hOwningModule;
        m_moduleState.m_hCurrentInstanceHandle = m_hOwningModule;
        m_moduleState.m_hCurrentResourceHandle = m_hOwningModule;
        m_moduleState.m_bDLL = TRUE;
        // InitInstance cannot run here: the derived constructor has not run yet, so a virtual call
        // would reach CWinApp's version. The object waits in the list for AfxLibraryAttach.
        LibraryApps().push_back(LibraryApp{this, false});
    }
}

CWinApp::~CWinApp() {
    auto& apps = LibraryApps();
    apps.erase(std::remove_if(apps.begin(), apps.end(),
                              [this](const LibraryApp& entry) { return entry.app == this; }),
               apps.end());
    if (AfxGetAppModuleState()->m_pCurrentWinApp == this)
        AfxGetAppModuleState()->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

// ---------------------------------------------------------------------------
// Free functions

CWinThread* AfxGetThread() { return g_thread; }

CWinThread* AfxSetThread(CWinThread* thread) {
    CWinThread* previous = g_thread;
    g_thread = thread;
    return previous;
}

// Looks in the module state in force, so library code running under AFX_MANAGE_STATE gets the
// library's own application object.
CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    AFX_MODULE_STATE* state = AfxGetAppModuleState();
    if (hInstance) {
        state->m_hCurrentInstanceHandle = hInstance;
        state->m_hCurrentResourceHandle = hInstance;
    }
    if (CWinApp* app = state->m_pCurrentWinApp) {
        app->m_hInstance = state->m_hCurrentInstanceHandle;
        app->m_lpCmdLine = lpCmdLine;
        app->m_nCmdShow = nCmdShow;
    }
    // The modules are collected first, because an InitInstance that loads a library changes the
    // list during the walk. A module with two waiting objects appears twice, but its second attach
    // finds both running and starts neither again.
    std::vector<HMODULE> waiting;
    for (const LibraryApp& entry : LibraryApps())
        if (!entry.running) waiting.push_back(entry.app->GetOwningModule());
    BOOL ok = TRUE;
    for (HMODULE module : waiting)
        if (!AfxLibraryAttach(module)) ok = FALSE;
    return ok;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
    CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
    if (!app || !app->InitApplication()) return -1;
    // Without a successful InitInstance the loop is never entered; a main window that already
    // exists is destroyed before ExitInstance supplies the exit code.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

BOOL AfxLibraryAttach(HMODULE module) {
    BOOL ok = TRUE;
    // The index and size are read afresh each round, because InitInstance may load a library whose
    // application object is appended to the list.
    for (size_t i = 0; i < LibraryApps().size(); ++i) {
        LibraryApp& entry = LibraryApps()[i];
        if (entry.running || entry.app->GetOwningModule() != module) continue;
        // Marked before the call, so a nested attach skips this object. It stays marked if
        // InitInstance fails, so detaching still runs ExitInstance. The reference to the entry is
        // not used after the call, since the vector may have moved.
        entry.running = true;
        CWinApp* app = entry.app;
        AFX_MANAGE_STATE(app->GetModuleState());
        if (!app->InitInstance()) {
            std::fprintf(stderr, "InitInstance of a library's application object failed\n");
            ok = FALSE;
        }
    }
    AfxAddResourceModule(module);
    return ok;
}

void AfxLibraryDetach(HMODULE module) {
    for (size_t i = 0; i < LibraryApps().size(); ++i) {
        LibraryApp& entry = LibraryApps()[i];
        if (!entry.running || entry.app->GetOwningModule() != module) continue;
        entry.running = false;
        CWinApp* app = entry.app;
        AFX_MANAGE_STATE(app->GetModuleState());
        app->ExitInstance();
    }
    AfxRemoveResourceModule(module);
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(pMsg);
    return pMsg->hwnd ? CWnd::WalkPreTranslateTree(nullptr, pMsg) : FALSE;
}

namespace {

// A WM_PAINT handler that leaves the update region as it found it would be
// offered the same paint forever; the pump validates such a window.
void DispatchPaint(MSG& msg) {
    using namespace window_system;
    System& system = System::Get();
    Window* window = system.Find(msg.hwnd);
    Region before = window ? window->update : Region();
    ::DispatchMessage(&msg);
    // The handler may have destroyed the window, so the earlier pointer cannot be reused.
    window = system.Find(msg.hwnd);
    if (window && !window->update.IsEmpty() && window->update.Equals(before)) {
        std::fprintf(stderr, "window %p did not validate its update region in WM_PAINT\n",
                     static_cast<void*>(msg.hwnd));
        ::ValidateRect(msg.hwnd, nullptr);
    }
}

}  // namespace

int AfxPumpMessagesUntilIdle() {
    int handled = 0;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken the message out, so it is posted again with the same exit
        // code. Without the break the loop would keep retrieving its own WM_QUIT.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ++handled;
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        if (msg.message == WM_PAINT) DispatchPaint(msg);
        else ::DispatchMessage(&msg);
    }
    return handled;
}
