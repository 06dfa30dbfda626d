/*
 * Checks the Windows-style calls that test, copy, delete and move files, each by its result, by
 * errno on many of the failures, and by what is left in a temporary folder. Paths go in with
 * backslashes and often in another case than the stored name, while the checks through
 * TempDirectory use the exact stored spelling. That difference shows whether a call found the
 * existing entry or made a second one. Much of the rest concerns failure: a refused call must
 * leave the files as they were.
 */
#include "platform/files/FileOperations.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/CFile.h"
#include "tests/support/TempDirectory.h"

namespace {

class FileOperationsTest : public testing::Test {
protected:
    // Gives the path with a Windows separator for the calls under test; dir.File serves the
    // standard library calls.
    std::string Path(const std::string& relative) const { return dir.Path() + "\\" + relative; }

    TempDirectory dir;
};

TEST_F(FileOperationsTest, ExistenceAndFolders) {
    dir.Write("a.txt", "x");
    std::filesystem::create_directory(dir.File("Sub"));
    EXPECT_TRUE(PathFileExistsA(Path("A.TXT").c_str()));
    EXPECT_TRUE(PathFileExistsA(Path("sub").c_str()));
    EXPECT_FALSE(PathFileExistsA(Path("b.txt").c_str()));
    // The result for a folder is the attribute value itself, not TRUE, so callers should test it
    // for non-zero and not compare it with TRUE.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, PathIsDirectoryA(Path("SUB").c_str()));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, PathIsDirectoryA(Path("sub/").c_str()));
    EXPECT_FALSE(PathIsDirectoryA(Path("a.txt").c_str()));
    EXPECT_FALSE(PathIsDirectoryA(Path("none").c_str()));
}

TEST_F(FileOperationsTest, CopyOverwritesUnlessAskedNotTo) {
    dir.Write("page.xdat", "new");
    dir.Write("Page.bak", "old");
    // The last argument asks the copy to fail if the target exists; FALSE lets it overwrite.
    EXPECT_TRUE(CopyFileA(Path("page.xdat").c_str(), Path("page.bak").c_str(), FALSE));
    EXPECT_EQ("new", dir.Read("Page.bak"));  // the existing entry keeps its case
    // A case-sensitive lookup: had the copy used the caller's spelling, a second file would stand
    // beside Page.bak.
    EXPECT_FALSE(dir.Exists("page.bak"));

    dir.Write("Page.bak", "old");
    // The target counts as existing although its case differs from the stored name.
    EXPECT_FALSE(CopyFileA(Path("page.xdat").c_str(), Path("PAGE.BAK").c_str(), TRUE));
    EXPECT_EQ(EEXIST, errno);
    EXPECT_EQ("old", dir.Read("Page.bak"));

    // With no such target, the same argument does not stand in the way.
    EXPECT_TRUE(CopyFileA(Path("page.xdat").c_str(), Path("fresh.bak").c_str(), TRUE));
    EXPECT_EQ("new", dir.Read("fresh.bak"));
}

TEST_F(FileOperationsTest, CopyFailuresLeaveFilesIntact) {
    dir.Write("a.txt", "bytes");
    std::filesystem::create_directory(dir.File("folder"));
    // Both spellings lead to a.txt. Opening the target for writing would empty the source before
    // it was read, so the copy has to notice that they are one file.
    EXPECT_FALSE(CopyFileA(Path("A.txt").c_str(), Path("a.TXT").c_str(), FALSE));  // onto itself
    EXPECT_EQ("bytes", dir.Read("a.txt"));
    EXPECT_FALSE(CopyFileA(Path("missing").c_str(), Path("b.txt").c_str(), FALSE));
    EXPECT_EQ(ENOENT, errno);
    // A missing source must be found out before the target is made, or an empty file would be left
    // behind.
    EXPECT_FALSE(dir.Exists("b.txt"));
    EXPECT_FALSE(CopyFileA(Path("folder").c_str(), Path("b.txt").c_str(), FALSE));
    EXPECT_EQ(EACCES, errno);
    EXPECT_FALSE(CopyFileA(Path("a.txt").c_str(), Path("folder").c_str(), FALSE));
    EXPECT_EQ(EACCES, errno);

    // A target that another open reads with writers denied is not touched.
    dir.Write("held.txt", "held");
    CFile reader(dir.File("held.txt").c_str(), CFile::modeRead | CFile::shareDenyWrite);
    // The copy is bound by the sharing rules of other opens and is refused before the target is
    // emptied.
    EXPECT_FALSE(CopyFileA(Path("a.txt").c_str(), Path("held.txt").c_str(), FALSE));
    EXPECT_EQ("held", dir.Read("held.txt"));
}

// Cleaning up depends on who made the target: a file created by the failed copy is removed, one
// that was there before stays.
TEST_F(FileOperationsTest, CopyFailingPartWayLeavesNoFileItMade) {
    // Reading this process's memory file at offset 0 fails once the copy has
    // opened both files and made the target.
    EXPECT_FALSE(CopyFileA("/proc/self/mem", Path("partial.bak").c_str(), TRUE));
    EXPECT_EQ(EIO, errno);
    EXPECT_FALSE(dir.Exists("partial.bak"));

    dir.Write("kept.bak", "old");
    EXPECT_FALSE(CopyFileA("/proc/self/mem", Path("kept.bak").c_str(), FALSE));
    // Only the presence of the older file is checked. Its contents are not promised, since the
    // copy had already begun.
    EXPECT_TRUE(dir.Exists("kept.bak"));
}

TEST_F(FileOperationsTest, DeleteRemovesFilesOnly) {
    dir.Write("a.txt", "x");
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_TRUE(DeleteFileA(Path("A.TXT").c_str()));
    EXPECT_FALSE(dir.Exists("a.txt"));
    EXPECT_FALSE(DeleteFileA(Path("a.txt").c_str()));
    EXPECT_EQ(ENOENT, errno);
    // A folder is refused with EACCES and stays, even though it is empty.
    EXPECT_FALSE(DeleteFileA(Path("folder").c_str()));
    EXPECT_EQ(EACCES, errno);
    EXPECT_TRUE(dir.Exists("folder"));
}

// The new contents take over the stored name Main.xdat, whatever case the caller used. On a
// case-sensitive disk a plain rename to the given spelling would leave both the old and the new
// file.
TEST_F(FileOperationsTest, MoveReplacesTheExistingFileUnderItsOwnName) {
    dir.Write("Main.xdat", "stored");
    dir.Write("main.xdat.temp", "written");
    EXPECT_TRUE(MoveFileExA(Path("main.xdat.temp").c_str(), Path("MAIN.xdat").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("written", dir.Read("Main.xdat"));
    EXPECT_FALSE(dir.Exists("main.xdat.temp"));
    EXPECT_FALSE(dir.Exists("MAIN.xdat"));
}

TEST_F(FileOperationsTest, MoveWithoutReplaceRefusesAnExistingTarget) {
    dir.Write("a.txt", "a");
    dir.Write("b.txt", "b");
    // The flags are 0, so an existing target stops the move. A POSIX rename would silently replace
    // b.txt, so the refusal has to come from a check of its own.
    EXPECT_FALSE(MoveFileExA(Path("a.txt").c_str(), Path("B.TXT").c_str(), 0));
    EXPECT_EQ(EEXIST, errno);
    EXPECT_EQ("b", dir.Read("b.txt"));
    // MoveFileA takes no flags. That a.txt can still be moved also shows that the refused move
    // left the source in place.
    EXPECT_TRUE(MoveFileA(Path("a.txt").c_str(), Path("c.txt").c_str()));
    EXPECT_EQ("a", dir.Read("c.txt"));
}

TEST_F(FileOperationsTest, MoveNeverReplacesAFolder) {
    dir.Write("a.txt", "a");
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_directory(dir.File("empty"));
    EXPECT_FALSE(MoveFileExA(Path("a.txt").c_str(), Path("folder").c_str(), MOVEFILE_REPLACE_EXISTING));
    // Both folders are empty, a case in which a POSIX rename would replace the target, so the
    // replace flag must be kept from reaching folders.
    EXPECT_FALSE(MoveFileExA(Path("empty").c_str(), Path("folder").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(dir.Exists("empty"));
    // The flag does no harm when the target name is free, and folders can be moved as well as
    // files.
    EXPECT_TRUE(MoveFileExA(Path("empty").c_str(), Path("moved").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(dir.Exists("moved"));
    EXPECT_FALSE(MoveFileExA(Path("none").c_str(), Path("x").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ENOENT, errno);
}

}  // namespace
