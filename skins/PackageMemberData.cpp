#include "PackageMemberData.h"

#include <cstring>
#include <memory>

#include "datafiles/PackageMember.h"

bool ReadWholePackageMember(Package* package, const char* name, std::vector<BYTE>& bytes) {
    if (!package) return false;
    std::unique_ptr<_tagPackageReader> reader(FindPackageMember(package, name));
    if (!reader) return false;
    bytes.resize(reader->m_dwSize);
    // Trims the buffer to the count that the read returns, so a short read leaves no zero bytes at
    // its end.
    bytes.resize(ReadPackageMember(reader.get(), bytes.data(), reader->m_dwSize));
    return true;
}

bool ReadPackageMemberText(Package* package, const char* name, CString& text) {
    std::vector<BYTE> bytes;
    if (!ReadWholePackageMember(package, name, bytes)) return false;
    // An empty member has no bytes to search, and its vector may hold none.
    if (bytes.empty()) {
        text.Empty();
        return true;
    }
    const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
    const size_t length = nul ? static_cast<size_t>(static_cast<const BYTE*>(nul) - bytes.data())
                              : bytes.size();
    text = CString(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(length));
    return true;
}
