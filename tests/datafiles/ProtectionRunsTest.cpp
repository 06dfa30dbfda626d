#include "datafiles/ProtectionRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataFileTesting.h"
#include "datafiles/IntegrityKey.h"
#include "platform/files/FileFaults.h"

namespace {

const char kFileReadFailed[] = "  \xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n";
const char kProtected[] = "  \xBC\xD3\xC3\xDC\xB3\xC9\xB9\xA6\r\n";
const char kReadFailed[] = "  \xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC\r\n";
const char kValid[] = "  \xD0\xA3\xD1\xE9\xB3\xC9\xB9\xA6\r\n";

// The summary lines with the counts filled in: total, succeeded, failed.
CString ProtectSummary(int total, int succeeded, int failed) {
    CString line;
    // The order of the arguments matters: ProtectSummary(3, 2, 1) stands for three files, two of
    // them succeeded and one failed.
    line.Format("------------\xB9\xB2\xBC\xD3\xC3\xDC%d\xB8\xF6xml\xA3\xAC\xB3\xC9\xB9\xA6%d\xB8\xF6"
                "\xA3\xAC\xCA\xA7\xB0\xDC%d\xB8\xF6------------\r\n",
                total, succeeded, failed);
    return line;
}

// Differs from ProtectSummary only in the four bytes just before the total, so a run that ended
// with the other pass's summary would fail the comparison.
CString CheckSummary(int total, int succeeded, int failed) {
    CString line;
    line.Format("------------\xB9\xB2\xD0\xA3\xD1\xE9%d\xB8\xF6xml\xA3\xAC\xB3\xC9\xB9\xA6%d\xB8\xF6"
                "\xA3\xAC\xCA\xA7\xB0\xDC%d\xB8\xF6------------\r\n",
                total, succeeded, failed);
    return line;
}

// Copies the paths into a standard vector so that one EXPECT_EQ compares number, order and text
// together.
std::vector<std::string> ToVector(const CStringArray& files) {
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) result.push_back(files[i].str());
    return result;
}

class ProtectionRunsTest : public testing::Test {
protected:
    // root: a.xdat, b.xml, sub/b.xdat, sub/deep/c.XDAT, sub/deep/deeper/d.xdat
    void MakeTree() {
        m_dir.Write("tree/a.xdat", kPlainTemplate);
        m_dir.Write("tree/b.xml", kPlainTemplate);
        m_dir.Write("tree/sub/b.xdat", kPlainTemplate);
        m_dir.Write("tree/sub/deep/c.XDAT", kPlainTemplate);
        m_dir.Write("tree/sub/deep/deeper/d.xdat", kPlainTemplate);
    }
    // Starts with a fresh array on each call, so results of different depths cannot mix. The
    // lower-case pattern also has to find c.XDAT, which pins matching without regard to case.
    std::vector<std::string> Collect(const std::string& folder, int depth) {
        CStringArray files;
        CollectFilesRecursive("*.xdat", folder.c_str(), files, depth);
        return ToVector(files);
    }

    TempDirectory m_dir;
    ScopedApplicationName m_name{"Host"};
};

// Depth counts the levels below the start folder: 0 takes only a.xdat, 1 adds sub, 2 adds
// sub/deep, and -1 goes down to deeper as well. The files of a folder come before those of its
// subfolders, and b.xml is left out at each depth.
TEST_F(ProtectionRunsTest, CollectsDownToTheDepthFolderMatchesFirst) {
    MakeTree();
    const std::string root = m_dir.File("tree");
    // The tree is written with forward slashes, but collected paths are joined with backslashes,
    // so the expected ones must be too.
    const std::string a = root + "\\a.xdat";
    const std::string b = root + "\\sub\\b.xdat";
    const std::string c = root + "\\sub\\deep\\c.XDAT";
    const std::string d = root + "\\sub\\deep\\deeper\\d.xdat";
    EXPECT_EQ(std::vector<std::string>({a}), Collect(root, 0));
    // A negative depth does not by itself mean no limit: -2 gives the same as 0, while -1 reaches
    // the bottom.
    EXPECT_EQ(std::vector<std::string>({a}), Collect(root, -2));
    EXPECT_EQ(std::vector<std::string>({a, b}), Collect(root, 1));
    EXPECT_EQ(std::vector<std::string>({a, b, c}), Collect(root, 2));
    EXPECT_EQ(std::vector<std::string>({a, b, c, d}), Collect(root, -1));
    // A trailing separator lists the same files.
    const std::vector<std::string> withSeparator = Collect(root + "\\", -1);
    ASSERT_EQ(4u, withSeparator.size());
    EXPECT_EQ(root + "\\a.xdat", withSeparator[0]);
    EXPECT_EQ(root + "\\sub\\deep\\deeper\\d.xdat", withSeparator[3]);
}

TEST_F(ProtectionRunsTest, FolderRunCoversTheWholeTree) {
    MakeTree();
    CString report;
    _tagProtectContext context;
    // The context holds only a pointer, so the string must outlive the runs; both runs below write
    // into this one.
    context.m_pReport = &report;
    EXPECT_TRUE(ProtectPath(m_dir.File("tree").c_str(), context, "Host"));
    // Five files exist, but b.xml does not match, which leaves four.
    EXPECT_EQ(4, context.m_nTotal);
    EXPECT_EQ(4, context.m_nSucceeded);
    EXPECT_EQ(0, context.m_nFailed);
    const std::string root = m_dir.File("tree");
    EXPECT_EQ(CString(root + "\\a.xdat" + kProtected + root + "\\sub\\b.xdat" + kProtected + root +
                      "\\sub\\deep\\c.XDAT" + kProtected + root + "\\sub\\deep\\deeper\\d.xdat" +
                      kProtected) +
                  ProtectSummary(4, 4, 0),
              report);
    // The plain file is not a protected one and stays as it was.
    EXPECT_EQ(kPlainTemplate, m_dir.Read("tree/b.xml"));

    // The same context is used again without a reset. Counts of 4 rather than 8, and a report with
    // only the check lines, show that the run clears both before it starts.
    EXPECT_TRUE(CheckPath(m_dir.File("tree").c_str(), context, "Host"));
    EXPECT_EQ(4, context.m_nTotal);
    EXPECT_EQ(4, context.m_nSucceeded);
    EXPECT_EQ(CString(root + "\\a.xdat" + kValid + root + "\\sub\\b.xdat" + kValid + root +
                      "\\sub\\deep\\c.XDAT" + kValid + root + "\\sub\\deep\\deeper\\d.xdat" +
                      kValid) +
                  CheckSummary(4, 4, 0),
              report);
}

TEST_F(ProtectionRunsTest, FailingFileIsCountedAndTheRunGoesOn) {
    m_dir.Write("dir/a.xdat", kPlainTemplate);
    m_dir.Write("dir/b.xdat", kPlainTemplate);
    m_dir.Write("dir/c.xdat", kPlainTemplate);
    // The fault lasts as long as this object, so it must be created after the files are written
    // and before the run.
    ScopedFileFault fault({.operation = FileOperation::Read, .path = "b.xdat"});
    CString report;
    _tagProtectContext context;
    context.m_pReport = &report;
    EXPECT_TRUE(ProtectPath(m_dir.File("dir").c_str(), context, "Host"));
    const std::string root = m_dir.File("dir");
    EXPECT_EQ(CString(root + "\\a.xdat" + kProtected + root + "\\b.xdat" + kFileReadFailed + root +
                      "\\c.xdat" + kProtected) +
                  ProtectSummary(3, 2, 1),
              report);
}

// A folder the run cannot read gets the routine's line for a path not read
// and counts as a failure; the run goes on.
TEST_F(ProtectionRunsTest, UnreadableFolderIsReportedAndFails) {
    m_dir.Write("tree/a.xdat", kPlainTemplate);
    m_dir.Write("tree/sub/b.xdat", kPlainTemplate);
    m_dir.Write("tree/sub2/c.xdat", kPlainTemplate);
    ScopedFileFault unreadable({.operation = FileOperation::List, .path = "tree/sub/",
                                .failCount = FileFault::kFailForever});
    const std::string root = m_dir.File("tree");
    CString report;
    _tagProtectContext context;
    context.m_pReport = &report;
    EXPECT_TRUE(ProtectPath(root.c_str(), context, "Host"));
    EXPECT_EQ(CString(root + "\\a.xdat" + kProtected + root + "\\sub" + kFileReadFailed + root +
                      "\\sub2\\c.xdat" + kProtected) +
                  ProtectSummary(3, 2, 1),
              report);
    EXPECT_EQ(kPlainTemplate, m_dir.Read("tree/sub/b.xdat"));

    EXPECT_TRUE(CheckPath(root.c_str(), context, "Host"));
    EXPECT_EQ(CString(root + "\\a.xdat" + kValid + root + "\\sub" + kReadFailed + root +
                      "\\sub2\\c.xdat" + kValid) +
                  CheckSummary(3, 2, 1),
              report);

    // The folder of the run itself.
    ScopedFileFault whole({.operation = FileOperation::List, .path = "tree/",
                           .failCount = FileFault::kFailForever});
    EXPECT_FALSE(CheckPath(root.c_str(), context, "Host"));
    EXPECT_EQ(CString(root + kReadFailed) + CheckSummary(1, 0, 1), report);
}

// Links that lead back up the tree, or to a folder walked already, never
// make a file be run over twice.
TEST_F(ProtectionRunsTest, FolderReachedTwiceIsWalkedOnce) {
    m_dir.Write("tree/a.xdat", kPlainTemplate);
    m_dir.Write("tree/sub/b.xdat", kPlainTemplate);
    std::filesystem::create_directory_symlink("..", m_dir.File("tree/sub/up"));
    std::filesystem::create_directory_symlink(m_dir.File("tree/sub"), m_dir.File("tree/sub2"));
    const std::string root = m_dir.File("tree");
    EXPECT_EQ((std::vector<std::string>{root + "\\a.xdat", root + "\\sub\\b.xdat"}),
              Collect(root, -1));
    _tagProtectContext context;
    EXPECT_TRUE(ProtectPath(root.c_str(), context, "Host"));
    EXPECT_EQ(2, context.m_nTotal);
    EXPECT_EQ(2, context.m_nSucceeded);
}

// The name matches the pattern, so the folder is collected like a file and counted, then fails
// when it is read. With its only entry failed the run returns false. No report is attached here;
// the counters work without one.
TEST_F(ProtectionRunsTest, FolderNamedLikeAProtectedFileFailsAsUnreadable) {
    std::filesystem::create_directories(m_dir.File("dir/x.xdat"));
    _tagProtectContext context;
    EXPECT_FALSE(CheckPath(m_dir.File("dir").c_str(), context, "Host"));
    EXPECT_EQ(1, context.m_nTotal);
    EXPECT_EQ(1, context.m_nFailed);
}

// A path may name one file instead of a folder. A missing path fails with all counts at zero but
// still writes a summary, whereas an empty path leaves the report alone.
TEST_F(ProtectionRunsTest, SingleFileAndMissingPath) {
    m_dir.Write("a.xdat", kPlainTemplate);
    CString report;
    _tagProtectContext context;
    context.m_pReport = &report;
    EXPECT_TRUE(ProtectPath(m_dir.File("a.xdat").c_str(), context, "Host"));
    EXPECT_EQ(1, context.m_nTotal);
    EXPECT_EQ(CString(m_dir.File("a.xdat") + kProtected) + ProtectSummary(1, 1, 0), report);

    // A used context starts again from zero and an emptied report.
    EXPECT_FALSE(CheckPath(m_dir.File("missing.xdat").c_str(), context, "Host"));
    EXPECT_EQ(0, context.m_nTotal);
    EXPECT_EQ(0, context.m_nSucceeded);
    EXPECT_EQ(CheckSummary(0, 0, 0), report);

    // An empty path does nothing, not even a summary.
    report.Empty();
    // The test emptied the report itself just before, so an empty report afterwards means that
    // nothing was added.
    EXPECT_FALSE(ProtectPath("", context, "Host"));
    EXPECT_TRUE(report.IsEmpty());
}

// Only a used context is reset: a fresh one appends to what the caller put
// in its report, and so does one whose run found nothing.
TEST_F(ProtectionRunsTest, FreshContextKeepsTheCallersReport) {
    m_dir.Write("a.xdat", kPlainTemplate);
    CString report = "the caller's line\r\n";
    _tagProtectContext context;
    context.m_pReport = &report;
    EXPECT_FALSE(CheckPath(m_dir.File("missing.xdat").c_str(), context, "Host"));
    EXPECT_EQ(CString("the caller's line\r\n") + CheckSummary(0, 0, 0), report);
    EXPECT_TRUE(ProtectPath(m_dir.File("a.xdat").c_str(), context, "Host"));
    EXPECT_EQ(CString("the caller's line\r\n") + CheckSummary(0, 0, 0) + m_dir.File("a.xdat") +
                  kProtected + ProtectSummary(1, 1, 0),
              report);
}

// The salt in the context is not an input that lasts: a run puts the current one back. If
// "changed!" were used, the check would not match the key made with the first salt.
TEST_F(ProtectionRunsTest, ReusedContextTakesTheCurrentSaltAgain) {
    m_dir.Write("a.xdat", kPlainTemplate);
    _tagProtectContext context;
    // Taken from a newly built context, before a run has touched it.
    const CString salt = context.m_strSalt;
    ASSERT_TRUE(ProtectPath(m_dir.File("a.xdat").c_str(), context, "Host"));
    context.m_strSalt = "changed!";
    EXPECT_TRUE(CheckPath(m_dir.File("a.xdat").c_str(), context, "Host"));
    EXPECT_EQ(salt, context.m_strSalt);
}

// These entry points take only a path, so name and salt must come from elsewhere; the test works
// out which.
TEST_F(ProtectionRunsTest, EntryPointsUseTheApplicationName) {
    m_dir.Write("a.xdat", kPlainTemplate);
    EXPECT_TRUE(ProtectDataFile(m_dir.File("a.xdat").c_str()));
    EXPECT_TRUE(CheckDataFile(m_dir.File("a.xdat").c_str()));
    EXPECT_FALSE(CheckDataFile(m_dir.File("missing.xdat").c_str()));
    _tagProtectContext context;
    // Checking the written text with a new context's salt and the name "Host" shows that the entry
    // points used these same two values.
    EXPECT_EQ(XmlKeyState::Valid,
              CheckXmlText(CString(m_dir.Read("a.xdat")), context.m_strSalt, "Host"));
    // The file is unchanged, but its key was made under "Host", so a check under another name must
    // fail.
    g_strApplicationName = "Other";
    EXPECT_FALSE(CheckDataFile(m_dir.File("a.xdat").c_str()));
}

}  // namespace
