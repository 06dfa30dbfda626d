#include "PathResolver.h"

#include <cerrno>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

#include "platform/base/CodePage.h"

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Compares two UTF-8 names ignoring the case of ASCII letters. This is the
// GBK rule of GbkCompareNoCase carried over to UTF-8: conversion maps ASCII
// characters to themselves and every double-byte character to bytes of 0x80
// and above, which are never folded.
bool EqualIgnoringAsciiCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (AsciiToLower(a[i]) != AsciiToLower(b[i])) return false;
    }
    return i == a.size() && b[i] == '\0';
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return folder + name;
    return folder + "/" + name;
}

bool EntryExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry of the folder that matches name without case; the first in
// byte order when several do.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        if (!EqualIgnoringAsciiCase(name, entry->d_name)) continue;
        if (!found || *found > entry->d_name) found = entry->d_name;
    }
    closedir(dir);
    return found;
}

}  // namespace

NativePath ResolvePath(const char* path) {
    NativePath result;
    if (!path || !*path) {
        result.error = ENOENT;
        return result;
    }
    const std::optional<std::string> converted = GbkToUtf8Exactly(path);
    if (!converted) {
        result.error = EINVAL;
        return result;
    }
    // Splitting after the conversion is splitting GBK characters whole: a
    // double-byte character never turns into an ASCII byte in UTF-8.
    const std::string& text = *converted;
    std::string resolved = IsSeparator(text.front()) ? "/" : "";
    bool folderExists = true;
    size_t pos = 0;
    while (pos < text.size()) {
        if (IsSeparator(text[pos])) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        std::string name = text.substr(pos, end - pos);
        pos = end;
        if (folderExists && !EntryExists(Join(resolved, name))) {
            std::optional<std::string> entry = FindEntryIgnoringCase(resolved, name);
            if (entry) {
                name = *entry;
            } else {
                folderExists = false;
            }
        }
        resolved = Join(resolved, name);
    }
    if (IsSeparator(text.back()) && resolved != "/") resolved += '/';
    result.path = resolved;
    return result;
}

int FindLastPathSeparator(const char* path) {
    int last = -1;
    for (int i = 0; path && path[i] != '\0'; ++i) {
        if (IsGbkLeadByte(static_cast<unsigned char>(path[i])) && path[i + 1] != '\0') {
            ++i;
        } else if (IsSeparator(path[i])) {
            last = i;
        }
    }
    return last;
}

CString ToSystemPath(const char* nativePath) {
    CString path = Utf8ToGbk(nativePath);
    // '/' is never the trail byte of a GBK character.
    path.Replace('/', '\\');
    return path;
}
