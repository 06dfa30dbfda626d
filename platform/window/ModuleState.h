// The class library's module state: the instance handle and the resource
// handle of the module whose code runs, and its application object. The
// process starts in the executable's state; a library may switch to its
// own for the length of a call with AFX_MANAGE_STATE.
#pragma once

#include "platform/base/WinTypes.h"

class CWinApp;

struct AFX_MODULE_STATE {
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCSTR m_lpszCurrentAppName = nullptr;
    BOOL m_bDLL = FALSE;
};

// The state of the code that runs now.
AFX_MODULE_STATE* AfxGetModuleState();
// The executable's state.
AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes state current (null: the executable's) and returns the previous one.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}
    ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_previous); }
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 zarnManagedState(p)

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// The resource chain: modules searched after the current resource module,
// in the order they were added (libraries add themselves when they load).
void AfxAddResourceModule(HMODULE module);
void AfxRemoveResourceModule(HMODULE module);
// The first module of the current resource module and the chain that has
// the resource, or null.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
