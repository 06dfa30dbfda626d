// The shell's path tests and the system's file operations, through the path
// resolver. Paths are system paths (GBK, '\' or '/'). The functions that
// return FALSE on failure leave errno saying why, with the run-time's error
// numbers (FileStreams.h): a folder where a file is needed is EACCES.
#pragma once

#include <compare>

#include "platform/base/WinTypes.h"

#define FILE_ATTRIBUTE_DIRECTORY 0x00000010

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

// Whether a file or folder of that name exists ("file\" names none).
BOOL PathFileExistsA(const char* path);
// FILE_ATTRIBUTE_DIRECTORY (0x10) when the path names a folder, a trailing
// separator allowed; else FALSE.
BOOL PathIsDirectoryA(const char* path);

// What tells one file or folder from every other while it exists: its
// volume and its index there (GetFileInformationByHandle's volume serial
// number and file index), so that two paths lead to the same file exactly
// when their identities are equal.
struct FileIdentity {
    ULONGLONG volume = 0;
    ULONGLONG index = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
// The identity of the file or folder a path leads to, through links; FALSE
// when it names nothing.
BOOL GetFileIdentity(const char* path, FileIdentity& identity);

// Copies the bytes of a file, creating the target or emptying and
// overwriting it; with failIfExists an existing target is left alone and the
// copy fails (EEXIST). A folder on either side fails (EACCES). The source
// is read with other writers denied and the target written exclusively, so
// a file copied onto itself stays intact (the copy fails).
BOOL CopyFileA(const char* existingPath, const char* newPath, BOOL failIfExists);

// Removes a file; a folder is not removed (EACCES).
BOOL DeleteFileA(const char* path);

// Renames a file or folder in one atomic step. An existing target makes the
// move fail (EEXIST) unless MOVEFILE_REPLACE_EXISTING is given, when the
// target file is replaced atomically: at every moment the target name holds
// either the old or the new file. A folder is never replaced. The other
// flags are accepted and change nothing (the move stays on one file system).
BOOL MoveFileExA(const char* existingPath, const char* newPath, DWORD flags);
BOOL MoveFileA(const char* existingPath, const char* newPath);
