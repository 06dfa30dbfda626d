// The entry point of a shared library that has an application object
// (a CWinApp subclass constructed by its static initialisers). The CMake
// function zarn_add_library_entry puts ZARN_LIBRARY_ENTRY_POINT() into a
// source that links last, so it runs after every other static initialiser
// of the library: it runs the application object's InitInstance in the
// library's module state and adds the library to the resource chain. It
// also arranges for ExitInstance to run when the library is unloaded (or
// the process ends), before the library's static objects are destroyed.
#pragma once

#include <cstdlib>

#include "platform/window/CWinApp.h"
#include "platform/window/ModuleResources.h"

#define ZARN_LIBRARY_ENTRY_POINT() \
    namespace { \
    int zarnLibraryAnchor = 0; \
    void ZarnLibraryDetach() { AfxLibraryDetach(ModuleHandleFromAddress(&zarnLibraryAnchor)); } \
    struct ZarnLibraryEntry { \
        ZarnLibraryEntry() { \
            AfxLibraryAttach(ModuleHandleFromAddress(&zarnLibraryAnchor)); \
            std::atexit(&ZarnLibraryDetach); \
        } \
    } zarnLibraryEntry; \
    }
