/*
 * Looks up members of an in-memory package by name and reads them through the reader that the
 * lookup returns. Packages are filled either with AddMember or, where a test needs records that
 * AddMember would not make, with Assign and hand-built entries. A package must be open before a
 * lookup can succeed. The reader carries its own position, so successive reads continue where the
 * last one stopped and end at the member's size.
 */
#include "datafiles/PackageMember.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reader = std::unique_ptr<_tagPackageReader>;

// The caller owns the reader that FindPackageMember returns, so it goes straight into a
// unique_ptr, which is empty when nothing was found.
Reader Find(Package& package, const char* name) { return Reader(FindPackageMember(&package, name)); }

// The string is cut to the count that was really copied, so a short read shows up as a shorter
// string instead of trailing zeros.
std::string ReadAll(_tagPackageReader* reader) {
    std::string bytes(reader->m_dwSize, '\0');
    bytes.resize(ReadPackageMember(reader, bytes.data(), reader->m_dwSize));
    return bytes;
}

// Offset and size are taken unchecked, so tests can describe members outside the data. The name is
// cut to leave room for its terminator, which the zeroed record supplies.
_tagPackageEntry Entry(DWORD offset, DWORD size, const char* name) {
    _tagPackageEntry entry = {};
    entry.m_dwOffset = offset;
    entry.m_dwSize = size;
    std::strncpy(entry.m_szName, name, sizeof(entry.m_szName) - 1);
    return entry;
}

class PackageMemberTest : public testing::Test {
protected:
    // The names cover one case each: upper case, a stored slash, a duplicate and an empty member.
    // A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_package.AddMember("SKIN\\FONTTABLE.XML", "<fonts/>", 8));
        ASSERT_TRUE(m_package.AddMember("skin/slashed.xml", "slashed", 7));
        ASSERT_TRUE(m_package.AddMember("skin\\twice.xml", "first", 5));
        ASSERT_TRUE(m_package.AddMember("skin\\twice.xml", "second", 6));
        ASSERT_TRUE(m_package.AddMember("skin\\empty.png", nullptr, 0));
        m_package.Open();
    }

    Package m_package;
};

TEST_F(PackageMemberTest, QueryWithSlashesFindsAnyCaseOfTheBackslashedName) {
    Reader reader = Find(m_package, "skin/FontTable.xml");
    ASSERT_TRUE(reader);
    EXPECT_EQ(0u, reader->m_dwPosition);
    EXPECT_EQ(8u, reader->m_dwSize);
    EXPECT_EQ("<fonts/>", ReadAll(reader.get()));
}

TEST_F(PackageMemberTest, StoredSlashesAreNeverFound) {
    // Slashes in the query become backslashes but stored names stay as they are, so neither
    // spelling can match this one.
    EXPECT_FALSE(Find(m_package, "skin/slashed.xml"));
    EXPECT_FALSE(Find(m_package, "skin\\slashed.xml"));
}

TEST_F(PackageMemberTest, FirstOfTwoEqualNamesWins) {
    Reader reader = Find(m_package, "SKIN/TWICE.XML");
    ASSERT_TRUE(reader);
    EXPECT_EQ("first", ReadAll(reader.get()));
}

TEST_F(PackageMemberTest, ClosedPackageFindsNothing) {
    m_package.Close();
    EXPECT_FALSE(Find(m_package, "skin/FontTable.xml"));
}

TEST_F(PackageMemberTest, UnknownAndPartialNamesAreNotFound) {
    // The whole name has to match: a prefix, a longer name and an empty one all fail.
    EXPECT_FALSE(Find(m_package, "skin/FontTable"));
    EXPECT_FALSE(Find(m_package, "skin/FontTable.xml2"));
    EXPECT_FALSE(Find(m_package, ""));
}

TEST_F(PackageMemberTest, CaseIsFoldedForAsciiLetterBytesOnly) {
    const char gbkName[] = "skin\\\xC4\x41.png";  // trail byte is the code of 'A'
    // The package is already open here, and a member added now is still found.
    ASSERT_TRUE(m_package.AddMember(gbkName, "x", 1));
    EXPECT_TRUE(Find(m_package, gbkName));
    // The C run-time rule folds every ASCII letter byte, trail bytes included,
    EXPECT_TRUE(Find(m_package, "SKIN/\xC4\x61.PNG"));
    // and compares every other byte exactly.
    EXPECT_FALSE(Find(m_package, "skin/\xE4\x41.png"));
}

TEST_F(PackageMemberTest, ReadsStopAtTheMembersEnd) {
    std::vector<BYTE> data(100);
    // Each byte holds its own index, so the first and last bytes of a read show where it began and
    // ended.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
    Package package;
    package.Assign(data, {Entry(0, 100, "member")});
    package.Open();
    Reader reader = Find(package, "member");
    ASSERT_TRUE(reader);

    BYTE buffer[1000] = {};
    EXPECT_EQ(10u, ReadPackageMember(reader.get(), buffer, 10));
    EXPECT_EQ(9, buffer[9]);
    // After the first 10 bytes only 90 remain, so a request for 1000 is cut to 90.
    EXPECT_EQ(90u, ReadPackageMember(reader.get(), buffer, 1000));
    EXPECT_EQ(10, buffer[0]);
    EXPECT_EQ(99, buffer[89]);
    EXPECT_EQ(0u, ReadPackageMember(reader.get(), buffer, 1000));
    EXPECT_EQ(100u, reader->m_dwPosition);
    // A count that would wrap the position around is cut like any other.
    EXPECT_EQ(0u, ReadPackageMember(reader.get(), buffer, 0xFFFFFFFFu));
}

TEST_F(PackageMemberTest, EmptyMemberCopiesNothing) {
    Reader reader = Find(m_package, "skin/empty.png");
    ASSERT_TRUE(reader);
    EXPECT_EQ(0u, reader->m_dwSize);
    // The 7 must survive, since an empty member is found but has nothing to copy.
    BYTE byte = 7;
    EXPECT_EQ(0u, ReadPackageMember(reader.get(), &byte, 1));
    EXPECT_EQ(7, byte);
}

TEST(PackageBoundsTest, MembersOutsideTheDataAreNotFound) {
    Package package;
    package.Assign(std::vector<BYTE>(16), {Entry(8, 8, "fits"), Entry(8, 9, "past-end"),
                                           Entry(0xFFFFFFF0u, 0x20, "wraps-32-bits"),
                                           Entry(17, 0, "starts-past-end")});
    package.Open();
    // 8 + 8 is 16, exactly the data length, so the end may touch the limit.
    EXPECT_TRUE(Reader(FindPackageMember(&package, "fits")));
    EXPECT_FALSE(Reader(FindPackageMember(&package, "past-end")));
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, or 16, which would seem to fit if the sum were taken in 32
    // bits.
    EXPECT_FALSE(Reader(FindPackageMember(&package, "wraps-32-bits")));
    // Even an empty member must not start beyond the data.
    EXPECT_FALSE(Reader(FindPackageMember(&package, "starts-past-end")));
}

TEST(PackageBoundsTest, NameWithoutTerminatorIsSkipped) {
    _tagPackageEntry unterminated = Entry(0, 1, "");
    // Filling the whole array leaves no terminator, so an unbounded comparison would run past the
    // record.
    std::memset(unterminated.m_szName, 'a', sizeof(unterminated.m_szName));
    const std::string fullName(200, 'a');
    Package package;
    package.Assign(std::vector<BYTE>{'x', 'y'},
                   {unterminated, Entry(1, 1, std::string(199, 'a').c_str())});
    package.Open();
    EXPECT_FALSE(Reader(FindPackageMember(&package, fullName.c_str())));
    // The next record, whose name ends in time, is still found.
    Reader reader(FindPackageMember(&package, std::string(199, 'A').c_str()));
    ASSERT_TRUE(reader);
    // Offset 1 holds 'y', so this is the second record. The first would have given 'x'.
    EXPECT_EQ('y', reader->m_pData[0]);
}

TEST(PackageBuildTest, AddMemberRefusesNamesThatDoNotFitARecord) {
    Package package;
    EXPECT_FALSE(package.AddMember(std::string(200, 'n').c_str(), "x", 1));
    EXPECT_FALSE(package.AddMember(nullptr, "x", 1));
    EXPECT_TRUE(package.AddMember(std::string(199, 'n').c_str(), "x", 1));
    EXPECT_EQ(1u, package.GetDirectory().size());
    // The two refused calls must leave neither a record nor data behind.
    EXPECT_EQ(1u, package.GetDataLength());
}

}  // namespace
