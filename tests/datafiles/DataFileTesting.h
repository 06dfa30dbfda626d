// Helpers shared by the data-file tests.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "datafiles/ApplicationName.h"
#include "tests/support/TempDirectory.h"

// Sets the application name for one test and puts the previous one back.
class ScopedApplicationName {
public:
    explicit ScopedApplicationName(const char* name) : m_previous(g_strApplicationName) {
        g_strApplicationName = name;
    }
    ~ScopedApplicationName() { g_strApplicationName = m_previous; }
    ScopedApplicationName(const ScopedApplicationName&) = delete;
    ScopedApplicationName& operator=(const ScopedApplicationName&) = delete;

private:
    CString m_previous;
};

// A template as TinyXML prints it.
inline const char kPlainTemplate[] =
    "<?xml version=\"1.0\" encoding=\"GBK\" ?>\n<page margins=\"1,2,3,4\">\n"
    "    <itemset name=\"\xD6\xF7\" />\n</page>\n";

// The names of a folder's entries.
inline std::set<std::string> FolderEntries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}
