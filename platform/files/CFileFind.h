// The class library's search for files in one folder, through the path
// resolver.
//
// FindFile takes a folder, a separator and a name pattern ("dir\*.xdat",
// "\*.*"); a pattern without a separator looks in the current directory,
// and a null one is "*.*" there. In patterns, '*' stands for any run of
// characters and '?' for one character (a double-byte character is one),
// ASCII letters compared without case; "*.*" matches every name, with or
// without a dot. Folders are listed like files, "." and ".." too.
//
// The entries are those of the folder when FindFile ran, in a fixed order:
// "." and ".." first, then by the bytes of their GBK names. Names come back
// in GBK; a name on disk that has no GBK form comes back with '?' in place
// of the characters that have none.
//
// The loop of the class library: FindNextFile moves to the next entry and
// returns FALSE when that entry is the last one (it is still valid then):
//   CFileFind finder;
//   BOOL more = finder.FindFile("dir\\*.xdat");
//   while (more) {
//       more = finder.FindNextFile();
//       if (!finder.IsDots()) Use(finder.GetFilePath());
//   }
#pragma once

#include <vector>

#include "platform/base/CString.h"

class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Lists the matching entries; FALSE when there is none, or no folder, or
    // the folder cannot be read. A folder that can be read always lists "."
    // and "..", so a search for "*.*" that finds nothing tells that the
    // folder is missing or unreadable.
    virtual BOOL FindFile(const char* searchText = nullptr, DWORD flags = 0);
    // Moves to the next entry; FALSE when it is the last, or when there was
    // none left.
    virtual BOOL FindNextFile();
    virtual void Close();

    // The current entry; empty before the first FindNextFile.
    CString GetFileName() const;
    // The searched folder as FindFile was given it, joined with '\' unless
    // it already ends in a separator, followed by the name; the name alone
    // when the search named no folder. "dir/*.xdat" gives "dir\a.xdat",
    // "\*.xdat" gives "\a.xdat".
    CString GetFilePath() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;

private:
    struct Entry {
        CString name;
        bool directory;
    };

    const Entry* Current() const;

    std::vector<Entry> m_entries;
    size_t m_next = 0;  // entries before this one have been fetched
    CString m_prefix;   // what GetFilePath puts before the name
};
