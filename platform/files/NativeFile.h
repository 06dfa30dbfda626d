// Inside the file layer: the one routine that opens files, with the sharing
// rules of the original platform, the reads, writes and closes that CFile
// and the streams share, and the checkpoint of fault injection.
#pragma once

#include <string>
#include <sys/types.h>

#include "FileFaults.h"

// Counts a call against the installed faults; returns the error number of
// the fault that fails it, or 0 when it goes ahead.
int TakeFileFault(FileOperation operation, const std::string& nativePath,
                  const std::string& otherNativePath = std::string());

enum class FileAccess { Read, Write, ReadWrite };

// What an open denies to every other open of the same file while it lasts,
// in this process or another. Enforced with open-file-description locks
// over the whole file: an open that denies writers holds a read lock, an
// exclusive open a write lock, and an open that denies nothing holds none
// but fails when a held lock denies its access. (So a later open that
// denies access cannot see earlier opens that deny nothing.)
enum class FileShare { DenyNone, DenyWrite, Exclusive };

struct FileOpenRequest {
    FileAccess access = FileAccess::Read;
    FileShare share = FileShare::DenyNone;
    bool create = false;     // make the file when it is missing
    bool createNew = false;  // fail when it exists
    bool truncate = false;   // done once the sharing check has passed
    bool append = false;
    bool checkOpenFault = true;  // whether Open faults apply to this open
};

struct OpenedFile {
    int fd = -1;
    std::string nativePath;
    // errno of the failure: EISDIR for a folder, EWOULDBLOCK for an open
    // that the sharing of another open refuses.
    int error = 0;
};

OpenedFile OpenSharedFile(const char* path, const FileOpenRequest& request);

// Writes all size bytes, going on after interruptions and partial writes.
// 0, or the errno of the failure.
int WriteAll(int fd, const void* buffer, size_t size);

// Reads, writes and closes of an opened file, with the faults installed for
// its native path. endedEarly belongs to the open file: a short-read fault
// sets it, and the file reads as ended until the caller clears it on a seek.
// Reads up to size bytes, fewer only at the end; -1 with errno on failure.
ssize_t ReadWithFaults(int fd, const std::string& nativePath, void* buffer, size_t size,
                       bool& endedEarly);
// 0, or the errno of the failure.
int WriteWithFaults(int fd, const std::string& nativePath, const void* buffer, size_t size);
// Closes the descriptor in any case; 0, or the errno of the failure.
int CloseWithFaults(int fd, const std::string& nativePath);

// The C run-time error number that the original platform gives for an
// operating-system error: a folder and a sharing conflict are "access
// denied" (EACCES), a path through a file is "not found" (ENOENT).
int ToCrtError(int error);
