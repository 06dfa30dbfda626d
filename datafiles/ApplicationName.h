// The process-wide application name. It names the running client in the
// data-file messages and enters every integrity key, so files protected
// under one name fail the check under another.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"

// Empty at start; the first writer wins: the first page constructed sets
// kPageApplicationName when it is still empty, GetApplicationName fills it
// from the executable's name when a data file comes first.
ZARNFRAME_API extern CString g_strApplicationName;

// The name the first page gives the application when it has none yet.
inline constexpr const char kPageApplicationName[] = "Perlwick";

// g_strApplicationName, filled from the executable's file name (without its
// folder, its extension and a trailing "_d") on the first call that finds
// it empty.
ZARNFRAME_API CString& GetApplicationName();
