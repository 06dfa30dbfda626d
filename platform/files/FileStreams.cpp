/*
 * Builds FILE streams whose reads, writes, seeks and closes run through callbacks over a
 * descriptor from OpenSharedFile. ParseMode splits the mode into an open request and a mode for
 * fopencookie; OpenStream adds the sharing, opens the file and ties the descriptor to a
 * heap-allocated StreamCookie. The C library hands that cookie to the callbacks whenever it fills
 * or drains its buffer, seeks or closes, and CloseStream frees it. PlatformFopen and fopen_s
 * differ in the sharing they ask for and in how they report the error.
 */
#include "FileStreams.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "NativeFile.h"

namespace {

struct StreamMode {
    FileOpenRequest request;
    const char* cookieMode;  // the same mode in the form fopencookie takes
};

std::optional<StreamMode> ParseMode(const char* mode) {
    if (!mode) return std::nullopt;
    StreamMode parsed;
    const char kind = mode[0];
    bool update = false;
    bool createNew = false;
    // The letters may come in any order, so "wb+" and "w+b" parse alike; an x after r or a ends in
    // the rejecting branch.
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+') {
            update = true;
        } else if (*p == 'x' && kind == 'w') {
            createNew = true;
        } else if (*p != 'b' && *p != 't') {
            return std::nullopt;
        }
    }
    FileOpenRequest& request = parsed.request;
    // An unknown kind also gets an access here, but the switch below rejects it before the request
    // is used.
    request.access = update ? FileAccess::ReadWrite : (kind == 'r' ? FileAccess::Read : FileAccess::Write);
    switch (kind) {
        case 'r':
            // The letters b, t and x are dropped from cookieMode: fopencookie opens no file, so
            // creation and exclusivity travel in the request alone.
            parsed.cookieMode = update ? "r+" : "r";
            break;
        case 'w':
            request.create = true;
            request.createNew = createNew;
            request.truncate = true;
            parsed.cookieMode = update ? "w+" : "w";
            break;
        case 'a':
            request.create = true;
            // Becomes O_APPEND, so each write lands at the end of the file whatever seeks came
            // before.
            request.append = true;
            parsed.cookieMode = update ? "a+" : "a";
            break;
        default:
            return std::nullopt;
    }
    return parsed;
}

// A stream over a descriptor of the layer, so that faults reach its reads,
// writes and close.
struct StreamCookie {
    int fd;
    std::string nativePath;
    bool endedEarly = false;  // a short read ended the file until the next seek
};

ssize_t ReadStream(void* cookie, char* buffer, size_t size) {
    StreamCookie& stream = *static_cast<StreamCookie*>(cookie);
    // endedEarly is passed by reference, so a short read in one refill also ends the refills after
    // it.
    return ReadWithFaults(stream.fd, stream.nativePath, buffer, size, stream.endedEarly);
}

ssize_t WriteStream(void* cookie, const char* buffer, size_t size) {
    StreamCookie& stream = *static_cast<StreamCookie*>(cookie);
    if (int error = WriteWithFaults(stream.fd, stream.nativePath, buffer, size)) {
        errno = error;
        return -1;
    }
    // WriteWithFaults reports either an error or complete success, so there is no partial count to
    // return.
    return static_cast<ssize_t>(size);
}

int SeekStream(void* cookie, off64_t* position, int whence) {
    StreamCookie& stream = *static_cast<StreamCookie*>(cookie);
    off_t result = lseek(stream.fd, *position, whence);
    if (result < 0) return -1;
    *position = result;
    // Cleared only once lseek has succeeded; a failed seek leaves the stream reading as ended.
    stream.endedEarly = false;
    return 0;
}

int CloseStream(void* cookie) {
    StreamCookie* stream = static_cast<StreamCookie*>(cookie);
    const int error = CloseWithFaults(stream->fd, stream->nativePath);
    // Freed even when the close failed, because the stream makes no further callback. errno is set
    // afterwards so that freeing cannot disturb it.
    delete stream;
    if (error == 0) return 0;
    errno = error;
    return -1;
}

// Opens the stream; returns it, or null with the run-time error in error.
FILE* OpenStream(const char* path, const char* mode, FileShare share, int& error) {
    std::optional<StreamMode> parsed = ParseMode(mode);
    // A null path is caught here because ResolvePath would report it as ENOENT instead of EINVAL.
    if (!path || !parsed) {
        error = EINVAL;
        return nullptr;
    }
    parsed->request.share = share;
    OpenedFile file = OpenSharedFile(path, parsed->request);
    if (file.fd < 0) {
        error = ToCrtError(file.error);
        return nullptr;
    }
    cookie_io_functions_t functions = {ReadStream, WriteStream, SeekStream, CloseStream};
    StreamCookie* cookie = new StreamCookie{file.fd, file.nativePath};
    FILE* stream = fopencookie(cookie, parsed->cookieMode, functions);
    // Without a stream CloseStream will never run, so the descriptor and the cookie are released
    // by hand, after errno has been saved.
    if (!stream) {
        error = errno;
        close(file.fd);
        delete cookie;
        return nullptr;
    }
    error = 0;
    return stream;
}

}  // namespace

FILE* PlatformFopen(const char* path, const char* mode) {
    int error = 0;
    FILE* stream = OpenStream(path, mode, FileShare::DenyNone, error);
    if (!stream) errno = error;
    return stream;
}

int fopen_s(FILE** stream, const char* path, const char* mode) {
    if (!stream) return EINVAL;
    // "rb" gives DenyWrite, while "r+", "w" and "a" give Exclusive. A null mode counts as writing,
    // but OpenStream rejects it before opening anything.
    const bool readsOnly = mode && mode[0] == 'r' && !std::strchr(mode, '+');
    int error = 0;
    *stream = OpenStream(path, mode, readsOnly ? FileShare::DenyWrite : FileShare::Exclusive, error);
    return error;
}
