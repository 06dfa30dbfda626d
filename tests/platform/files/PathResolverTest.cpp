/*
 * Checks how paths with backslashes, free case and GBK names turn into native UTF-8 paths, and how
 * ToSystemPath turns them back. The disk tests build a small tree in a TempDirectory, ask for it
 * in a different spelling and compare the result with the exact native name. They reach the same
 * resolution directly through ResolvePath and indirectly through PathFileExistsA, PathIsDirectoryA
 * and fopen_s.
 */
#include "platform/files/PathResolver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "platform/files/FileOperations.h"
#include "platform/files/FileStreams.h"
#include "tests/support/TempDirectory.h"

namespace {

// GBK and UTF-8 forms of the same names.
const char kDataGbk[] = "\xCA\xFD\xBE\xDD";                 // "data" in Chinese
const char kDataUtf8[] = "\xE6\x95\xB0\xE6\x8D\xAE";
const char kTrailBackslashGbk[] = "\x95\x5C";                // trail byte is '\'
const char kTrailBackslashUtf8[] = "\xE6\x98\x9E";
// Folding case byte by byte would turn C4 41 into C4 61, which is kTrailLowerAGbk, a different
// character.
const char kTrailUpperAGbk[] = "\xC4\x41";                   // trail byte is 'A'
const char kTrailUpperAUtf8[] = "\xE8\x85\x81";
const char kTrailLowerAGbk[] = "\xC4\x61";                   // another character

// Uses EXPECT because the ASSERT macros need a function that returns void; after a failure the
// path is still returned and compared.
std::string Resolved(const std::string& path) {
    NativePath native = ResolvePath(path.c_str());
    EXPECT_TRUE(native.IsValid()) << path;
    return native.path;
}

// A failed ASSERT leaves this helper but not the calling test. Mode "wb" replaces the content of
// an existing file.
void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* stream = nullptr;
    ASSERT_EQ(0, fopen_s(&stream, path.c_str(), "wb"));
    fwrite(bytes.data(), 1, bytes.size(), stream);
    fclose(stream);
}

class CurrentDirectory {
public:
    // With a null buffer getcwd allocates the string itself, so the destructor has to free it.
    explicit CurrentDirectory(const std::string& path) : m_saved(getcwd(nullptr, 0)) {
        EXPECT_EQ(0, chdir(path.c_str()));
    }
    ~CurrentDirectory() {
        EXPECT_EQ(0, chdir(m_saved));
        free(m_saved);
    }

private:
    char* m_saved;
};

TEST(PathResolverTest, ComponentsMatchWithoutCaseAcrossBothSeparators) {
    TempDirectory dir;
    dir.Write("Skin/Blue/ColorTable.xdat", "x");
    EXPECT_EQ(dir.File("Skin/Blue/ColorTable.xdat"), Resolved(dir.Path() + "\\skin\\BLUE/colortable.XDAT"));
    EXPECT_EQ(dir.File("Skin/Blue/ColorTable.xdat"), Resolved(dir.Path() + "//Skin\\\\Blue//ColorTable.xdat"));
    EXPECT_TRUE(PathFileExistsA((dir.Path() + "\\SKIN\\blue\\colortable.xdat").c_str()));
}

TEST(PathResolverTest, ExactEntryWinsOverOneThatDiffersInCase) {
    TempDirectory dir;
    // The two names differ only in case, so this test needs a file system that tells them apart.
    dir.Write("page.xdat", "lower");
    dir.Write("Page.xdat", "capital");
    // Both entries fit either request once case is ignored, so the exact spelling has to decide.
    // In byte order 'P' (0x50) comes before 'p' (0x70).
    EXPECT_EQ(dir.File("page.xdat"), Resolved(dir.Path() + "\\page.xdat"));
    EXPECT_EQ(dir.File("Page.xdat"), Resolved(dir.Path() + "\\Page.xdat"));
    // Neither matches exactly: the first in byte order is taken.
    EXPECT_EQ(dir.File("Page.xdat"), Resolved(dir.Path() + "\\PAGE.XDAT"));
}

TEST(PathResolverTest, MissingComponentsAreKeptAsWritten) {
    TempDirectory dir;
    dir.Write("Skin/a.txt", "x");
    // Skin exists and takes its case from the disk; from New onwards nothing exists, so the
    // request's own spelling stays.
    EXPECT_EQ(dir.File("Skin/New/File.TXT"), Resolved(dir.Path() + "\\skin\\New\\File.TXT"));
    EXPECT_EQ(dir.File("none/SKIN"), Resolved(dir.Path() + "\\none\\SKIN"));
}

TEST(PathResolverTest, GbkNamesAreUtf8OnDisk) {
    TempDirectory dir;
    dir.Write(std::string(kDataUtf8) + "/Table.xdat", "x");
    const std::string gbk = dir.Path() + "\\" + kDataGbk + "\\table.xdat";
    EXPECT_EQ(dir.File(std::string(kDataUtf8) + "/Table.xdat"), Resolved(gbk));
    EXPECT_TRUE(PathFileExistsA(gbk.c_str()));

    // A file made under a GBK name gets the UTF-8 name.
    WriteFile(dir.Path() + "\\" + kDataGbk + "\\" + kDataGbk + ".xml", "y");
    // Reading by the UTF-8 name shows that the existing directory was found and the new file name
    // was converted as well.
    EXPECT_EQ("y", dir.Read(std::string(kDataUtf8) + "/" + kDataUtf8 + ".xml"));
}

TEST(PathResolverTest, DoubleByteCharactersAreNeitherSplitNorFolded) {
    TempDirectory dir;
    dir.Write(std::string(kTrailBackslashUtf8) + "/a.txt", "x");
    dir.Write(std::string(kTrailUpperAUtf8) + ".txt", "y");

    // 0x5C as a trail byte belongs to its character.
    EXPECT_EQ(dir.File(std::string(kTrailBackslashUtf8) + "/a.txt"),
              Resolved(dir.Path() + "\\" + kTrailBackslashGbk + "\\A.TXT"));
    // A trail byte that is a letter's code is not a letter.
    EXPECT_TRUE(PathFileExistsA((dir.Path() + "\\" + kTrailUpperAGbk + ".TXT").c_str()));
    // The file on disk is C4 41, so C4 61 must miss it although the extension matches exactly.
    EXPECT_FALSE(PathFileExistsA((dir.Path() + "\\" + kTrailLowerAGbk + ".txt").c_str()));
}

TEST(PathResolverTest, NewFileKeepsTheCaseOfAnExistingEntry) {
    TempDirectory dir;
    dir.Write("Skin/ColorTable.xdat", "old");
    WriteFile(dir.Path() + "\\skin\\colortable.xdat", "new");
    WriteFile(dir.Path() + "\\SKIN\\Other.xdat", "other");
    EXPECT_EQ("new", dir.Read("Skin/ColorTable.xdat"));
    // The write went into the existing file instead of creating a second one beside it that
    // differs only in case.
    EXPECT_FALSE(dir.Exists("Skin/colortable.xdat"));
    EXPECT_EQ("other", dir.Read("Skin/Other.xdat"));
    EXPECT_FALSE(dir.Exists("SKIN"));
}

TEST(PathResolverTest, RelativePathsStartAtTheCurrentDirectory) {
    TempDirectory dir;
    dir.Write("Sub/file.txt", "x");
    // Declared after dir and so destroyed before it, which restores the old working directory
    // first.
    CurrentDirectory inside(dir.Path());
    EXPECT_EQ("Sub/file.txt", Resolved("sub\\FILE.txt"));
    // A leading dot is kept, and the line above shows that none is added.
    EXPECT_EQ("./Sub/file.txt", Resolved(".\\SUB\\file.txt"));
    EXPECT_TRUE(PathFileExistsA("SUB/File.TXT"));
    EXPECT_TRUE(PathIsDirectoryA("sub"));
}

TEST(PathResolverTest, RootAndTrailingSeparators) {
    TempDirectory dir;
    dir.Write("sub/file.txt", "x");
    EXPECT_EQ("/", Resolved("\\"));
    EXPECT_EQ("/", Resolved("\\\\/"));
    EXPECT_EQ(dir.File("sub/"), Resolved(dir.Path() + "\\SUB\\"));
    // The result is the attribute value itself, not 1, so it is compared with the constant.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, PathIsDirectoryA((dir.Path() + "\\sub\\").c_str()));
    // A trailing separator asks for a directory, so a regular file named this way does not count
    // as existing.
    EXPECT_FALSE(PathFileExistsA((dir.Path() + "\\sub\\file.txt\\").c_str()));
}

TEST(PathResolverTest, PathsThatNameNothing) {
    EXPECT_EQ(ENOENT, ResolvePath(nullptr).error);
    EXPECT_EQ(ENOENT, ResolvePath("").error);
    EXPECT_EQ(EINVAL, ResolvePath("dir\\\x81").error);  // a lead byte without its trail
    EXPECT_FALSE(PathFileExistsA(nullptr));
    EXPECT_FALSE(PathIsDirectoryA(""));
}

TEST(PathResolverTest, SystemFormOfNativePaths) {
    EXPECT_EQ(CString("\\opt\\app\\") + kDataGbk, ToSystemPath((std::string("/opt/app/") + kDataUtf8).c_str()));
    EXPECT_EQ(CString("rel\\x"), ToSystemPath("rel/x"));
}

TEST(PathResolverTest, LastSeparatorStepsOverTrailBytes) {
    EXPECT_EQ(3, FindLastPathSeparator("a\\b/c"));
    // The bytes are 'a', 0x5C, 0x95, 0x5C. The one at index 3 is a trail byte, so the last
    // separator is at index 1.
    EXPECT_EQ(1, FindLastPathSeparator((std::string("a\\") + kTrailBackslashGbk).c_str()));
    EXPECT_EQ(-1, FindLastPathSeparator(kTrailBackslashGbk));
    EXPECT_EQ(-1, FindLastPathSeparator(nullptr));
}

}  // namespace
