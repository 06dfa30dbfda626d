// Protecting and checking single files, with their report lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "DataFileTesting.h"
#include "datafiles/IntegrityKey.h"
#include "platform/files/FileFaults.h"

namespace {

// The per-file report lines, in GBK.
const char kReadFailed[] = "  \xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC\r\n";
const char kNoKey[] = "  XML\xC9\xF9\xC3\xF7\xD6\xD0\xC3\xBB\xD3\xD0key\r\n";
const char kChanged[] = "  \xB1\xBB\xB8\xC4\xB6\xAF\xB9\xFD\r\n";
const char kValid[] = "  \xD0\xA3\xD1\xE9\xB3\xC9\xB9\xA6\r\n";
const char kFileReadFailed[] = "  \xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n";
const char kFileWriteFailed[] = "  \xB1\xA3\xB4\xE6\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n";
const char kProtected[] = "  \xBC\xD3\xC3\xDC\xB3\xC9\xB9\xA6\r\n";

// The context writes its report lines into m_report through a pointer, so m_report is declared
// first and outlives it.
class ProtectFileTest : public testing::Test {
protected:
    ProtectFileTest() { m_context.m_pReport = &m_report; }

    BOOL Protect(const std::string& relative) {
        return ProtectFile(m_context, m_dir.File(relative).c_str(), "Host");
    }
    BOOL Check(const std::string& relative) {
        return CheckFile(m_context, m_dir.File(relative).c_str(), "Host");
    }
    // A report line is the full path directly followed by the message, which brings its own
    // leading spaces and line end.
    CString Line(const std::string& relative, const char* message) {
        return CString(m_dir.File(relative)) + message;
    }
    // Protecting and checking add to the same two counters. The total stays 0, as the single-file
    // functions do not touch it.
    void ExpectCounts(int failed, int succeeded) {
        EXPECT_EQ(failed, m_context.m_nFailed);
        EXPECT_EQ(succeeded, m_context.m_nSucceeded);
        EXPECT_EQ(0, m_context.m_nTotal);
    }

    TempDirectory m_dir;
    CString m_report;
    _tagProtectContext m_context;
};

TEST_F(ProtectFileTest, ProtectedFileChecksAsValid) {
    m_dir.Write("page.xdat", kPlainTemplate);
    EXPECT_TRUE(Protect("page.xdat"));
    EXPECT_EQ(Line("page.xdat", kProtected), m_report);
    EXPECT_EQ(SignXmlText("Host", kPlainTemplate, m_context).str(), m_dir.Read("page.xdat"));

    // Report lines are appended, so the text is emptied between steps. The counters run on, which
    // is why two successes are expected below.
    m_report.Empty();
    EXPECT_TRUE(Check("page.xdat"));
    EXPECT_EQ(Line("page.xdat", kValid), m_report);
    ExpectCounts(0, 2);
}

TEST_F(ProtectFileTest, CheckReportsEachFailure) {
    m_dir.Write("page.xdat", kPlainTemplate);
    ASSERT_TRUE(Protect("page.xdat"));
    std::string changed = m_dir.Read("page.xdat");
    // The edit keeps the length and the key but alters the signed content. If the template no
    // longer held this text, replace would throw out_of_range.
    changed.replace(changed.find("1,2"), 3, "1,3");
    m_dir.Write("changed.xdat", changed);
    m_dir.Write("nokey.xdat", kPlainTemplate);
    m_dir.Write("empty.xdat", "");
    m_report.Empty();

    EXPECT_FALSE(Check("changed.xdat"));
    EXPECT_FALSE(Check("nokey.xdat"));
    EXPECT_FALSE(Check("empty.xdat"));
    EXPECT_FALSE(Check("missing.xdat"));
    // An empty file and a missing one give the same line. The lines follow the order of the calls.
    EXPECT_EQ(Line("changed.xdat", kChanged) + Line("nokey.xdat", kNoKey) +
                  Line("empty.xdat", kReadFailed) + Line("missing.xdat", kReadFailed),
              m_report);
    // The one success is the protection at the start of the test.
    ExpectCounts(4, 1);

    // A null or empty path is neither counted nor reported.
    EXPECT_FALSE(CheckFile(m_context, "", "Host"));
    EXPECT_FALSE(CheckFile(m_context, nullptr, "Host"));
    ExpectCounts(4, 1);
}

TEST_F(ProtectFileTest, CountsWithoutAReport) {
    // The report is optional: without one, results are still counted.
    m_context.m_pReport = nullptr;
    m_dir.Write("page.xdat", kPlainTemplate);
    EXPECT_TRUE(Protect("page.xdat"));
    EXPECT_FALSE(Check("missing.xdat"));
    ExpectCounts(1, 1);
}

TEST_F(ProtectFileTest, UnreadableFileIsLeftAlone) {
    m_dir.Write("empty.xdat", "");
    EXPECT_FALSE(Protect("empty.xdat"));
    EXPECT_FALSE(Protect("missing.xdat"));
    EXPECT_EQ(Line("empty.xdat", kFileReadFailed) + Line("missing.xdat", kFileReadFailed), m_report);
    // A failed read must neither fill the empty file nor create the missing one.
    EXPECT_EQ("", m_dir.Read("empty.xdat"));
    EXPECT_FALSE(m_dir.Exists("missing.xdat"));
    ExpectCounts(2, 0);
}

TEST_F(ProtectFileTest, FailedWriteKeepsTheFileAndItsCopy) {
    m_dir.Write("page.xdat", kPlainTemplate);
    for (FileOperation operation : {FileOperation::Open, FileOperation::Write, FileOperation::Flush,
                                    FileOperation::Close, FileOperation::Rename}) {
        SCOPED_TRACE(static_cast<int>(operation));
        std::filesystem::remove(m_dir.File("page.bak"));
        m_report.Empty();
        ScopedFileFault fault({.operation = operation, .path = "page.xdat.writing-"});
        EXPECT_FALSE(Protect("page.xdat"));
        EXPECT_EQ(1, fault.Hits());
        EXPECT_EQ(Line("page.xdat", kFileWriteFailed), m_report);
        EXPECT_EQ(kPlainTemplate, m_dir.Read("page.xdat"));
        EXPECT_EQ(kPlainTemplate, m_dir.Read("page.bak"));
        EXPECT_EQ((std::set<std::string>{"page.bak", "page.xdat"}), FolderEntries(m_dir.Path()));
    }
}

// The file is read, then refused where its open for writing would fail.
TEST_F(ProtectFileTest, FileThatMayNotBeWrittenIsLeftAsItIs) {
    m_dir.Write("page.xdat", kPlainTemplate);
    ScopedFileFault refused({.operation = FileOperation::Open, .path = m_dir.File("page.xdat"),
                             .error = EACCES, .succeedFirst = 1, .match = FileFault::kExactPath});
    EXPECT_FALSE(Protect("page.xdat"));
    EXPECT_EQ(1, refused.Hits());
    EXPECT_EQ(Line("page.xdat", kFileWriteFailed), m_report);
    EXPECT_EQ(kPlainTemplate, m_dir.Read("page.xdat"));
    EXPECT_EQ((std::set<std::string>{"page.bak", "page.xdat"}), FolderEntries(m_dir.Path()));
    ExpectCounts(1, 0);
}

TEST_F(ProtectFileTest, ProtectedFileKeepsItsModeOwnerAndLink) {
    m_dir.Write("skin/page.xdat", kPlainTemplate);
    const std::string stored = m_dir.File("skin/page.xdat");
    ASSERT_EQ(0, chown(stored.c_str(), 1234, 5678));
    ASSERT_EQ(0, chmod(stored.c_str(), 0604));
    std::filesystem::create_symlink(stored, m_dir.File("link.xdat"));

    EXPECT_TRUE(Protect("link.xdat"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("link.xdat")));
    struct stat info = {};
    ASSERT_EQ(0, stat(stored.c_str(), &info));
    EXPECT_EQ(0604u, info.st_mode & 07777);
    EXPECT_EQ(1234u, info.st_uid);
    EXPECT_EQ(5678u, info.st_gid);
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.File("skin")));
    EXPECT_TRUE(Check("skin/page.xdat"));
}

// A file whose declaration holds "key" in another form would never check
// once signed: it is not rewritten, and the run says it failed.
TEST_F(ProtectFileTest, FileWhoseSignedFormWouldNotCheckIsLeftAsItIs) {
    const char* const texts[] = {
        "<?xml v=\"key=\"?><page />",
        "<?xml key=\"abc ?><page />",
        "<?xml version=\"1.0\" key = \"x\" ?><page />",
        "<?xml version=\"1.0\" note=\"key\" ?><page />",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        m_report.Empty();
        m_dir.Write("page.xdat", text);
        EXPECT_FALSE(Protect("page.xdat"));
        EXPECT_EQ(Line("page.xdat", kFileWriteFailed), m_report);
        EXPECT_EQ(text, m_dir.Read("page.xdat"));
        EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
    }
    ExpectCounts(4, 0);
}

TEST_F(ProtectFileTest, CopyIsRemovedAfterASuccessfulWrite) {
    m_dir.Write("page.xdat", kPlainTemplate);
    ASSERT_TRUE(Protect("page.xdat"));
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
}

TEST_F(ProtectFileTest, CopyReplacesOnlyTheTrailingExtension) {
    m_dir.Write("skin.xdat/page.xdat", kPlainTemplate);
    ScopedFileFault fault({.operation = FileOperation::Rename, .path = "page.xdat.writing-"});
    EXPECT_FALSE(Protect("skin.xdat/page.xdat"));
    EXPECT_TRUE(m_dir.Exists("skin.xdat/page.bak"));
    EXPECT_FALSE(m_dir.Exists("skin.bak"));
}

TEST_F(ProtectFileTest, ExistingCopyIsNeverOverwrittenOrDeleted) {
    m_dir.Write("page.xdat", kPlainTemplate);
    m_dir.Write("page.bak", "the author's own copy");
    EXPECT_TRUE(Protect("page.xdat"));
    EXPECT_EQ("the author's own copy", m_dir.Read("page.bak"));

    ScopedFileFault fault({.operation = FileOperation::Rename, .path = "page.xdat.writing-"});
    EXPECT_FALSE(Protect("page.xdat"));
    EXPECT_EQ("the author's own copy", m_dir.Read("page.bak"));
}

TEST_F(ProtectFileTest, PathWithoutTheExtensionGetsNoCopy) {
    m_dir.Write("page.xml", kPlainTemplate);
    ScopedFileFault copies({.operation = FileOperation::Copy, .path = "", .failCount = FileFault::kFailForever});
    EXPECT_TRUE(Protect("page.xml"));
    // Zero hits mean that no copy was even attempted, which a failed copy would not show.
    EXPECT_EQ(0, copies.Hits());
    EXPECT_TRUE(Check("page.xml"));
    // Nor does one whose extension is written in another case.
    m_dir.Write("PAGE.XDAT", kPlainTemplate);
    // The path's ending is compared with the context's extension by exact case, so .XDAT does not
    // match .xdat.
    EXPECT_TRUE(Protect("PAGE.XDAT"));
    EXPECT_EQ(0, copies.Hits());
}

TEST_F(ProtectFileTest, FailedCopyDoesNotStopTheProtection) {
    m_dir.Write("page.xdat", kPlainTemplate);
    ScopedFileFault fault({.operation = FileOperation::Copy, .path = ""});
    EXPECT_TRUE(Protect("page.xdat"));
    // One hit proves that the copy was tried and failed, and that the protection went on without
    // it.
    EXPECT_EQ(1, fault.Hits());
    EXPECT_TRUE(Check("page.xdat"));
}

TEST_F(ProtectFileTest, KeyHoldsOnlyUnderItsApplicationName) {
    m_dir.Write("page.xdat", kPlainTemplate);
    ASSERT_TRUE(Protect("page.xdat"));
    EXPECT_FALSE(CheckFile(m_context, m_dir.File("page.xdat").c_str(), "Other"));
    // An empty name is a name like any other and does not match every key.
    EXPECT_FALSE(CheckFile(m_context, m_dir.File("page.xdat").c_str(), ""));
}

}  // namespace
