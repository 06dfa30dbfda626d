/*
 * Reports the override when one is set, and otherwise the target of /proc/self/exe, read afresh on
 * each call and converted to the system's form.
 */
#include "ModuleFileName.h"

#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "PathResolver.h"

namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string>* path = new std::optional<std::string>;
    return *path;
}

std::string ExecutablePath() {
    char native[4096];
    // readlink adds no terminator, so one byte is kept back for it.
    ssize_t length = readlink("/proc/self/exe", native, sizeof(native) - 1);
    if (length <= 0) return std::string();
    native[length] = '\0';
    return ToSystemPath(native).str();
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const std::string path = Override() ? *Override() : ExecutablePath();
    // The NUL needs room too: a 10-byte path in a 10-byte buffer is cut to 9 bytes.
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

void SetModuleFileNameOverride(const char* path) {
    if (path) {
        Override() = std::string(path);
    } else {
        Override().reset();
    }
}
