// The one path resolver of the platform. Every file access of the platform
// and of the system turns its path into the operating system's name here.
//
// System paths are GBK bytes, as on the original platform:
//   - '\' and '/' both separate folders; separators that follow each other
//     count as one. Double-byte characters are stepped over whole, so a trail
//     byte 0x5C is part of its character, never a separator.
//   - A path that begins with a separator starts at the root ("\" alone is
//     the root); any other path is relative to the current directory.
//   - A path that ends in a separator keeps it, so "file\" names no file.
//   - Each component is looked up in its folder: an entry of exactly that
//     name is taken; otherwise an entry that differs only in the case of
//     ASCII letters (the GBK rule of GbkCompareNoCase: double-byte characters
//     must match exactly), the first such entry in byte order. A component
//     with no entry, and every component after it, is used as written.
//   - So a file created under a name that an existing entry matches without
//     case gets written to that entry, keeping its case.
// Names on the operating system are UTF-8. Names that the platform hands
// back (CFileFind, GetModuleFileNameA) are converted back to GBK.
#pragma once

#include <string>

#include "platform/base/CString.h"

struct NativePath {
    // UTF-8, '/' between folders: the name to give the operating system.
    std::string path;
    // 0 when the path resolved; else the C run-time error number saying why
    // it names nothing: ENOENT for a null or empty path, EINVAL for bytes
    // that are not GBK text.
    int error = 0;

    bool IsValid() const { return error == 0; }
};

NativePath ResolvePath(const char* path);

// The position of the last folder separator ('\' or '/') of a system path,
// stepping over double-byte characters; -1 when there is none.
int FindLastPathSeparator(const char* path);

// An operating-system path (UTF-8, '/') in the system's form: GBK, with '\'
// between folders. "/opt/app/Host" gives "\opt\app\Host".
CString ToSystemPath(const char* nativePath);
