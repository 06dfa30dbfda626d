// The protection tool's command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "DataFileTesting.h"
#include "datafiles/ProtectionRuns.h"

namespace {

// The report lines as the tool prints them, in UTF-8.
const char kProtectedUtf8[] = "  \xE5\x8A\xA0\xE5\xAF\x86\xE6\x88\x90\xE5\x8A\x9F\n";
const char kValidUtf8[] = "  \xE6\xA0\xA1\xE9\xAA\x8C\xE6\x88\x90\xE5\x8A\x9F\n";
const char kFileNotReadUtf8[] = "  \xE8\xAF\xBB\xE5\x8F\x96\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB1\xE8\xB4\xA5\n";
const char kNotSavedUtf8[] = "  \xE4\xBF\x9D\xE5\xAD\x98\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB1\xE8\xB4\xA5\n";
const char kChangedUtf8[] = "  \xE8\xA2\xAB\xE6\x94\xB9\xE5\x8A\xA8\xE8\xBF\x87\n";

// The status is the tool's exit code, or -1 if it could not be started or did not exit normally.
struct ToolRun {
    int status;
    std::string output;  // standard output and standard error
};

// Runs the tool, after the given command prefix (which may drop privileges).
ToolRun RunToolAfter(const std::string& prefix, const std::string& arguments) {
    const std::string command = prefix + ZARN_PROTECT_TOOL + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, ""};
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ToolRun RunTool(const std::string& arguments) { return RunToolAfter("", arguments); }

// The tool run as the user "nobody", where the machine allows it.
std::optional<ToolRun> RunToolUnprivileged(const std::string& arguments) {
    const std::string prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (RunToolAfter(prefix, "--help").status != 2) return std::nullopt;
    return RunToolAfter(prefix, arguments);
}

class ProtectToolTest : public testing::Test {
protected:
    TempDirectory m_dir;
};

TEST_F(ProtectToolTest, ProtectsAndChecksAFolderTree) {
    m_dir.Write("tree/a.xdat", kPlainTemplate);
    m_dir.Write("tree/sub/b.xdat", kPlainTemplate);
    const ToolRun protect = RunTool(m_dir.File("tree"));
    EXPECT_EQ(0, protect.status) << protect.output;
    // The report's paths use the system's separator.
    const std::string tree = m_dir.File("tree");
    EXPECT_NE(std::string::npos, protect.output.find(tree + "/a.xdat" + kProtectedUtf8));
    EXPECT_NE(std::string::npos, protect.output.find(tree + "/sub/b.xdat" + kProtectedUtf8));
    EXPECT_EQ(std::string::npos, protect.output.find('\r'));
    EXPECT_EQ(std::string::npos, protect.output.find('\\'));

    const ToolRun check = RunTool("--check " + m_dir.File("tree"));
    EXPECT_EQ(0, check.status) << check.output;
    EXPECT_NE(std::string::npos, check.output.find(tree + "/a.xdat" + kValidUtf8));

    // The keys are those of the library under the default name.
    ScopedApplicationName name(kPageApplicationName);
    EXPECT_TRUE(CheckDataFile(m_dir.File("tree/a.xdat").c_str()));
}

TEST_F(ProtectToolTest, FailsWhenAFileFails) {
    m_dir.Write("a.xdat", kPlainTemplate);
    ASSERT_EQ(0, RunTool("--app Host " + m_dir.File("a.xdat")).status);
    EXPECT_EQ(0, RunTool("--check --app Host " + m_dir.File("a.xdat")).status);

    // Without --app the tool uses its default name, under which the Host key does not match. The
    // file therefore counts as changed and the exit code is 1.
    const ToolRun otherName = RunTool("--check " + m_dir.File("a.xdat"));
    EXPECT_EQ(1, otherName.status);
    EXPECT_NE(std::string::npos, otherName.output.find(kChangedUtf8));

    EXPECT_EQ(1, RunTool("--check --app Host " + m_dir.File("missing.xdat")).status);
    // One file that succeeds does not hide another that fails: the exit code is still 1.
    EXPECT_EQ(1, RunTool("--quiet " + m_dir.File("a.xdat") + " " + m_dir.File("missing.xdat")).status);
}

TEST_F(ProtectToolTest, QuietRunPrintsNothingWhenAllSucceed) {
    m_dir.Write("a.xdat", kPlainTemplate);
    const ToolRun run = RunTool("--quiet " + m_dir.File("a.xdat"));
    EXPECT_EQ(0, run.status);
    // Standard error is captured too, so both streams have to be empty.
    EXPECT_EQ("", run.output);
}

TEST_F(ProtectToolTest, SaltComesFromAFileAndIsNeverShown) {
    m_dir.Write("a.xdat", kPlainTemplate);
    // The salt is the eight characters before the line end. The newline is not part of it, or the
    // length would be refused.
    m_dir.Write("salt", "Ab3$ ~x9\n");
    ASSERT_EQ(0, RunTool("--salt-file " + m_dir.File("salt") + " " + m_dir.File("a.xdat")).status);
    // The file was signed with the salt from the file, so a check with the default one must fail.
    EXPECT_EQ(1, RunTool("--check " + m_dir.File("a.xdat")).status);
    // A dash reads the salt from standard input, which the shell takes from the same file.
    EXPECT_EQ(0, RunTool("--check --salt-file - " + m_dir.File("a.xdat") + " < " + m_dir.File("salt"))
                     .status);

    m_dir.Write("bad-salt", "Secret-but-too-long\n");
    const ToolRun bad = RunTool("--salt-file " + m_dir.File("bad-salt") + " " + m_dir.File("a.xdat"));
    // An unusable salt gives exit code 2, like a bad command line, and not the 1 of a file that
    // failed.
    EXPECT_EQ(2, bad.status);
    // The error message must not repeat what the salt file holds.
    EXPECT_EQ(std::string::npos, bad.output.find("Secret"));
    EXPECT_EQ(2, RunTool("--salt-file " + m_dir.File("missing") + " " + m_dir.File("a.xdat")).status);
}

TEST_F(ProtectToolTest, SaltFileHoldsOneLine) {
    m_dir.Write("a.xdat", kPlainTemplate);
    const struct {
        const char* salt;
        int status;
    } cases[] = {
        {"Ab3$ ~x9", 0},
        {"Ab3$ ~x9\r\n", 0},
        {"Ab3$ ~x9\nsecond\n", 2},
        {"Ab3$ ~x9\n\n", 2},
        {"Ab3$ ~x9\rmore", 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.salt);
        m_dir.Write("salt", test.salt);
        const ToolRun file = RunTool("--salt-file " + m_dir.File("salt") + " " + m_dir.File("a.xdat"));
        EXPECT_EQ(test.status, file.status) << file.output;
        const ToolRun input =
            RunTool("--salt-file - " + m_dir.File("a.xdat") + " < " + m_dir.File("salt"));
        EXPECT_EQ(test.status, input.status) << input.output;
        if (test.status != 0) {
            EXPECT_NE(std::string::npos, file.output.find("must hold one line")) << file.output;
        }
    }
}

TEST_F(ProtectToolTest, FileThatWouldNotCheckFails) {
    m_dir.Write("a.xdat", "<?xml v=\"key=\"?><page />");
    const ToolRun run = RunTool(m_dir.File("a.xdat"));
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("a.xdat" + std::string(kNotSavedUtf8))) << run.output;
    EXPECT_EQ("<?xml v=\"key=\"?><page />", m_dir.Read("a.xdat"));
}

// A user's run over root's read-only file, in a folder the user may write,
// fails on that file and leaves it as it is.
TEST_F(ProtectToolTest, FileTheUserMayNotWriteFailsAndStays) {
    m_dir.Write("a.xdat", kPlainTemplate);
    ASSERT_EQ(0, chmod(m_dir.File("a.xdat").c_str(), 0444));
    ASSERT_EQ(0, chmod(m_dir.Path().c_str(), 0777));
    const std::optional<ToolRun> run = RunToolUnprivileged(m_dir.File("a.xdat"));
    if (!run) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(1, run->status) << run->output;
    EXPECT_NE(std::string::npos, run->output.find("a.xdat" + std::string(kNotSavedUtf8))) << run->output;
    EXPECT_EQ(kPlainTemplate, m_dir.Read("a.xdat"));
    struct stat info = {};
    ASSERT_EQ(0, stat(m_dir.File("a.xdat").c_str(), &info));
    EXPECT_EQ(0u, info.st_uid);
    EXPECT_EQ(0444u, info.st_mode & 07777);
}

TEST_F(ProtectToolTest, ApplicationNameThatCannotStandInAKeyIsRefused) {
    m_dir.Write("a.xdat", kPlainTemplate);
    for (const char* name : {"'Ho\"st'", "'Ho?>st'"}) {
        SCOPED_TRACE(name);
        const ToolRun run = RunTool(std::string("--app ") + name + " " + m_dir.File("a.xdat"));
        EXPECT_EQ(2, run.status) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("cannot stand in a key")) << run.output;
        EXPECT_EQ(kPlainTemplate, m_dir.Read("a.xdat"));
    }
    EXPECT_EQ(0, RunTool("--app 'Ho st?' " + m_dir.File("a.xdat")).status);
}

// What a user's run cannot read is told as such: a file in a folder the
// user may not enter, and a sub-folder the user may not list.
TEST_F(ProtectToolTest, WhatTheUserMayNotReadIsToldAndFails) {
    m_dir.Write("closed/a.xdat", kPlainTemplate);
    m_dir.Write("tree/a.xdat", kPlainTemplate);
    m_dir.Write("tree/sub/b.xdat", kPlainTemplate);
    ASSERT_EQ(0, chmod(m_dir.File("closed").c_str(), 0700));
    ASSERT_EQ(0, chmod(m_dir.File("tree/sub").c_str(), 0300));
    ASSERT_EQ(0, chmod(m_dir.Path().c_str(), 0777));
    ASSERT_EQ(0, chmod(m_dir.File("tree").c_str(), 0777));
    ASSERT_EQ(0, chmod(m_dir.File("tree/a.xdat").c_str(), 0666));

    const std::optional<ToolRun> file = RunToolUnprivileged(m_dir.File("closed/a.xdat"));
    if (!file) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(1, file->status);
    EXPECT_NE(std::string::npos, file->output.find("could not read " + m_dir.File("closed/a.xdat")))
        << file->output;
    EXPECT_EQ(std::string::npos, file->output.find("no data file")) << file->output;

    const std::optional<ToolRun> tree = RunToolUnprivileged(m_dir.File("tree"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(1, tree->status) << tree->output;
    EXPECT_NE(std::string::npos, tree->output.find(m_dir.File("tree") + "/a.xdat" + kProtectedUtf8))
        << tree->output;
    EXPECT_NE(std::string::npos, tree->output.find(m_dir.File("tree") + "/sub" + kFileNotReadUtf8))
        << tree->output;
    EXPECT_EQ(kPlainTemplate, m_dir.Read("tree/sub/b.xdat"));
}

// No arguments, an unknown option and an option without its value all give exit code 2.
TEST_F(ProtectToolTest, BadCommandLines) {
    EXPECT_EQ(2, RunTool("").status);
    EXPECT_EQ(2, RunTool("--bogus " + m_dir.File("a.xdat")).status);
    EXPECT_EQ(2, RunTool("--app").status);
}

}  // namespace
