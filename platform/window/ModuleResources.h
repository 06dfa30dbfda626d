// Modules and their resources. A module handle is the load address of an
// executable or shared library, as on the original platform. Resources are
// bytes registered under (module, type, name): files embedded into a module
// at build time register themselves when the module loads (the CMake
// function zarn_embed_resources), and hosts and tests may register more.
// Types and names are integers (MAKEINTRESOURCE) or strings; strings
// compare without regard to case, and "#123" names the integer 123.
#pragma once

#include "platform/base/WinTypes.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// The executable for a null name; else the loaded module whose file name is
// name, compared without case, with or without "lib" and extension.
HMODULE GetModuleHandle(LPCSTR name);
// The module that holds an address of code or static data, or null.
HMODULE ModuleHandleFromAddress(const void* address);

// A null module means the executable.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);

// Registers a copy of the bytes; a second registration of the same
// (module, type, name) replaces the first. Handles found before a
// resource is replaced or unregistered stop working.
BOOL RegisterModuleResource(HMODULE module, LPCSTR type, LPCSTR name, const void* data,
                            DWORD size);
BOOL UnregisterModuleResource(HMODULE module, LPCSTR type, LPCSTR name);
