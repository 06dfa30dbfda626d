/*
 * Hashes real files in a temporary directory with MD5File and checks both results of the call: the
 * returned byte count and the digest left in the context. The expected digest comes from Md5Hex
 * over the same bytes in memory, or from a known constant. The other cases make opening or reading
 * fail through a ScopedFileFault, which acts on a file by name while it is in scope.
 */
#include "datafiles/Md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files/FileFaults.h"
#include "tests/support/TempDirectory.h"
#include "tests/datafiles/DigestHex.h"

namespace {

// The i / 251 term shifts the sequence by one every 251 bytes, so it does not repeat every 256.
// Byte 0 is 0, byte 256 is 1 and byte 2048 is 8, so a chunk read twice or skipped changes the
// digest.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

class Md5FileTest : public testing::Test {
protected:
    _tagMd5Context Digest(const std::string& bytes, DWORD* count) {
        m_dir.Write("file.bin", bytes);
        _tagMd5Context context;
        // Junk in every field shows that MD5File sets up the context itself and needs nothing from
        // the caller.
        std::memset(&context, 0xAB, sizeof(context));
        *count = MD5File(&context, m_dir.File("file.bin").c_str());
        return context;
    }

    TempDirectory m_dir;
};

TEST_F(Md5FileTest, CountsEveryByteAndDigestsThemAsMd5HexDoes) {
    for (size_t size : {1, 3, 2047, 2048, 2049, 4096, 10000}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        DWORD count = 0;
        const _tagMd5Context context = Digest(bytes, &count);
        EXPECT_EQ(size, count);
        // The pattern starts with a zero byte, so this holds only if the CString keeps the full
        // length of the string.
        EXPECT_EQ(std::string(Md5Hex(CString(bytes))), DigestHex(context.digest));
    }
}

TEST_F(Md5FileTest, RfcMessageFromAFile) {
    DWORD count = 0;
    const _tagMd5Context context = Digest("message digest", &count);
    EXPECT_EQ(14u, count);
    EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", DigestHex(context.digest));
}

TEST_F(Md5FileTest, EmptyFileCountsZeroButHoldsTheEmptyDigest) {
    // Starting at 1 makes the zero below come from the call.
    DWORD count = 1;
    const _tagMd5Context context = Digest("", &count);
    EXPECT_EQ(0u, count);
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", DigestHex(context.digest));
}

TEST_F(Md5FileTest, FileThatCannotBeOpenedLeavesTheContext) {
    _tagMd5Context context;
    std::memset(&context, 0xAB, sizeof(context));
    const _tagMd5Context before = context;
    EXPECT_EQ(0u, MD5File(&context, m_dir.File("missing.bin").c_str()));
    // The file exists, so only the fault can make this second open fail.
    m_dir.Write("locked.bin", "bytes");
    ScopedFileFault fault({.operation = FileOperation::Open, .path = "locked.bin"});
    EXPECT_EQ(0u, MD5File(&context, m_dir.File("locked.bin").c_str()));
    EXPECT_EQ(0, std::memcmp(&before, &context, sizeof(context)));
}

TEST_F(Md5FileTest, ReadErrorEndsTheDigestLikeTheEndOfTheFile) {
    const std::string bytes = Pattern(100000);
    m_dir.Write("file.bin", bytes);
    // The first read goes through and all later ones fail, so the count ends between zero and the
    // file size.
    ScopedFileFault fault({.operation = FileOperation::Read, .path = "file.bin", .succeedFirst = 1,
                           .failCount = FileFault::kFailForever});
    _tagMd5Context context;
    const DWORD count = MD5File(&context, m_dir.File("file.bin").c_str());
    ASSERT_GT(count, 0u);
    ASSERT_LT(count, bytes.size());
    EXPECT_EQ(std::string(Md5Hex(CString(bytes.substr(0, count)))), DigestHex(context.digest));
}

}  // namespace
