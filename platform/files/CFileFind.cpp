/*
 * Lists one folder in a single pass and then serves the entries from memory. FindFile splits the
 * search text at its last separator, resolves the folder part, filters the names on disk by the
 * pattern and sorts what is left. FindNextFile then only advances m_next, and the accessors read
 * the entry just before it, so they give empty or FALSE results until it has been called once.
 * Patterns and names are compared as whole GBK characters, never as loose bytes.
 */
#include "CFileFind.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "NativeFile.h"
#include "PathResolver.h"
#include "platform/base/CodePage.h"

namespace {

// Splits GBK text into its characters: one byte, or a lead byte and its trail.
std::vector<std::string> Characters(const char* text) {
    std::vector<std::string> characters;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        // A lead byte at the very end counts as one character, so the loop cannot step over the
        // NUL.
        size_t length = (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') ? 2 : 1;
        characters.emplace_back(text + i, length);
        i += length - 1;
    }
    return characters;
}

bool SameCharacter(const std::string& a, const std::string& b) {
    // Case folds only between single bytes; a double-byte character has to match exactly.
    if (a.size() != 1 || b.size() != 1) return a == b;
    return GbkCompareNoCase(a.c_str(), b.c_str()) == 0;
}

// Wildcard matching over characters, backtracking to the last '*'.
bool MatchesPattern(const std::vector<std::string>& pattern, const char* gbkName) {
    const std::vector<std::string> name = Characters(gbkName);
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == "*") {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || SameCharacter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // The last '*' takes one more character and matching resumes behind it. For "*ab"
            // against "aab", 'b' fails on the second 'a', the star then takes the first 'a', and
            // "ab" matches the rest.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    // Anything but stars left in the pattern means that the name was too short.
    return p == pattern.size();
}

bool IsDotsName(const CString& name) { return name == "." || name == ".."; }

// "." and ".." first, then byte order.
bool ComesBefore(const CString& a, const CString& b) {
    const bool aDots = IsDotsName(a);
    const bool bDots = IsDotsName(b);
    if (aDots != bDots) return aDots;
    return a.str() < b.str();
}

bool IsFolderEntry(const std::string& folder, const dirent& entry) {
    struct stat info;
    std::string path = (folder.empty() ? std::string(".") : folder);
    if (path.back() != '/') path += '/';
    path += entry.d_name;
    // stat follows links, so a link to a folder counts as a folder; a link whose target is gone
    // falls through to d_type and does not.
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    return entry.d_type == DT_DIR;
}

}  // namespace

BOOL CFileFind::FindFile(const char* searchText, DWORD flags) {
    // Clears the earlier search first, so a FindFile that fails leaves no old entries behind.
    Close();
    const CString search = searchText ? searchText : "*.*";
    const int separator = FindLastPathSeparator(search);
    // Keeps the separator: "\*.*" gives the folder "\", where an empty one would mean the current
    // directory.
    const CString folder = search.Left(separator + 1);
    const CString patternText = search.Mid(separator + 1);
    if (separator >= 0) {
        const CString given = search.Left(separator);
        const int last = given.GetLength() - 1;
        m_prefix = (last >= 0 && FindLastPathSeparator(given) == last) ? given : given + "\\";
    }

    std::string nativeFolder = ".";
    if (!folder.IsEmpty()) {
        NativePath native = ResolvePath(folder);
        if (!native.IsValid()) return FALSE;
        nativeFolder = native.path;
    }
    if (TakeFileFault(FileOperation::List, nativeFolder)) return FALSE;
    DIR* dir = opendir(nativeFolder.c_str());
    if (!dir) return FALSE;
    // The matcher would demand a dot for "*.*", so the patterns that mean every name bypass it.
    const bool everything = patternText == "*.*" || patternText == "*";
    const std::vector<std::string> pattern = Characters(patternText);
    while (const dirent* entry = readdir(dir)) {
        CString name = Utf8ToGbk(entry->d_name);
        if (everything || MatchesPattern(pattern, name)) {
            // The folder test takes the name as it is on disk, because the GBK form may have lost
            // characters.
            m_entries.push_back({name, IsFolderEntry(nativeFolder, *entry)});
        }
    }
    closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return ComesBefore(a.name, b.name); });
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile() {
    // With three entries the calls return TRUE, TRUE, FALSE; further calls return FALSE and stay
    // on the third.
    if (m_next >= m_entries.size()) return FALSE;
    ++m_next;
    return m_next < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close() {
    m_entries.clear();
    m_next = 0;
    m_prefix.Empty();
}

const CFileFind::Entry* CFileFind::Current() const {
    // m_next never exceeds the number of entries, and Close resets it together with the list, so
    // the index is valid whenever it is not 0.
    return m_next == 0 ? nullptr : &m_entries[m_next - 1];
}

CString CFileFind::GetFileName() const {
    const Entry* entry = Current();
    return entry ? entry->name : CString();
}

CString CFileFind::GetFilePath() const {
    const Entry* entry = Current();
    return entry ? m_prefix + entry->name : CString();
}

BOOL CFileFind::IsDirectory() const {
    const Entry* entry = Current();
    return entry && entry->directory ? TRUE : FALSE;
}

BOOL CFileFind::IsDots() const {
    const Entry* entry = Current();
    return entry && IsDotsName(entry->name) ? TRUE : FALSE;
}
