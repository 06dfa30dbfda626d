#include "FileReplacement.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "NativeFile.h"
#include "PathResolver.h"

namespace {

// As many links as the operating system follows in one path.
const int kMostLinks = 40;
// Names tried before making a temporary file is given up.
const int kMostNames = 100;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file that path leads to through its symbolic links (the path itself
// when it is none); 0 or the errno.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int links = 0; links < kMostLinks; ++links) {
        char buffer[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), buffer, sizeof(buffer));
        if (length < 0) return errno == EINVAL || errno == ENOENT ? 0 : errno;
        std::string next(buffer, static_cast<size_t>(length));
        const std::string folder = FolderOf(target);
        if (next.front() != '/' && !folder.empty()) next = (folder == "/" ? "/" : folder + "/") + next;
        target = next;
    }
    return ELOOP;
}

// A name no file beside the target has yet: the target's name followed by
// ".writing-" and six random letters and digits.
std::string TemporaryName(const std::string& target) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    std::string name = target + ".writing-";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(generator)];
    return name;
}

// Makes a new empty file beside the target, as mkstemp does; 0 or the errno.
int MakeTemporary(const std::string& target, mode_t mode, std::string& temporary) {
    for (int tries = 0; tries < kMostNames; ++tries) {
        const std::string name = TemporaryName(target);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        close(fd);
        temporary = name;
        return 0;
    }
    return EEXIST;
}

// Gives the temporary file the owner, group and mode of the file it is to
// replace. The owner and group are kept where the process may set them.
int CopyOwnerAndMode(const std::string& target, const std::string& temporary) {
    struct stat info;
    if (stat(target.c_str(), &info) != 0) return errno;
    if (chown(temporary.c_str(), info.st_uid, info.st_gid) != 0)
        static_cast<void>(chown(temporary.c_str(), static_cast<uid_t>(-1), info.st_gid));
    return chmod(temporary.c_str(), info.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

FileReplacement::~FileReplacement() { RemoveTemporary(); }

int FileReplacement::Begin(const char* path) {
    RemoveTemporary();
    m_temporary.Empty();
    const NativePath native = ResolvePath(path);
    if (!native.IsValid()) return native.error;
    std::string target;
    if (int error = FollowLinks(native.path, target)) return ToCrtError(error);
    if (int fault = TakeFileFault(FileOperation::Open, target)) return ToCrtError(fault);

    struct stat info;
    m_targetExists = stat(target.c_str(), &info) == 0;
    if (m_targetExists && S_ISDIR(info.st_mode)) return EACCES;
    // The effective ids decide, as they decide an open for writing.
    if (m_targetExists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return ToCrtError(errno);
    // Until it is put in place the new text is the process's own; a new file
    // gets the mode that a file made by the process gets.
    const mode_t mode = m_targetExists ? 0600 : 0666;
    if (int error = MakeTemporary(target, mode, m_nativeTemporary)) return ToCrtError(error);
    m_target = target;
    m_temporary = ToSystemPath(m_nativeTemporary.c_str());
    return 0;
}

int FileReplacement::Commit() {
    if (m_nativeTemporary.empty()) return ENOENT;
    int error = m_targetExists ? CopyOwnerAndMode(m_target, m_nativeTemporary) : 0;
    if (error == 0) error = TakeFileFault(FileOperation::Rename, m_nativeTemporary, m_target);
    if (error == 0 && rename(m_nativeTemporary.c_str(), m_target.c_str()) != 0) error = errno;
    if (error != 0) {
        RemoveTemporary();
        return ToCrtError(error);
    }
    m_nativeTemporary.clear();
    return 0;
}

void FileReplacement::RemoveTemporary() {
    if (m_nativeTemporary.empty()) return;
    unlink(m_nativeTemporary.c_str());
    m_nativeTemporary.clear();
}
