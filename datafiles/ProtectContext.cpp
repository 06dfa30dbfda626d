/*
 * Holds one salt setting, created on first use, which each new context copies. Setting another
 * salt therefore does not reach contexts that already exist.
 */
#include "ProtectContext.h"

#include <cstring>

#include "ProtectionRuns.h"

namespace {

const int kSaltLength = 8;

CString& SaltSetting() {
    static CString salt("q7Vz!m3K");
    return salt;
}

bool IsValidSalt(const char* salt) {
    if (!salt || std::strlen(salt) != kSaltLength) return false;
    // Bytes above 0x7E fail whether char is signed or not, because as negative values they are
    // below 0x20.
    for (const char* p = salt; *p; ++p)
        if (*p < 0x20 || *p > 0x7E || *p == '"') return false;
    return true;
}

}  // namespace

_tagProtectContext::_tagProtectContext()
    : m_strSalt(CurrentDataFileSalt()),
      m_pReport(nullptr),
      m_strExtension(".xdat"),
      m_nTotal(0),
      m_nFailed(0),
      m_nSucceeded(0) {
    NormalizeExtension(m_strExtension);
}

BOOL SetDataFileSalt(const char* salt) {
    if (!IsValidSalt(salt)) return FALSE;
    SaltSetting() = salt;
    return TRUE;
}

const CString& CurrentDataFileSalt() { return SaltSetting(); }
