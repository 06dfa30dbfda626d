// Fault injection for the file layer. Tests run as root, where permissions
// cannot make a call fail, so they install faults here instead.
//
// A fault names one operation and, optionally, the files it applies to. A
// matching call first lets `succeedFirst` calls through, then fails the next
// `failCount` calls (kFailForever: every call from then on) with the error
// number `error` (an errno value, not 0), exactly as if the operating system
// had refused it. When several faults match a call, each counts it until
// the first, in the order they were added, fails it. A fault that has done
// its failing stays installed but does nothing more.
//
//   // The next open of any path containing ".temp" fails with EACCES:
//   ScopedFileFault fault({FileOperation::Open, ".temp", EACCES});
//   // The third write to the file itself fails, and so do all after it:
//   ScopedFileFault disk({.operation = FileOperation::Write, .path = dir + "/a.xdat",
//                         .error = ENOSPC, .succeedFirst = 2,
//                         .failCount = FileFault::kFailForever,
//                         .match = FileFault::kExactPath});
//
// Operations and where they are checked:
//   Open       CFile::Open, fopen_s, PlatformFopen (the platform's one file
//              open; nothing is created or truncated when it fails), and
//              FileReplacement::Begin for the file it is to replace, as an
//              open of that file for writing.
//   Read       CFile::Read, and each refill of a stream's buffer.
//   ShortRead  the same calls; the read delivers half of the bytes it would
//              have (rounded down) and the file then reads as ended until the
//              position is moved: the call itself reports no error.
//   Write      CFile::Write, and each time a stream hands data to the file
//              (when its buffer of BUFSIZ bytes fills, on fflush and on
//              fclose), which sets the stream's error indicator; so a small
//              text written without fflush fails only at fclose, as a full
//              disk does on the original platform.
//   Flush      CFile::Flush.
//   Close      CFile::Close (throws after the file is closed) and fclose
//              (returns EOF); the file is closed in any case.
//   Copy       CopyFileA, as a whole (matched on the source or the target);
//              the other operations' faults do not reach inside it.
//   Delete     DeleteFileA.
//   Rename     MoveFileExA (matched on the source or the target).
//   List       CFileFind::FindFile, matched on the folder searched: the
//              folder cannot be read, and the search finds nothing.
//
// Matching is done on resolved paths (see PathResolver.h), so a fault finds
// the file whatever case or separators the caller used. `path` is in the
// system's form (GBK, '\' or '/'):
//   - kPathContains (the default): the resolved path contains `path`, ASCII
//     letters compared without case; an empty `path` matches every file.
//   - kExactPath: `path` resolves to the same file as the call's path.
//   - kPathPattern: the whole resolved path matches `path` as a shell
//     wildcard pattern, ASCII letters compared without case: '*' stands for
//     any run of characters ('/' included), '?' for any one. So
//     "*page.xdat.writing-??????" finds a temporary file of a save
//     (FileReplacement.h), whatever its name's random part.
//
// Faults are process-wide and last until removed (ScopedFileFault removes
// its own; RemoveAllFileFaults suits a test's TearDown).
#pragma once

#include <cerrno>
#include <string>

enum class FileOperation { Open, Read, ShortRead, Write, Flush, Close, Copy, Delete, Rename, List };

struct FileFault {
    enum Match { kPathContains, kExactPath, kPathPattern };
    static constexpr int kFailForever = -1;

    FileOperation operation = FileOperation::Open;
    std::string path;
    int error = EIO;
    int succeedFirst = 0;
    int failCount = 1;
    Match match = kPathContains;
};

// Installs a fault and returns its id (never 0).
int AddFileFault(const FileFault& fault);
void RemoveFileFault(int id);
void RemoveAllFileFaults();
// How many calls the fault has failed so far (0 for an unknown id).
int GetFileFaultHits(int id);

// Installs a fault for the lifetime of the object.
class ScopedFileFault {
public:
    explicit ScopedFileFault(const FileFault& fault) : m_id(AddFileFault(fault)) {}
    ~ScopedFileFault() { RemoveFileFault(m_id); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    int Hits() const { return GetFileFaultHits(m_id); }

private:
    int m_id;
};
