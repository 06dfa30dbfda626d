/*
 * Appends members to one growing block and records where each lies. Assign swaps in data and
 * directory together, without checking that they agree.
 */
#include "Package.h"

#include <cstdint>
#include <cstring>

BOOL Package::AddMember(const char* name, const void* bytes, DWORD size) {
    _tagPackageEntry entry = {};
    if (!name || std::strlen(name) >= sizeof(entry.m_szName)) return FALSE;
    if (m_data.size() + size > UINT32_MAX) return FALSE;
    std::strcpy(entry.m_szName, name);
    // Read before the insert, the old length is the new member's offset: after members of 10 and 5
    // bytes it is 15.
    entry.m_dwOffset = static_cast<DWORD>(m_data.size());
    entry.m_dwSize = size;
    const BYTE* first = static_cast<const BYTE*>(bytes);
    if (size > 0) m_data.insert(m_data.end(), first, first + size);
    m_directory.push_back(entry);
    return TRUE;
}

void Package::Assign(std::vector<BYTE> data, std::vector<_tagPackageEntry> directory) {
    m_data = std::move(data);
    m_directory = std::move(directory);
}
