// The record of one protection or check run, and the salt setting that
// every integrity key depends on.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"

struct ZARNFRAME_API _tagProtectContext {
    // The current salt, no report, the extension ".xdat", zero counters.
    _tagProtectContext();

    CString m_strSalt;
    CString* m_pReport;      // lines are appended here; NULL for none; the caller's
    CString m_strExtension;  // extension of protected files
    int m_nTotal;            // files attempted
    int m_nFailed;           // files that failed
    int m_nSucceeded;        // files that succeeded
};

// Sets the salt that keys are made with from then on: exactly 8 printable
// ASCII characters other than '"'. Every stored file's key depends on it, so
// a host that sets its own does so once, before its first data file is
// loaded. FALSE, with the salt unchanged, for any other text.
ZARNFRAME_API BOOL SetDataFileSalt(const char* salt);

// The salt that new runs take.
const CString& CurrentDataFileSalt();
