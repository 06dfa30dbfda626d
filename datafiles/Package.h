// A resource package: one block of memory holding many files (its members)
// with a directory of their names. The host makes, fills, opens and owns
// it; the library only looks members up and copies their bytes out.
#pragma once

#include <vector>

#include "common/ZarnFrameExport.h"
#include "platform/base/WinTypes.h"

// One directory record.
struct _tagPackageEntry {
    DWORD m_dwOffset;     // offset of the member's first byte from the data base
    DWORD m_dwSize;       // the member's size in bytes
    char m_szName[200];   // NUL-terminated, '\' between folder names
};
static_assert(sizeof(_tagPackageEntry) == 208, "record layout");

class ZARNFRAME_API Package {
public:
    Package() = default;

    // Appends a member's bytes to the data and its record to the directory.
    // FALSE when the name does not fit a record (199 bytes at most) or the
    // data would outgrow 32-bit offsets.
    BOOL AddMember(const char* name, const void* bytes, DWORD size);
    // Replaces the whole contents by a package image made elsewhere; its
    // records are taken as they are.
    void Assign(std::vector<BYTE> data, std::vector<_tagPackageEntry> directory);

    // Members may be read only while the package is open.
    void Open() { m_dwOpen = 1; }
    void Close() { m_dwOpen = 0; }

    DWORD GetOpenFlag() const { return m_dwOpen; }
    const BYTE* GetDataBase() const { return m_data.data(); }
    size_t GetDataLength() const { return m_data.size(); }
    const std::vector<_tagPackageEntry>& GetDirectory() const { return m_directory; }

private:
    DWORD m_dwOpen = 0;
    std::vector<BYTE> m_data;
    std::vector<_tagPackageEntry> m_directory;
};
