#include "NativeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PathResolver.h"

namespace {

struct flock WholeFile(short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

bool Writes(FileAccess access) { return access != FileAccess::Read; }

// The descriptor's access: what was asked for, widened to read and write
// where the lock that the sharing needs calls for the other access too.
int AccessFlags(const FileOpenRequest& request) {
    bool read = request.access != FileAccess::Write || request.share == FileShare::DenyWrite;
    bool write = Writes(request.access) || request.share == FileShare::Exclusive;
    if (read && write) return O_RDWR;
    return write ? O_WRONLY : O_RDONLY;
}

// Takes the lock of the sharing mode, or checks that no held lock denies
// this open's access. Returns 0 or EWOULDBLOCK.
int ApplySharing(int fd, const FileOpenRequest& request) {
    if (request.share == FileShare::DenyNone) {
        struct flock probe = WholeFile(Writes(request.access) ? F_WRLCK : F_RDLCK);
        if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return errno;
        return probe.l_type == F_UNLCK ? 0 : EWOULDBLOCK;
    }
    struct flock lock = WholeFile(request.share == FileShare::Exclusive ? F_WRLCK : F_RDLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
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
    if (request.createNew) flags |= O_CREAT | O_EXCL;
    if (request.append) flags |= O_APPEND;
    int fd = open(native.path.c_str(), flags, 0666);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info;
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

int ToCrtError(int error) {
    switch (error) {
        case EISDIR:
        case EWOULDBLOCK: return EACCES;
        case ENOTDIR: return ENOENT;
        default: return error;
    }
}
