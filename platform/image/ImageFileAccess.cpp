#include "ImageFileAccess.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "platform/base/CodePage.h"

// Until the platform's path resolver is available to this layer, paths are
// turned into operating-system paths here: GBK to UTF-8, `\` to `/`, with no
// case-insensitive matching of components.
namespace {

std::string ToSystemPath(const char* path) {
    std::string converted = GbkToUtf8(path);
    for (char& ch : converted) {
        if (ch == '\\') ch = '/';
    }
    return converted;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool ReadImageFileBytes(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    const std::string systemPath = ToSystemPath(path);
    if (!IsRegularFile(systemPath)) return false;
    FILE* file = std::fopen(systemPath.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) bytes->clear();
    return ok;
}

bool WriteImageFileBytes(const char* path, const void* data, size_t size) {
    const std::string systemPath = ToSystemPath(path);
    FILE* file = std::fopen(systemPath.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
