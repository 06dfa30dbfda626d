#include "platform/files/FileFaults.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files/CFile.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileStreams.h"
#include "tests/support/TempDirectory.h"

namespace {

// The error that fopen_s gives for path in mode, closing any stream.
int OpenError(const std::string& path, const char* mode = "rb") {
    // fopen_s returns its error number directly. An opened stream is closed at once, so that it
    // cannot deny a later open of the same path.
    FILE* stream = nullptr;
    int error = fopen_s(&stream, path.c_str(), mode);
    if (stream) fclose(stream);
    return error;
}

// Returns the exception by value, since the thrown object must be freed by the catcher. If nothing
// is thrown, the test is marked as failed and goes on with a default exception.
template <typename Call>
CFileException Thrown(Call call) {
    try {
        call();
    } catch (CFileException* e) {
        CFileException copy(e->m_cause, e->m_lOsError, e->m_strFileName);
        e->Delete();
        return copy;
    }
    ADD_FAILURE() << "nothing thrown";
    return CFileException();
}

class FileFaultsTest : public testing::Test {
protected:
    void SetUp() override { dir.Write("Data/Page.xdat", "0123456789"); }
    // Faults outlive the code that adds them by id. Clearing them here keeps one test's faults
    // from reaching the next, even when a test ends early.
    void TearDown() override { RemoveAllFileFaults(); }

    // Spelled in lower case with backslashes, while the file is stored as Data/Page.xdat, so the
    // tests also go through path lookup.
    std::string Page() const { return dir.Path() + "\\data\\page.xdat"; }

    TempDirectory dir;
};

TEST_F(FileFaultsTest, FailsTheNextOpensOfMatchingPaths) {
    // The text matches any part of a path, without regard to case. No call succeeds first and two
    // fail: the first is spent by a stream and the second by a CFile, from one shared count.
    ScopedFileFault fault({FileOperation::Open, "PAGE.XDAT", EACCES, 0, 2});
    EXPECT_EQ(EACCES, OpenError(Page()));
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Page().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::accessDenied, error.m_cause);
    EXPECT_EQ(2, fault.Hits());
    EXPECT_EQ(0, OpenError(Page()));  // done failing
    EXPECT_EQ(0, OpenError(dir.File("Data/Page.xdat")));
    EXPECT_EQ(2, fault.Hits());
}

TEST_F(FileFaultsTest, SucceedsFirstThenFailsForEver) {
    // An empty path matches them all. Of the seven opens below, two pass and five fail, and Hits
    // counts the failures only.
    ScopedFileFault fault({.operation = FileOperation::Open, .path = "", .error = ENOSPC,
                           .succeedFirst = 2, .failCount = FileFault::kFailForever});
    EXPECT_EQ(0, OpenError(Page()));
    EXPECT_EQ(0, OpenError(Page()));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ENOSPC, OpenError(Page()));
    EXPECT_EQ(5, fault.Hits());
}

TEST_F(FileFaultsTest, FailedOpenCreatesAndTruncatesNothing) {
    ScopedFileFault fault({FileOperation::Open, "", EACCES, 0, FileFault::kFailForever});
    // Mode "w" would empty the page or create the new file, so the unchanged folder shows that the
    // fault strikes before the disk is touched.
    EXPECT_EQ(EACCES, OpenError(Page(), "w"));
    EXPECT_EQ(EACCES, OpenError(dir.Path() + "\\new.xdat", "w"));
    EXPECT_EQ(nullptr, PlatformFopen(Page().c_str(), "w"));
    EXPECT_EQ(EACCES, errno);
    EXPECT_EQ("0123456789", dir.Read("Data/Page.xdat"));
    EXPECT_FALSE(dir.Exists("new.xdat"));
}

TEST_F(FileFaultsTest, ExactPathMatchesOnlyThatFileInAnySpelling) {
    dir.Write("Data/Page.xdat.temp", "x");
    // Without kExactPath the ".temp" file would be hit too, as its path contains the page's path.
    // The slashes and the case differ from both spellings used below, yet both of those name the
    // same file.
    ScopedFileFault fault({.operation = FileOperation::Open, .path = dir.Path() + "/DATA/PAGE.XDAT",
                           .error = EACCES, .failCount = FileFault::kFailForever,
                           .match = FileFault::kExactPath});
    EXPECT_EQ(0, OpenError(Page() + ".temp"));
    EXPECT_EQ(EACCES, OpenError(Page()));
    EXPECT_EQ(EACCES, OpenError(dir.File("Data/Page.xdat")));
}

TEST_F(FileFaultsTest, PatternMatchesTheWholePathWithWildcards) {
    dir.Write("Data/Page.xdat.writing-Ab3dE9", "x");
    dir.Write("Data/Page.xdat.writing-Ab3dE9.writing-Zz0yY1", "x");
    ScopedFileFault fault({.operation = FileOperation::Open, .path = "*/data/page.xdat.writing-??????",
                           .error = EACCES, .failCount = FileFault::kFailForever,
                           .match = FileFault::kPathPattern});
    EXPECT_EQ(0, OpenError(Page()));
    EXPECT_EQ(EACCES, OpenError(dir.File("Data/Page.xdat.writing-Ab3dE9")));
    EXPECT_EQ(0, OpenError(dir.File("Data/Page.xdat.writing-Ab3dE9.writing-Zz0yY1")));
    EXPECT_EQ(1, fault.Hits());
}

TEST_F(FileFaultsTest, OnlyTheNamedOperationFails) {
    ScopedFileFault fault({FileOperation::Delete, "page", EBUSY});
    EXPECT_EQ(0, OpenError(Page()));
    // Opening and copying the matching file neither fail nor use up the fault, which waits for a
    // deletion.
    EXPECT_TRUE(CopyFileA(Page().c_str(), (Page() + ".bak").c_str(), FALSE));
    EXPECT_EQ(0, fault.Hits());
    EXPECT_FALSE(DeleteFileA(Page().c_str()));
    EXPECT_EQ(EBUSY, errno);
    EXPECT_TRUE(dir.Exists("Data/Page.xdat"));
    EXPECT_EQ(1, fault.Hits());
}

TEST_F(FileFaultsTest, ReadFaultsOnFilesAndStreams) {
    // Two failures: one for the CFile and one for the stream opened beside it.
    ScopedFileFault fault({FileOperation::Read, "page.xdat", EIO, 0, 2});
    CFile file(Page().c_str(), CFile::modeRead | CFile::shareDenyWrite);
    char bytes[16];
    CFileException error = Thrown([&] { file.Read(bytes, 10); });
    EXPECT_EQ(CFileException::hardIO, error.m_cause);
    EXPECT_EQ(EIO, error.m_lOsError);

    FILE* stream = PlatformFopen(Page().c_str(), "rb");
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(0u, fread(bytes, 1, 10, stream));
    EXPECT_TRUE(ferror(stream));
    fclose(stream);

    // The failed read did not move the position, so all 10 bytes are still there to read.
    EXPECT_EQ(10u, file.Read(bytes, 10));  // the fault is used up
}

TEST_F(FileFaultsTest, ShortReadEndsTheFileEarlyUntilASeek) {
    ScopedFileFault fault({FileOperation::ShortRead, "page.xdat"});
    CFile file(Page().c_str(), CFile::modeRead | CFile::shareDenyWrite);
    char bytes[16] = {};
    // The read gets 5 of the 10 bytes asked for, and the next gets 0 instead of the remaining 5,
    // as if the file ended there. Seeking lifts that end; the single failure is used up, so the
    // whole file can then be read.
    EXPECT_EQ(5u, file.Read(bytes, 10));
    EXPECT_EQ(5u, file.GetPosition());
    EXPECT_EQ(0u, file.Read(bytes, 10));
    file.SeekToBegin();
    EXPECT_EQ(10u, file.Read(bytes, 10));
    EXPECT_EQ(1, fault.Hits());

    // The first fault is spent, so the stream needs one of its own.
    ScopedFileFault streamFault({FileOperation::ShortRead, "page.xdat"});
    FILE* stream = PlatformFopen(Page().c_str(), "rb");
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(5u, fread(bytes, 1, 10, stream));
    // A short read looks like a file that has been cut off, not like an error: the end mark is set
    // and the error mark is not.
    EXPECT_TRUE(feof(stream));
    EXPECT_FALSE(ferror(stream));
    fclose(stream);
}

TEST_F(FileFaultsTest, WriteFaultsOnFilesAndStreams) {
    ScopedFileFault fault({FileOperation::Write, "out.xdat", ENOSPC, 1, 1});
    CFile file((dir.Path() + "\\out.xdat").c_str(), CFile::modeCreate | CFile::modeWrite);
    // One write succeeds first, so "ok" reaches the file, and the failing one adds none of its
    // bytes.
    file.Write("ok", 2);
    EXPECT_EQ(CFileException::diskFull, Thrown([&] { file.Write("lost", 4); }).m_cause);
    file.Close();
    EXPECT_EQ("ok", dir.Read("out.xdat"));

    // A stream hands its buffer to the file when it is flushed.
    ScopedFileFault streamFault({FileOperation::Write, "stream.xml", ENOSPC});
    FILE* stream = nullptr;
    ASSERT_EQ(0, fopen_s(&stream, (dir.Path() + "\\stream.xml").c_str(), "w"));
    fputs("<a/>", stream);
    // The text still sits in the stream's buffer, so fputs sees no error; the fault is met when
    // fflush passes it on.
    EXPECT_FALSE(ferror(stream));
    EXPECT_EQ(EOF, fflush(stream));
    EXPECT_TRUE(ferror(stream));
    fclose(stream);
    // The fault fails one write only, yet closing the stream does not bring the lost text back.
    EXPECT_EQ("", dir.Read("stream.xml"));
}

TEST_F(FileFaultsTest, FlushAndCloseFaults) {
    ScopedFileFault flush({FileOperation::Flush, "page", EIO});
    // Two failures, one for the CFile and one for the stream below.
    ScopedFileFault close({FileOperation::Close, "page", EIO, 0, 2});
    CFile file(Page().c_str(), CFile::modeReadWrite);
    EXPECT_EQ(CFileException::hardIO, Thrown([&] { file.Flush(); }).m_cause);
    EXPECT_EQ(CFileException::hardIO, Thrown([&] { file.Close(); }).m_cause);
    // Close reports the error but has still let go of the file.
    EXPECT_FALSE(file.IsOpen());

    FILE* stream = PlatformFopen(Page().c_str(), "rb");
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(EOF, fclose(stream));
    EXPECT_EQ(0, OpenError(Page(), "w"));  // both were closed: nothing holds the file
}

TEST_F(FileFaultsTest, CopyAndRenameMatchEitherPath) {
    // Only the target contains ".bak", so this shows a match on the second path.
    ScopedFileFault copy({FileOperation::Copy, ".bak", EACCES});
    EXPECT_FALSE(CopyFileA(Page().c_str(), (dir.Path() + "\\page.bak").c_str(), FALSE));
    EXPECT_EQ(EACCES, errno);
    EXPECT_FALSE(dir.Exists("page.bak"));

    // In the first move both paths contain "page.xdat", which counts as one failure, not two. The
    // second move matches by its source alone and uses up the fault, so the third goes through.
    ScopedFileFault rename({FileOperation::Rename, "page.xdat", EXDEV, 0, 2});
    dir.Write("Data/Page.xdat.temp", "new");
    EXPECT_FALSE(MoveFileExA((Page() + ".temp").c_str(), Page().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(EXDEV, errno);
    EXPECT_FALSE(MoveFileExA(Page().c_str(), (dir.Path() + "\\other").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("0123456789", dir.Read("Data/Page.xdat"));
    EXPECT_TRUE(MoveFileExA((Page() + ".temp").c_str(), Page().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("new", dir.Read("Data/Page.xdat"));
}

TEST_F(FileFaultsTest, RemovedFaultsFailNothing) {
    int id = AddFileFault({FileOperation::Open, "", EACCES, 0, FileFault::kFailForever});
    EXPECT_EQ(EACCES, OpenError(Page()));
    EXPECT_EQ(1, GetFileFaultHits(id));
    RemoveFileFault(id);
    EXPECT_EQ(0, OpenError(Page()));
    // Removing a fault drops its count too: an id that is no longer known gives 0, not the 1 seen
    // before.
    EXPECT_EQ(0, GetFileFaultHits(id));
    {
        ScopedFileFault scoped({FileOperation::Open, "", EACCES, 0, FileFault::kFailForever});
    }
    EXPECT_EQ(0, OpenError(Page()));
}

}  // namespace
