/*
 * Answers run-time class questions by following the base links between static class records.
 */
#include "platform/window/CObject.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
    // Records are compared by address, not by name. A null baseClass gives FALSE, because the loop
    // stops before comparing null.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == baseClass) return TRUE;
    return FALSE;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return runtimeClass && GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
