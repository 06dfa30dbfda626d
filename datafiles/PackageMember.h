// Look-up of a resource package's members by name, and a reader that copies
// a member's bytes out.
#pragma once

#include "Package.h"

// A reader over one member; made by FindPackageMember, deleted by the caller.
// It points into the package's memory and is valid only while the package
// stays open and unchanged.
struct _tagPackageReader {
    const BYTE* m_pData;   // the member's first byte
    DWORD m_dwPosition;    // read position from the member's first byte
    DWORD m_dwSize;        // the member's size in bytes
};

// A new reader over the first member whose name matches, ignoring the case
// of ASCII letters ('/' in the name stands for '\'); null when the package
// is closed, holds no such member, or the member lies outside its data.
ZARNFRAME_API _tagPackageReader* FindPackageMember(Package* package, const char* name);
// Copies up to count bytes from the read position on; returns the number copied.
ZARNFRAME_API DWORD ReadPackageMember(_tagPackageReader* reader, void* destination, DWORD count);
