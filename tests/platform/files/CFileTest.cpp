/*
 * Checks opening, reading, writing, seeking, error reports and sharing rules of CFile on real
 * files in temporary folders. Open reports failure by its result and an optional record, while the
 * constructor and the other operations throw CFileException pointers, which ThrownCause turns into
 * plain numbers. The sharing tests first set several opens against each other in one process, then
 * against a forked HolderProcess. That child keeps its file open until it is released, so the
 * parent knows at each step whether the file is held.
 */
#include "platform/files/CFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/FileStreams.h"
#include "tests/support/TempDirectory.h"

namespace {

// The two flag sets used by the sharing tests: readers that admit other readers but no writer, and
// a creating writer that admits nobody.
const UINT kReadDenyWrite = CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary;
const UINT kWriteExclusive = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive;

// Sizes the buffer by the whole length and then cuts it to what Read returned. Reading starts at
// the current position, so a file that is not at its start gives fewer bytes than its length.
std::string ReadAll(CFile& file) {
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return bytes;
}

// The cause of the exception that call throws; -1 when it throws none.
template <typename Call>
int ThrownCause(Call call) {
    // The exception arrives as a pointer that the catcher must free with Delete, so the cause is
    // copied out first.
    try {
        call();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST(CFileTest, WritesAndReadsBinaryBytes) {
    TempDirectory dir;
    const std::string path = dir.Path() + "\\a.xdat";
    // The explicit length keeps the bytes after the embedded null: 5 for "one" and its line end, 4
    // for "two" and its newline, 1 for the null and 5 for "three" make 15. Without it the string
    // would end after 9.
    const std::string bytes("one\r\ntwo\n\0three", 15);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kWriteExclusive));
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(bytes, dir.Read("a.xdat"));

    CFile file(path.c_str(), kReadDenyWrite);
    EXPECT_EQ(15u, file.GetLength());
    EXPECT_EQ(bytes, ReadAll(file));
    char more[4];
    // At the end of the file Read returns 0 and does not throw.
    EXPECT_EQ(0u, file.Read(more, 4));
    // Three bytes back from the end of 15 is position 12. The next read asks for 4 bytes, gets the
    // 3 that remain, and leaves the last byte of the buffer unset, hence the explicit length in
    // the comparison.
    EXPECT_EQ(12u, file.Seek(-3, CFile::end));
    EXPECT_EQ(3u, file.Read(more, 4));
    EXPECT_EQ(std::string("ree"), std::string(more, 3));
    EXPECT_EQ(CString("a.xdat"), file.GetFileName());
    EXPECT_EQ(CString(path.c_str()), file.GetFilePath());
}

TEST(CFileTest, CreateTruncatesUnlessNoTruncate) {
    TempDirectory dir;
    dir.Write("a.txt", "0123456789");
    const std::string path = dir.File("a.txt");
    {
        // With modeNoTruncate an existing file keeps its bytes. Writing 2 bytes at position 2
        // replaces "23" alone and leaves the position at 4. The block closes the file before its
        // contents are checked.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        file.Seek(2, CFile::begin);
        file.Write("ab", 2);
        EXPECT_EQ(4u, file.GetPosition());
    }
    EXPECT_EQ("01ab456789", dir.Read("a.txt"));
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, file.GetLength());
    }
    EXPECT_EQ("", dir.Read("a.txt"));
}

TEST(CFileTest, OpenFailuresFillTheExceptionRecord) {
    TempDirectory dir;
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        LONG osError;
    };
    // A missing folder on the way gives the same cause as a missing file. Opening a folder counts
    // as denied access while the system's own number, EISDIR, is kept beside it; that holds for
    // another case and a trailing separator too.
    const Case cases[] = {
        {dir.Path() + "\\missing.xdat", kReadDenyWrite, CFileException::fileNotFound, ENOENT},
        {dir.Path() + "\\missing\\a.xdat", kWriteExclusive, CFileException::fileNotFound, ENOENT},
        {dir.Path() + "\\folder", kReadDenyWrite, CFileException::accessDenied, EISDIR},
        {dir.Path() + "\\FOLDER\\", kWriteExclusive, CFileException::accessDenied, EISDIR},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(c.cause, error.m_cause) << c.path;
        EXPECT_EQ(c.osError, error.m_lOsError) << c.path;
        // The record carries the path as the caller spelled it, not a translated form.
        EXPECT_EQ(CString(c.path.c_str()), error.m_strFileName);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags));  // without a record
    }
    // A constructor has no result to return, so the failure that Open reports as FALSE is thrown
    // here.
    EXPECT_EQ(CFileException::fileNotFound,
              ThrownCause([&] { CFile file((dir.Path() + "\\missing").c_str(), CFile::modeRead); }));
}

TEST(CFileTest, MisuseThrowsFileExceptions) {
    TempDirectory dir;
    dir.Write("a.txt", "abc");
    CFile file(dir.File("a.txt").c_str(), CFile::modeRead);
    // The file is open, so writing against its mode is a matter of access; once closed, the same
    // kind of call is refused as an invalid file.
    EXPECT_EQ(CFileException::accessDenied, ThrownCause([&] { file.Write("x", 1); }));
    file.Close();
    char byte;
    EXPECT_EQ(CFileException::invalidFile, ThrownCause([&] { file.Read(&byte, 1); }));
    EXPECT_EQ(-1, ThrownCause([&] { file.Close(); }));  // closing twice does nothing
    // The exception is caught as the base class and deleted there.
    try {
        file.GetLength();
        ADD_FAILURE();
    } catch (CException* e) {
        e->Delete();
    }
}

TEST(CFileTest, SharingModesWithinOneProcess) {
    TempDirectory dir;
    dir.Write("a.xdat", "kept");
    const std::string path = dir.File("a.xdat");
    {
        CFile reader(path.c_str(), kReadDenyWrite);
        CFile secondReader;
        // Two readers that both deny writing can coexist, because neither of them writes.
        EXPECT_TRUE(secondReader.Open(path.c_str(), kReadDenyWrite));
        CFile plainReader;
        EXPECT_TRUE(plainReader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));

        CFileException error;
        CFile writer;
        EXPECT_FALSE(writer.Open(path.c_str(), kWriteExclusive, &error));
        EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
        // The writer itself denies nothing, yet is refused: what the readers already deny counts
        // as well as what the newcomer asks for.
        EXPECT_FALSE(writer.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone));
        FILE* stream = nullptr;
        // C streams obey the same sharing rules as CFile, so neither kind of open can slip past
        // the other.
        EXPECT_EQ(EACCES, fopen_s(&stream, path.c_str(), "w"));
        EXPECT_EQ(nullptr, stream);
    }
    EXPECT_EQ("kept", dir.Read("a.xdat"));  // refused creates truncated nothing

    // The readers above went out of scope with their block, which is what lets an exclusive open
    // succeed here.
    CFile writer(path.c_str(), kWriteExclusive);
    CFile reader;
    EXPECT_FALSE(reader.Open(path.c_str(), kReadDenyWrite));
    // Asking for no denial does not help a reader against an exclusive writer.
    EXPECT_FALSE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(nullptr, PlatformFopen(path.c_str(), "rb"));
    EXPECT_EQ(EACCES, errno);
    writer.Close();
    EXPECT_TRUE(reader.Open(path.c_str(), kReadDenyWrite));
}

TEST(CFileTest, DestructorReleasesTheFile) {
    TempDirectory dir;
    const std::string path = dir.File("a.xdat");
    { CFile writer(path.c_str(), kWriteExclusive); }
    // The earlier writer was never closed by hand. Had its destructor kept the hold, this second
    // exclusive open would fail.
    CFile again;
    EXPECT_TRUE(again.Open(path.c_str(), kWriteExclusive));
}

// A child process that opens a file, tells the parent, and keeps it open
// until the parent lets it go.
class HolderProcess {
public:
    // Two pipes keep the processes in step. The child sends one byte, 'y' or 'n', after trying to
    // open the file, and the constructor waits for it, so the file is already held or refused when
    // the constructor returns. No sleeping or polling is needed.
    HolderProcess(const std::string& path, UINT flags) {
        int ready[2];
        int release[2];
        EXPECT_EQ(0, pipe(ready));
        EXPECT_EQ(0, pipe(release));
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            // The child must drop its copy of the write end. Otherwise the pipe would stay open in
            // the child itself and its read below would never see the parent close it.
            close(release[1]);
            CFile file;
            char opened = file.Open(path.c_str(), flags) ? 'y' : 'n';
            ssize_t ignored = write(ready[1], &opened, 1);
            char byte;
            // Nothing is ever sent on this pipe; the read returns once the parent closes the other
            // end.
            ignored = read(release[0], &byte, 1);
            (void)ignored;
            // Leaves at once, without running the destructors or exit handlers copied from the
            // test program. The system closes the file as the process ends.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies early ends the read below instead of
        // leaving it waiting, and the answer stays 'n'.
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char opened = 'n';
        EXPECT_EQ(1, read(ready[0], &opened, 1));
        close(ready[0]);
        m_opened = opened == 'y';
    }
    ~HolderProcess() { Release(); }

    bool Opened() const { return m_opened; }
    // Closing the pipe lets the child go, and waitpid then waits until it has gone, so its hold on
    // the file has ended when this returns. The cleared process id makes a second call, such as
    // the one from the destructor, do nothing.
    void Release() {
        if (m_pid <= 0) return;
        close(m_release);
        int status = 0;
        EXPECT_EQ(m_pid, waitpid(m_pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_opened = false;
};

TEST(CFileTest, ReaderDenyingWritersHoldsOffWritersOfAnotherProcess) {
    TempDirectory dir;
    dir.Write("a.xdat", "kept");
    const std::string path = dir.File("a.xdat");
    HolderProcess reader(path, kReadDenyWrite);
    ASSERT_TRUE(reader.Opened());

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), kWriteExclusive, &error));
    EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
    // The refused open asked for creation, which would have emptied the file had it been carried
    // out before the sharing check.
    EXPECT_EQ("kept", dir.Read("a.xdat"));
    EXPECT_TRUE(file.Open(path.c_str(), kReadDenyWrite));  // readers may share
    // This process's own reading hold must go as well, or the exclusive open below would still be
    // refused after the child has left.
    file.Close();

    reader.Release();
    EXPECT_TRUE(file.Open(path.c_str(), kWriteExclusive));
}

TEST(CFileTest, ExclusiveWriterHoldsOffEveryOpenOfAnotherProcess) {
    TempDirectory dir;
    const std::string path = dir.File("a.xdat");
    // The file does not exist yet; the child creates it.
    HolderProcess writer(path, kWriteExclusive);
    ASSERT_TRUE(writer.Opened());

    CFile file;
    EXPECT_FALSE(file.Open(path.c_str(), kReadDenyWrite));
    EXPECT_FALSE(file.Open(path.c_str(), kWriteExclusive));
    FILE* stream = nullptr;
    EXPECT_EQ(EACCES, fopen_s(&stream, path.c_str(), "r"));

    writer.Release();
    EXPECT_TRUE(file.Open(path.c_str(), kReadDenyWrite));
    // And the other way round: this process now holds off the child.
    HolderProcess blocked(path, kWriteExclusive);
    EXPECT_FALSE(blocked.Opened());
}

}  // namespace
