// Package members: the look-up of every record's name, in other spellings
// too, and reads of each member found in pieces of several sizes. A package
// made elsewhere is taken as it is, so an input that begins with "ZPKG" is
// a package image: a count of records (its next byte), the records as they
// lie in memory, and the data after them. Any other input is cut into
// parts, each a member added by name: its first line, then its bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datafiles/PackageMember.h"

namespace {

const char kImageMagic[] = "ZPKG";
const size_t kMagicSize = sizeof(kImageMagic) - 1;
const size_t kMaxRecords = 16;
const DWORD kPieceSizes[] = {1, 3, 64, 65536};

void AssignImage(Package& package, const uint8_t* data, size_t size) {
    size_t count = size > kMagicSize ? std::min<size_t>(data[kMagicSize], kMaxRecords) : 0;
    size_t at = kMagicSize + 1;
    count = std::min(count, (size > at ? size - at : 0) / sizeof(_tagPackageEntry));
    std::vector<_tagPackageEntry> directory(count);
    if (count) std::memcpy(directory.data(), data + at, count * sizeof(_tagPackageEntry));
    at = std::min(size, at + count * sizeof(_tagPackageEntry));
    package.Assign(std::vector<BYTE>(data + at, data + size), std::move(directory));
}

void AddParts(Package& package, const uint8_t* data, size_t size) {
    for (const std::string& part : SplitParts(data, size)) {
        const size_t newline = std::min(part.find('\n'), part.size());
        const std::string name = part.substr(0, newline);
        const std::string bytes = newline < part.size() ? part.substr(newline + 1) : "";
        package.AddMember(name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()));
    }
}

// A record's name in the spellings a caller may ask for: as stored (up to
// its NUL or its 200 bytes), in upper case with '/' between folders, and
// one byte shorter.
std::vector<std::string> Spellings(const _tagPackageEntry& entry) {
    const std::string stored(entry.m_szName, strnlen(entry.m_szName, sizeof(entry.m_szName)));
    std::string other = stored;
    for (char& ch : other) {
        if (ch == '\\') ch = '/';
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return {stored, other, stored.substr(0, stored.empty() ? 0 : stored.size() - 1)};
}

// Reads to the end; a read past it must give nothing.
void ReadInPieces(_tagPackageReader* reader, DWORD piece) {
    std::vector<BYTE> buffer(piece);
    while (ReadPackageMember(reader, buffer.data(), piece) == piece) {
    }
    if (ReadPackageMember(reader, buffer.data(), piece) != 0) std::abort();
}

void LookUpEverything(Package& package) {
    for (const _tagPackageEntry& entry : package.GetDirectory()) {
        for (const std::string& name : Spellings(entry)) {
            for (DWORD piece : kPieceSizes) {
                std::unique_ptr<_tagPackageReader> reader(FindPackageMember(&package, name.c_str()));
                if (!reader) break;
                ReadInPieces(reader.get(), piece);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Package package;
    if (size >= kMagicSize && std::memcmp(data, kImageMagic, kMagicSize) == 0)
        AssignImage(package, data, size);
    else
        AddParts(package, data, size);
    LookUpEverything(package);
    package.Open();
    LookUpEverything(package);
    package.Close();
    return 0;
}
