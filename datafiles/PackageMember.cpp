/*
 * Walks the directory in order to find a member and hands out a heap-allocated reader that points
 * into the package's data. Successive reads then copy pieces from it and advance its position. The
 * open flag and the record's range are checked at look-up only, so reading relies on both still
 * holding.
 */
#include "PackageMember.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "platform/base/CString.h"

namespace {

// Compares a record's name, which must end within its 200 bytes, with the
// query, ignoring the case of ASCII letters only.
bool RecordNameMatches(const _tagPackageEntry& entry, const std::string& query) {
    const char* name = entry.m_szName;
    const void* end = std::memchr(name, '\0', sizeof(entry.m_szName));
    if (!end) return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(end) - name);
    if (length != query.size()) return false;
    for (size_t i = 0; i < length; ++i)
        if (AsciiToLower(name[i]) != AsciiToLower(query[i])) return false;
    return true;
}

bool LiesWithinData(const _tagPackageEntry& entry, size_t dataLength) {
    // The sum is made in 64 bits because two DWORDs can wrap: offset 0xFFFFFFF0 with size 0x20
    // would give 0x10 and pass.
    return static_cast<uint64_t>(entry.m_dwOffset) + entry.m_dwSize <= dataLength;
}

}  // namespace

_tagPackageReader* FindPackageMember(Package* package, const char* name) {
    if (!package || !name || package->GetOpenFlag() == 0) return nullptr;

    std::string query(name);
    for (char& ch : query)
        if (ch == '/') ch = '\\';

    for (const _tagPackageEntry& entry : package->GetDirectory()) {
        if (!RecordNameMatches(entry, query)) continue;
        // The first matching name decides; a later record of the same name is not tried.
        if (!LiesWithinData(entry, package->GetDataLength())) return nullptr;
        return new (std::nothrow)
            _tagPackageReader{package->GetDataBase() + entry.m_dwOffset, 0, entry.m_dwSize};
    }
    return nullptr;
}

DWORD ReadPackageMember(_tagPackageReader* reader, void* destination, DWORD count) {
    if (!reader) return 0;
    const DWORD remaining =
        reader->m_dwPosition < reader->m_dwSize ? reader->m_dwSize - reader->m_dwPosition : 0;
    // With size 10 and position 8, a request for 5 copies 2 bytes and the next one returns 0.
    if (count > remaining) count = remaining;
    if (count > 0) std::memcpy(destination, reader->m_pData + reader->m_dwPosition, count);
    reader->m_dwPosition += count;
    return count;
}
