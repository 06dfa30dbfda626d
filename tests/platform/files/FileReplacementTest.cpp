#include "platform/files/FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "UnprivilegedChild.h"
#include "platform/files/FileFaults.h"
#include "platform/files/FileStreams.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// Writes through the platform, which takes system paths too.
void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* stream = PlatformFopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, stream) << path;
    fwrite(bytes.data(), 1, bytes.size(), stream);
    fclose(stream);
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

struct stat StatOf(const std::string& path) {
    struct stat info = {};
    EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
    return info;
}

// Begins a replacement of path, writes the text and commits; the error.
int Replace(const std::string& path, const std::string& text) {
    FileReplacement replacement;
    if (int error = replacement.Begin(path.c_str())) return error;
    WriteBytes(replacement.TemporaryPath().str(), text);
    return replacement.Commit();
}

class FileReplacementTest : public testing::Test {
protected:
    std::string File(const std::string& name) const { return m_dir.File(name); }
    TempDirectory m_dir;
};

TEST_F(FileReplacementTest, ReplacedFileKeepsItsModeOwnerAndGroup) {
    const std::string path = File("page.xdat");
    WriteBytes(path, "old");
    ASSERT_EQ(0, chown(path.c_str(), 1234, 5678));
    ASSERT_EQ(0, chmod(path.c_str(), 0640));

    ASSERT_EQ(0, Replace(path, "new"));
    const struct stat info = StatOf(path);
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(1234u, info.st_uid);
    EXPECT_EQ(5678u, info.st_gid);
    std::ifstream in(path);
    EXPECT_EQ("new", std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, Entries(m_dir.Path()));
}

TEST_F(FileReplacementTest, NewFileGetsTheModeOfAFileTheProcessMakes) {
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(0, Replace(File("new.xdat"), "text"));
    EXPECT_EQ(0666u & ~mask, StatOf(File("new.xdat")).st_mode & 07777);
}

TEST_F(FileReplacementTest, LinkIsFollowedAndStaysALink) {
    fs::create_directory(File("real"));
    WriteBytes(File("real/page.xdat"), "old");
    fs::create_symlink("real/page.xdat", File("link.xdat"));
    fs::create_symlink(File("link.xdat"), File("second.xdat"));

    FileReplacement replacement;
    ASSERT_EQ(0, replacement.Begin(File("second.xdat").c_str()));
    // The temporary file is made beside the file the links lead to.
    std::string temporary = replacement.TemporaryPath().str();
    std::replace(temporary.begin(), temporary.end(), '\\', '/');
    EXPECT_EQ(0u, temporary.find(File("real/page.xdat.writing-"))) << temporary;
    EXPECT_EQ(2u, Entries(File("real")).size());
    WriteBytes(replacement.TemporaryPath().str(), "new");
    ASSERT_EQ(0, replacement.Commit());

    EXPECT_TRUE(fs::is_symlink(File("link.xdat")));
    EXPECT_TRUE(fs::is_symlink(File("second.xdat")));
    std::ifstream in(File("real/page.xdat"));
    EXPECT_EQ("new", std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, Entries(File("real")));
}

TEST_F(FileReplacementTest, FileThatMayNotBeWrittenIsRefused) {
    const std::string path = File("page.xdat");
    WriteBytes(path, "old");
    {
        ScopedFileFault refused({.operation = FileOperation::Open, .path = path, .error = EACCES,
                                 .match = FileFault::kExactPath});
        FileReplacement replacement;
        EXPECT_EQ(EACCES, replacement.Begin(path.c_str()));
        EXPECT_EQ(1, refused.Hits());
        EXPECT_TRUE(replacement.TemporaryPath().IsEmpty());
    }
    fs::create_directory(File("folder.xdat"));
    FileReplacement folder;
    EXPECT_EQ(EACCES, folder.Begin(File("folder.xdat").c_str()));
    EXPECT_EQ((std::set<std::string>{"folder.xdat", "page.xdat"}), Entries(m_dir.Path()));

    // A user's process may not replace a read-only file of root's, even in
    // a folder that it may write.
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    ASSERT_EQ(0, chmod(m_dir.Path().c_str(), 0777));
    const int status = RunUnprivileged([&] {
        FileReplacement replacement;
        return replacement.Begin(path.c_str()) == EACCES ? 0 : 1;
    });
    if (status == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(0, status);
    const struct stat info = StatOf(path);
    EXPECT_EQ(0u, info.st_uid);
    EXPECT_EQ(0444u, info.st_mode & 07777);
    EXPECT_EQ((std::set<std::string>{"folder.xdat", "page.xdat"}), Entries(m_dir.Path()));
}

TEST_F(FileReplacementTest, ReplacementsAtOnceHaveTemporaryFilesOfTheirOwn) {
    const std::string path = File("page.xdat");
    WriteBytes(path, "old");
    FileReplacement first, second;
    ASSERT_EQ(0, first.Begin(path.c_str()));
    ASSERT_EQ(0, second.Begin(path.c_str()));
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    WriteBytes(first.TemporaryPath().str(), "first");
    WriteBytes(second.TemporaryPath().str(), "second");

    ASSERT_EQ(0, first.Commit());
    std::ifstream afterFirst(path);
    EXPECT_EQ("first", std::string(std::istreambuf_iterator<char>(afterFirst), {}));
    ASSERT_EQ(0, second.Commit());
    std::ifstream afterSecond(path);
    EXPECT_EQ("second", std::string(std::istreambuf_iterator<char>(afterSecond), {}));
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, Entries(m_dir.Path()));
}

TEST_F(FileReplacementTest, TemporaryFileIsRemovedOnEveryFailure) {
    const std::string path = File("page.xdat");
    WriteBytes(path, "old");
    {
        ScopedFileFault rename({.operation = FileOperation::Rename, .path = "page.xdat.writing-",
                                .error = EIO});
        EXPECT_EQ(EIO, Replace(path, "new"));
        EXPECT_EQ(1, rename.Hits());
    }
    {
        FileReplacement abandoned;
        ASSERT_EQ(0, abandoned.Begin(path.c_str()));
        EXPECT_EQ(2u, Entries(m_dir.Path()).size());
    }
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, Entries(m_dir.Path()));
    std::ifstream in(path);
    EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace
