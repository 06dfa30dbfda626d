/*
 * Checks wildcard searches through CFileFind against a temporary folder of files and subfolders.
 * FindAll drives a search from FindFile to Close and turns its entries into Found records, and
 * Names keeps just the names from them. The tests compare those lists for order, case, folders and
 * joined paths. Two tests drive the finder by hand instead, because they look at its state before,
 * between and after the calls that the loop hides.
 */
#include "platform/files/CFileFind.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// One name in two encodings: the UTF-8 bytes name the file on disk, and the GBK bytes are what a
// search takes and gives back. The pair must stay in step, or the listing tests look for a name
// that SetUp never made.
const char kDataGbk[] = "\xCA\xFD\xBE\xDD";
const char kDataUtf8[] = "\xE6\x95\xB0\xE6\x8D\xAE";

// Copies of one entry's answers, taken while it is current, since the finder moves on and is
// closed before the tests look.
struct Found {
    std::string name;
    std::string path;
    bool directory;
    bool dots;
};

// Runs the class library's loop over a search.
std::vector<Found> FindAll(const std::string& pattern) {
    std::vector<Found> found;
    CFileFind finder;
    BOOL more = finder.FindFile(pattern.c_str());
    while (more) {
        // The step comes before the reading because FindFile makes no entry current. FALSE here
        // means that the entry just reached is the last one, so it is still recorded: for "?.x"
        // the body runs once, gets FALSE and adds "d.x".
        more = finder.FindNextFile();
        found.push_back({finder.GetFileName().str(), finder.GetFilePath().str(),
                         finder.IsDirectory() != FALSE, finder.IsDots() != FALSE});
    }
    finder.Close();
    return found;
}

std::vector<std::string> Names(const std::string& pattern) {
    std::vector<std::string> names;
    for (const Found& f : FindAll(pattern)) names.push_back(f.name);
    return names;
}

class CFileFindTest : public testing::Test {
protected:
    void SetUp() override {
        // The mix of upper and lower case, extension lengths and a name without a dot gives each
        // wildcard something to take and something to leave out.
        for (const char* name : {"B.xdat", "a.XDAT", "c.xml", "d.x", "noext"}) dir.Write(name, "x");
        dir.Write(std::string(kDataUtf8) + ".xdat", "x");
        // A folder with a file-like extension shows that a pattern matches folders too.
        std::filesystem::create_directory(dir.File("sub.xdat"));
        dir.Write("Folder/inner.xdat", "x");
    }

    // The backslash puts a Windows separator in front of the pattern, as the code under test must
    // accept.
    std::string InFolder(const std::string& pattern) const { return dir.Path() + "\\" + pattern; }

    TempDirectory dir;
};

TEST_F(CFileFindTest, StarDotStarListsEverythingDotsFirstThenByteOrder) {
    const std::string gbkName = std::string(kDataGbk) + ".xdat";
    // Upper case sorts before lower case by byte value: "B" is 0x42, "F" is 0x46 and "a" is 0x61.
    // The double-byte name starts above the ASCII range and so comes last. The file inside Folder
    // is absent, as a search does not descend.
    EXPECT_THAT(Names(InFolder("*.*")), ElementsAre(".", "..", "B.xdat", "Folder", "a.XDAT", "c.xml", "d.x",
                                                "noext", "sub.xdat", gbkName));
    // "*.*" also takes names without a dot, such as "noext" and "Folder".
    EXPECT_EQ(Names(InFolder("*.*")), Names(InFolder("*")));
}

TEST_F(CFileFindTest, WildcardsMatchWithoutCase) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const std::string gbkName = std::string(kDataGbk) + ".xdat";
    // In "?.x*" the star may stand for nothing, so "d.x" matches, while the double-byte name has
    // two characters before its dot and does not. The pattern with '?' after a lone lead byte
    // finds nothing, since '?' may not stand for half a character.
    const Case cases[] = {
        {"*.xdat", {"B.xdat", "a.XDAT", "sub.xdat", gbkName}},
        {"*.XDAT", {"B.xdat", "a.XDAT", "sub.xdat", gbkName}},
        {"?.x*", {"B.xdat", "a.XDAT", "c.xml", "d.x"}},
        {"?.x", {"d.x"}},
        {"*o*", {"Folder", "noext"}},
        {"b.xdat", {"B.xdat"}},
        {".*", {".", ".."}},
        // '?' takes a double-byte character whole.
        {"\xCA\xFD?.xdat", {gbkName}},
        {"\xCA?\xBE\xDD.xdat", {}},
        {"*.none", {}},
    };
    for (const Case& c : cases) EXPECT_THAT(Names(InFolder(c.pattern)), ElementsAreArray(c.names)) << c.pattern;
}

TEST_F(CFileFindTest, ReportsFoldersAndDots) {
    std::vector<Found> found = FindAll(InFolder("*"));
    // Stops the test here if the list is too short for the two indexed reads below.
    ASSERT_GE(found.size(), 2u);
    EXPECT_TRUE(found[0].dots && found[0].directory);
    EXPECT_TRUE(found[1].dots && found[1].directory);
    for (const Found& f : found) {
        // The flag must be set for exactly these names and clear for the others, so a plain file
        // reported as a folder fails as well.
        EXPECT_EQ(f.name == "sub.xdat" || f.name == "Folder" || f.dots, f.directory) << f.name;
        EXPECT_EQ(f.name == "." || f.name == "..", f.dots) << f.name;
    }
}

TEST_F(CFileFindTest, FilePathJoinsTheFolderAsGiven) {
    // The separator before the pattern may be a backslash, a slash or doubled; the result has a
    // single backslash each time. at(0) throws on an empty list, so a search that finds nothing
    // fails the test too.
    EXPECT_EQ(dir.Path() + "\\c.xml", FindAll(dir.Path() + "\\*.xml").at(0).path);
    EXPECT_EQ(dir.Path() + "\\c.xml", FindAll(dir.Path() + "/*.xml").at(0).path);
    EXPECT_EQ(dir.Path() + "\\c.xml", FindAll(dir.Path() + "\\\\*.xml").at(0).path);
    // The folder keeps the caller's spelling, FOLDER, although it is stored as Folder; the file
    // name comes from the disk.
    EXPECT_EQ(dir.Path() + "\\FOLDER\\inner.xdat", FindAll(dir.Path() + "\\FOLDER\\*.xdat").at(0).path);
    // The name alone when the search names no folder; the root for "\".
    std::filesystem::path saved = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the next search.
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ("c.xml", FindAll("*.xml").at(0).path);
    std::filesystem::current_path(saved);
    std::vector<Found> root = FindAll("\\*");
    ASSERT_FALSE(root.empty());
    EXPECT_EQ("\\.", root[0].path);
}

TEST_F(CFileFindTest, NextReturnsFalseOnTheLastEntryWhichStaysCurrent) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(InFolder("?.x").c_str()));
    // A successful FindFile alone gives no name; the first FindNextFile makes the first match
    // current.
    EXPECT_EQ(CString(), finder.GetFileName());
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(CString("d.x"), finder.GetFileName());
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(CString("d.x"), finder.GetFileName());

    ASSERT_TRUE(finder.FindFile(InFolder("*.xml").c_str()));  // a new search starts over
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(CString("c.xml"), finder.GetFileName());
}

TEST_F(CFileFindTest, NothingToFind) {
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(InFolder("*.none").c_str()));
    EXPECT_FALSE(finder.FindFile((dir.Path() + "\\missing\\*.*").c_str()));
    EXPECT_FALSE(finder.FindFile((dir.Path() + "\\c.xml\\*.*").c_str()));
    EXPECT_FALSE(finder.FindFile(InFolder("").c_str()));
    // After a failed search the finder has no entry, so stepping on returns FALSE and the path
    // stays empty.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(CString(), finder.GetFilePath());
}

}  // namespace
