#include "ApplicationName.h"

#include <algorithm>
#include <cstring>

#include "platform/files/ModuleFileName.h"
#include "platform/files/PathResolver.h"

CString g_strApplicationName;

namespace {

// The executable's file name without its folder and its extension, and
// without the "_d" that marks a debug build before the extension.
CString NameFromExecutablePath(const CString& path) {
    const int start = FindLastPathSeparator(path) + 1;
    int end = path.ReverseFind('.');
    if (end <= start) {
        end = path.GetLength();
    } else if (end - start >= 3 && path[end - 2] == '_' && path[end - 1] == 'd') {
        end -= 2;
    }
    return path.Mid(start, end - start);
}

}  // namespace

CString& GetApplicationName() {
    if (!g_strApplicationName.IsEmpty()) return g_strApplicationName;
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // The returned length bounds the path, whether or not a NUL ends it.
    const size_t pathLength = strnlen(buffer, std::min<size_t>(length, MAX_PATH));
    if (pathLength > 0)
        g_strApplicationName = NameFromExecutablePath(CString(buffer, static_cast<int>(pathLength)));
    return g_strApplicationName;
}
