// The path of the running executable, in the system's form.
#pragma once

#include "platform/base/WinTypes.h"

// Copies the executable's path into buffer: GBK, with '\' between folders
// ("/opt/app/Host" gives "\opt\app\Host"), so that the system can split it
// at its last '\' and open it through the path resolver. The platform has
// one module file, so every module handle, null included, gives the same
// path. Returns the length copied; when the buffer is too small the path is
// cut to size - 1 bytes and size is returned. The text always ends with a
// NUL within the buffer; a size of 0 copies nothing and returns 0.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);

// For tests: makes GetModuleFileNameA report path (system form, for example
// "C:\\App\\Host_d.exe"; the empty text reports nothing and returns 0).
// A null path goes back to the real executable.
void SetModuleFileNameOverride(const char* path);
