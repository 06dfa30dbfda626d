/*
 * Carries out path tests, identity lookup, copy, delete and rename by resolving each system path
 * to a native one and then calling the operating system. The operations that change files check
 * both resolution results first, then ask the fault checkpoint, and only then touch the disk, so
 * an injected failure leaves everything as it was. Their failures go through one helper that
 * translates the error number into errno.
 */
#include "FileOperations.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NativeFile.h"
#include "PathResolver.h"

namespace {

BOOL Fail(int error) {
    errno = ToCrtError(error);
    return FALSE;
}

// Follows symbolic links, so a link to a folder counts as a folder; a failed stat counts as no
// folder.
bool IsFolder(const std::string& nativePath) {
    struct stat info;
    return stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies the rest of one descriptor into another; 0 or the errno.
int CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t count = read(from, buffer, sizeof(buffer));
        // A signal that interrupts the read before any byte arrives is no failure, so the read is
        // tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return 0;
        if (int error = WriteAll(to, buffer, static_cast<size_t>(count))) return error;
    }
}

}  // namespace

BOOL PathFileExistsA(const char* path) {
    NativePath native = ResolvePath(path);
    struct stat info;
    return native.IsValid() && stat(native.path.c_str(), &info) == 0;
}

BOOL PathIsDirectoryA(const char* path) {
    NativePath native = ResolvePath(path);
    // Success is 0x10, not TRUE, so callers must test for nonzero.
    return native.IsValid() && IsFolder(native.path) ? FILE_ATTRIBUTE_DIRECTORY : FALSE;
}

BOOL GetFileIdentity(const char* path, FileIdentity& identity) {
    NativePath native = ResolvePath(path);
    struct stat info;
    if (!native.IsValid()) return Fail(native.error);
    if (stat(native.path.c_str(), &info) != 0) return Fail(errno);
    identity.volume = static_cast<ULONGLONG>(info.st_dev);
    identity.index = static_cast<ULONGLONG>(info.st_ino);
    return TRUE;
}

BOOL CopyFileA(const char* existingPath, const char* newPath, BOOL failIfExists) {
    NativePath source = ResolvePath(existingPath);
    NativePath target = ResolvePath(newPath);
    if (!source.IsValid()) return Fail(source.error);
    if (!target.IsValid()) return Fail(target.error);
    if (int fault = TakeFileFault(FileOperation::Copy, source.path, target.path)) return Fail(fault);

    FileOpenRequest read;
    read.share = FileShare::DenyWrite;
    // The copy has already passed its own fault check, so Open faults must not fail either of its
    // two opens.
    read.checkOpenFault = false;
    OpenedFile from = OpenSharedFile(existingPath, read);
    if (from.fd < 0) return Fail(from.error);

    FileOpenRequest write;
    write.access = FileAccess::Write;
    write.share = FileShare::Exclusive;
    write.create = true;
    write.createNew = failIfExists != FALSE;
    write.truncate = true;
    write.checkOpenFault = false;
    struct stat before;
    // Taken before the open below, which may create the target; afterwards a new file could not be
    // told from an old one.
    const bool targetExisted = stat(target.path.c_str(), &before) == 0;
    OpenedFile to = OpenSharedFile(newPath, write);
    int error = to.fd < 0 ? to.error : CopyBytes(from.fd, to.fd);
    // A delayed write error may surface only at close, so it fails the copy too, but an earlier
    // error is kept.
    if (to.fd >= 0 && close(to.fd) != 0 && error == 0) error = errno;
    close(from.fd);
    // A copy that fails part-way leaves no partial file it made itself.
    if (error != 0 && to.fd >= 0 && !targetExisted) unlink(target.path.c_str());
    return error == 0 ? TRUE : Fail(error);
}

BOOL DeleteFileA(const char* path) {
    NativePath native = ResolvePath(path);
    if (!native.IsValid()) return Fail(native.error);
    if (int fault = TakeFileFault(FileOperation::Delete, native.path)) return Fail(fault);
    return unlink(native.path.c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL MoveFileExA(const char* existingPath, const char* newPath, DWORD flags) {
    NativePath source = ResolvePath(existingPath);
    NativePath target = ResolvePath(newPath);
    if (!source.IsValid()) return Fail(source.error);
    if (!target.IsValid()) return Fail(target.error);
    if (int fault = TakeFileFault(FileOperation::Rename, source.path, target.path)) return Fail(fault);
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
        // The kernel tests for the target and renames in one step, so a file appearing in between
        // cannot be overwritten.
        if (renameat2(AT_FDCWD, source.path.c_str(), AT_FDCWD, target.path.c_str(), RENAME_NOREPLACE) != 0) {
            return Fail(errno);
        }
        return TRUE;
    }
    // Plain rename would let a folder replace an empty folder, hence this test; EISDIR reaches the
    // caller as EACCES. Identical resolved paths skip it, so a folder can be renamed to itself.
    if (source.path != target.path && IsFolder(target.path)) return Fail(EISDIR);
    return rename(source.path.c_str(), target.path.c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL MoveFileA(const char* existingPath, const char* newPath) {
    return MoveFileExA(existingPath, newPath, 0);
}
