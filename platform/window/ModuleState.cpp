/*
 * Tracks which module's instance and resource handles are current, and searches for a resource in
 * the current module first and then in the chain of added modules. The getters and the
 * resource-handle setter go through AfxGetModuleState, so switching the state redirects them
 * together.
 */
#include "platform/window/ModuleState.h"

#include <algorithm>
#include <vector>

#include "platform/window/ModuleResources.h"

namespace {

// Null stands for the executable's state, which is created on first request.
AFX_MODULE_STATE* g_current = nullptr;

std::vector<HMODULE>& ResourceChain() {
    static std::vector<HMODULE>* chain = new std::vector<HMODULE>;
    return *chain;
}

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
    static AFX_MODULE_STATE* state = [] {
        auto* created = new AFX_MODULE_STATE;
        created->m_hCurrentInstanceHandle = GetModuleHandle(nullptr);
        created->m_hCurrentResourceHandle = created->m_hCurrentInstanceHandle;
        return created;
    }();
    return state;
}

AFX_MODULE_STATE* AfxGetModuleState() { return g_current ? g_current : AfxGetAppModuleState(); }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
    // Read through the getter, so the caller gets a real state to restore and not null.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    g_current = state;
    return previous;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

void AfxAddResourceModule(HMODULE module) {
    auto& chain = ResourceChain();
    // A module keeps its first place in the search order when it is added again; null is ignored.
    if (module && std::find(chain.begin(), chain.end(), module) == chain.end())
        chain.push_back(module);
}

void AfxRemoveResourceModule(HMODULE module) {
    auto& chain = ResourceChain();
    chain.erase(std::remove(chain.begin(), chain.end(), module), chain.end());
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    HINSTANCE current = AfxGetResourceHandle();
    if (FindResource(current, name, type)) return current;
    for (HMODULE module : ResourceChain())
        if (FindResource(module, name, type)) return module;
    return nullptr;
}
