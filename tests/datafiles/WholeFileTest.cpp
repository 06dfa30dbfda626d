/*
 * Reads files into a CString and writes them back against a real temporary directory, comparing
 * bytes. The failure tests bring on a refusal through bad paths, injected faults or an oversized
 * file, and start with "stale" in the output so that a text left uncleared shows up. The last test
 * holds a second handle open to see which share modes block reading and writing.
 */
#include "datafiles/WholeFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/files/CFile.h"
#include "platform/files/FileFaults.h"
#include "tests/support/TempDirectory.h"

namespace {

class WholeFileTest : public testing::Test {
protected:
    TempDirectory m_dir;
};

TEST_F(WholeFileTest, ReadsAndWritesBytesAsTheyAre) {
    // The explicit length keeps the zero byte in the middle. It counts the 18 bytes written out
    // plus the literal's own terminator, so the data also ends in a zero byte.
    const std::string bytes("<?xml ?>\r\n\xCA\xFD\0tail\n", 19);
    ASSERT_TRUE(WriteWholeFile(m_dir.File("a.xdat").c_str(), CString(bytes)));
    EXPECT_EQ(bytes, m_dir.Read("a.xdat"));

    CString text;
    ASSERT_TRUE(ReadWholeFile(m_dir.File("a.xdat").c_str(), text));
    EXPECT_EQ(bytes, text.str());

    // Writing an empty text succeeds and cuts the existing 19 bytes down to none.
    ASSERT_TRUE(WriteWholeFile(m_dir.File("a.xdat").c_str(), CString()));
    EXPECT_EQ("", m_dir.Read("a.xdat"));
}

// An empty file counts as a failure just like a missing one, so a caller cannot tell the two apart
// from the result.
TEST_F(WholeFileTest, FilesThatCannotBeReadWholeGiveAnEmptyText) {
    m_dir.Write("empty.xdat", "");
    std::filesystem::create_directory(m_dir.File("folder.xdat"));
    for (const std::string& path :
         {std::string(), m_dir.File("missing.xdat"), m_dir.File("empty.xdat"), m_dir.File("folder.xdat")}) {
        CString text("stale");
        EXPECT_FALSE(ReadWholeFile(path.c_str(), text)) << path;
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST_F(WholeFileTest, FailedOrShortReadsGiveAnEmptyText) {
    m_dir.Write("full.xdat", "0123456789");
    for (FileOperation operation : {FileOperation::Open, FileOperation::Read, FileOperation::ShortRead}) {
        SCOPED_TRACE(static_cast<int>(operation));
        ScopedFileFault fault({.operation = operation, .path = "full.xdat"});
        CString text("stale");
        EXPECT_FALSE(ReadWholeFile(m_dir.File("full.xdat").c_str(), text));
        EXPECT_TRUE(text.IsEmpty());
        // One hit proves that the injected fault caused the failure and that the operation was not
        // tried again.
        EXPECT_EQ(1, fault.Hits());
    }
}

TEST_F(WholeFileTest, FileTooLargeForAStringIsNotRead) {
    // A sparse file: it takes no disk space, and nothing may be allocated for it.
    m_dir.Write("huge.xdat", "<?xml");
    // The size fits an int, but one more byte for a terminating zero would not.
    std::filesystem::resize_file(m_dir.File("huge.xdat"), INT_MAX);
    CString text("stale");
    EXPECT_FALSE(ReadWholeFile(m_dir.File("huge.xdat").c_str(), text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(WholeFileTest, SharingGuardsAgainstOtherOpens) {
    m_dir.Write("a.xdat", "text");
    CFile reader;
    ASSERT_TRUE(reader.Open(m_dir.File("a.xdat").c_str(), CFile::modeRead | CFile::shareDenyWrite));
    // Denying write still admits other readers, so the write fails and the read below succeeds.
    EXPECT_FALSE(WriteWholeFile(m_dir.File("a.xdat").c_str(), "new"));
    CString text;
    EXPECT_TRUE(ReadWholeFile(m_dir.File("a.xdat").c_str(), text));
    // The reader must go first, as an exclusive open is refused while another handle is open.
    reader.Close();

    CFile writer;
    ASSERT_TRUE(writer.Open(m_dir.File("a.xdat").c_str(), CFile::modeWrite | CFile::shareExclusive));
    EXPECT_FALSE(ReadWholeFile(m_dir.File("a.xdat").c_str(), text));
    EXPECT_FALSE(WriteWholeFile(m_dir.File("a.xdat").c_str(), "new"));
    writer.Close();
    // The refused writes must not have truncated the file either.
    EXPECT_EQ("text", m_dir.Read("a.xdat"));
}

}  // namespace
