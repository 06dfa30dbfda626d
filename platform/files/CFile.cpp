/*
 * Wraps one POSIX file descriptor in the class library's file interface. Open turns the flags into
 * a request through RequestFor, lets OpenSharedFile do the opening and keeps the descriptor in
 * m_fd, where -1 means closed. Reading, writing, seeking, Flush and the position and length
 * queries pass CheckOpen first, and failures leave through ThrowError, which turns an errno into
 * an exception with the path.
 */
#include "CFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "NativeFile.h"
#include "PathResolver.h"

namespace {

FileOpenRequest RequestFor(UINT flags) {
    FileOpenRequest request;
    // The low two bits are one number, not separate flags: modeRead is 0 and cannot be tested with
    // &.
    switch (flags & 0x3) {
        case CFile::modeWrite: request.access = FileAccess::Write; break;
        case CFile::modeReadWrite: request.access = FileAccess::ReadWrite; break;
        default: request.access = FileAccess::Read; break;
    }
    // Also one number: shareDenyRead (0x30) contains the bits of shareExclusive and
    // shareDenyWrite, so bitwise tests would mix them up.
    switch (flags & 0x70) {
        case CFile::shareDenyWrite: request.share = FileShare::DenyWrite; break;
        case CFile::shareExclusive:
        case CFile::shareDenyRead: request.share = FileShare::Exclusive; break;
        default: request.share = FileShare::DenyNone; break;
    }
    request.create = (flags & CFile::modeCreate) != 0;
    request.truncate = request.create && !(flags & CFile::modeNoTruncate);
    return request;
}

}  // namespace

CFile::CFile(const char* path, UINT openFlags) {
    // This record is on the stack, so its fields go into a new heap exception that the catcher can
    // Delete.
    CFileException error;
    if (!Open(path, openFlags, &error)) {
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* path, UINT openFlags, CFileException* error) {
    // The old file goes first, so a failed Open leaves the object closed, with m_strFilePath still
    // naming the former file.
    Abort();
    OpenedFile file = OpenSharedFile(path, RequestFor(openFlags));
    if (file.fd < 0) {
        if (error) {
            error->m_cause = CFileException::ErrnoToCause(file.error);
            error->m_lOsError = file.error;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    m_fd = file.fd;
    m_nativePath = file.nativePath;
    m_strFilePath = path;
    m_endedEarly = false;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    CheckOpen();
    if (count == 0) return 0;
    ssize_t done = ReadWithFaults(m_fd, m_nativePath, buffer, count, m_endedEarly);
    if (done < 0) ThrowError(errno);
    return static_cast<UINT>(done);
}

void CFile::Write(const void* buffer, UINT count) {
    CheckOpen();
    if (count == 0) return;
    const int error = WriteWithFaults(m_fd, m_nativePath, buffer, count);
    // A file opened for reading only refuses writes as access denied.
    if (error) ThrowError(error == EBADF ? EACCES : error);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    CheckOpen();
    // A value other than current or end counts as begin.
    const int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    off_t position = lseek(m_fd, offset, whence);
    if (position < 0) ThrowError(errno);
    // Lets reading go on after a short-read fault. GetPosition calls lseek directly and so leaves
    // that state alone.
    m_endedEarly = false;
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const {
    CheckOpen();
    off_t position = lseek(m_fd, 0, SEEK_CUR);
    if (position < 0) ThrowError(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
    CheckOpen();
    struct stat info;
    if (fstat(m_fd, &info) != 0) ThrowError(errno);
    return static_cast<ULONGLONG>(info.st_size);
}

void CFile::Flush() {
    CheckOpen();
    if (int fault = TakeFileFault(FileOperation::Flush, m_nativePath)) ThrowError(fault);
    // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes; that is not
    // treated as a failure.
    if (fsync(m_fd) != 0 && errno != EINVAL) ThrowError(errno);
}

void CFile::Close() {
    if (m_fd < 0) return;
    const int error = CloseWithFaults(m_fd, m_nativePath);
    // Marked closed before the throw, so the destructor does not close the number again when it
    // may already belong to another file.
    m_fd = -1;
    if (error) ThrowError(error);
}

void CFile::Abort() {
    if (m_fd < 0) return;
    close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const {
    return m_strFilePath.Mid(FindLastPathSeparator(m_strFilePath) + 1);
}

void CFile::ThrowError(int error) const {
    AfxThrowFileException(CFileException::ErrnoToCause(error), error, m_strFilePath);
}

void CFile::CheckOpen() const {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFilePath);
}
