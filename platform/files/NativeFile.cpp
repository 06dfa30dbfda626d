/*
 * Opens, reads, writes and closes files on raw descriptors, emulating sharing with locks and
 * asking for injected faults along the way. OpenSharedFile resolves the path, asks for a fault,
 * opens, rejects folders, applies the sharing and only then truncates; a failure after the open
 * closes the descriptor, so the result holds either a descriptor or an error. The locks belong to
 * the open file description, so they last until it is closed and no separate unlock exists.
 */
#include "NativeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PathResolver.h"

namespace {

struct flock WholeFile(short type) {
    // The zeroing matters: open-file-description lock commands require l_pid to be 0.
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows.
    lock.l_len = 0;
    return lock;
}

bool Writes(FileAccess access) { return access != FileAccess::Read; }

// The descriptor's access: what was asked for, widened to read and write
// where the lock that the sharing needs calls for the other access too.
int AccessFlags(const FileOpenRequest& request) {
    // A read lock needs a readable descriptor and a write lock a writable one. Read with Exclusive
    // therefore opens O_RDWR, as does Write with DenyWrite, and the file's permissions must allow
    // both.
    bool read = request.access != FileAccess::Write || request.share == FileShare::DenyWrite;
    bool write = Writes(request.access) || request.share == FileShare::Exclusive;
    if (read && write) return O_RDWR;
    return write ? O_WRONLY : O_RDONLY;
}

// Takes the lock of the sharing mode, or checks that no held lock denies
// this open's access. Returns 0 or EWOULDBLOCK.
int ApplySharing(int fd, const FileOpenRequest& request) {
    if (request.share == FileShare::DenyNone) {
        // The probe takes no lock: the kernel overwrites it with a conflicting lock or sets l_type
        // to F_UNLCK. A reader's probe conflicts only with an exclusive open, a writer's also with
        // one that denies writers.
        struct flock probe = WholeFile(Writes(request.access) ? F_WRLCK : F_RDLCK);
        if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return errno;
        return probe.l_type == F_UNLCK ? 0 : EWOULDBLOCK;
    }
    struct flock lock = WholeFile(request.share == FileShare::Exclusive ? F_WRLCK : F_RDLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
    // Either number can mean a conflicting lock; folding them into EWOULDBLOCK keeps a conflict
    // apart from other failures.
    return (errno == EAGAIN || errno == EACCES) ? EWOULDBLOCK : errno;
}

}  // namespace

OpenedFile OpenSharedFile(const char* path, const FileOpenRequest& request) {
    OpenedFile result;
    NativePath native = ResolvePath(path);
    if (!native.IsValid()) {
        result.error = native.error;
        return result;
    }
    result.nativePath = native.path;
    int fault = request.checkOpenFault ? TakeFileFault(FileOperation::Open, native.path) : 0;
    if (fault) {
        result.error = fault;
        return result;
    }
    // Never O_TRUNC: a file that another open denies must stay untouched.
    int flags = AccessFlags(request) | O_CLOEXEC;
    if (request.create) flags |= O_CREAT;
    // O_EXCL is defined only together with O_CREAT, so createNew creates the file even when create
    // is false.
    if (request.createNew) flags |= O_CREAT | O_EXCL;
    if (request.append) flags |= O_APPEND;
    int fd = open(native.path.c_str(), flags, 0666);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info;
    // Opening a folder read-only succeeds, so it has to be recognised here.
    int error = fstat(fd, &info) != 0 ? errno : (S_ISDIR(info.st_mode) ? EISDIR : 0);
    if (error == 0) error = ApplySharing(fd, request);
    if (error == 0 && request.truncate && ftruncate(fd, 0) != 0) error = errno;
    if (error != 0) {
        close(fd);
        result.error = error;
        return result;
    }
    result.fd = fd;
    return result;
}

int WriteAll(int fd, const void* buffer, size_t size) {
    const char* in = static_cast<const char*>(buffer);
    for (size_t done = 0; done < size;) {
        // If the first write takes 4 of 10 bytes, the next one starts at in + 4 with 6 left.
        ssize_t count = write(fd, in + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        done += static_cast<size_t>(count);
    }
    return 0;
}

ssize_t ReadWithFaults(int fd, const std::string& nativePath, void* buffer, size_t size,
                       bool& endedEarly) {
    // Comes before the fault checks, so reads after a short read are not counted against any
    // fault.
    if (endedEarly) return 0;
    if (int fault = TakeFileFault(FileOperation::Read, nativePath)) {
        errno = fault;
        return -1;
    }
    // Only whether a fault fired matters here; its error number is dropped.
    const bool shortRead = TakeFileFault(FileOperation::ShortRead, nativePath) != 0;
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t count = read(fd, out + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return -1;
        if (count == 0) break;
        done += static_cast<size_t>(count);
    }
    if (shortRead && done > 0) {
        // Of 5 bytes read, 2 are kept and the position moves back by 3, so it agrees with what the
        // caller received. A single byte leaves 0, an immediate end.
        const size_t kept = done / 2;
        lseek(fd, static_cast<off_t>(kept) - static_cast<off_t>(done), SEEK_CUR);
        done = kept;
        endedEarly = true;
    }
    return static_cast<ssize_t>(done);
}

int WriteWithFaults(int fd, const std::string& nativePath, const void* buffer, size_t size) {
    if (int fault = TakeFileFault(FileOperation::Write, nativePath)) return fault;
    return WriteAll(fd, buffer, size);
}

int CloseWithFaults(int fd, const std::string& nativePath) {
    const int fault = TakeFileFault(FileOperation::Close, nativePath);
    const int error = close(fd) != 0 ? errno : 0;
    // An injected error takes precedence over a real one from close.
    return fault ? fault : error;
}

int ToCrtError(int error) {
    switch (error) {
        case EISDIR:
        // On Linux EWOULDBLOCK and EAGAIN are the same number, so both become EACCES. Converting
        // an already converted number changes nothing.
        case EWOULDBLOCK: return EACCES;
        case ENOTDIR: return ENOENT;
        default: return error;
    }
}
