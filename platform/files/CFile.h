// The class library's binary file, opened through the path resolver.
//
// Open flags combine one access (modeRead, modeWrite, modeReadWrite), one
// sharing mode and modeCreate (make the file, emptying an existing one
// unless modeNoTruncate is added). typeBinary and typeText are accepted and
// mean the same: files are always binary.
//
// Sharing holds against every other open of the file, in this process and
// in others, while the file is open (see also FileStreams.h):
//   shareDenyWrite  other opens for writing fail;
//   shareExclusive  every other open fails (shareDenyRead acts the same);
//   shareDenyNone   nothing is denied (shareCompat is the same).
// An open fails with CFileException::sharingViolation when an earlier open
// denies its access, and nothing is created or truncated then.
//
// Errors: Open returns FALSE and fills the optional exception record; the
// other members throw a CFileException* (the catcher calls Delete), whose
// m_lOsError is the errno of the failure. A folder cannot be opened
// (accessDenied). The destructor closes the file without throwing.
#pragma once

#include <string>

#include "platform/base/Exceptions.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens the file, throwing a CFileException* when that fails.
    CFile(const char* path, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes a file that is open, then opens path. FALSE on failure, with
    // the cause, the errno and the path in *error when it is given.
    virtual BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr);

    // Reads up to count bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    // Writes the file's data through to the disk.
    virtual void Flush();
    // Closes the file; throws when closing reports an error (it is closed
    // all the same). Nothing happens when no file is open.
    virtual void Close();
    // Closes the file, ignoring errors.
    virtual void Abort();

    BOOL IsOpen() const { return m_fd >= 0; }
    // The path as given to Open, and its last component.
    CString GetFilePath() const { return m_strFilePath; }
    CString GetFileName() const;

private:
    [[noreturn]] void ThrowError(int error) const;
    void CheckOpen() const;

    int m_fd = -1;
    std::string m_nativePath;
    CString m_strFilePath;
    bool m_endedEarly = false;  // a short-read fault ended the file until the next seek
};
