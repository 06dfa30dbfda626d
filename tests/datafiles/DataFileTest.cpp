/*
 * Checks the loading and saving of protected data files on real files in a temporary folder,
 * together with the message boxes the user gets. Callers name a file with the ending .xml, while
 * the signed text lies beside it under .xdat, so most tests write or inspect the .xdat file and
 * pass the .xml name. The fixture gives each test its own folder, a recorder of message boxes and
 * the application name used for signing. The later tests make single file operations fail and
 * check that the stored file and the folder are left as they were.
 */
#include "datafiles/DataFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include "DataFileTesting.h"
#include "datafiles/IntegrityKey.h"
#include "platform/files/CFile.h"
#include "platform/files/FileFaults.h"
#include "platform/files/FileStreams.h"
#include "tests/platform/files/UnprivilegedChild.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

const char kAppName[] = "\xD6\xF7\xB3\xCC\xD0\xF2";  // a GBK application name
const UINT kErrorBox = MB_OK | MB_ICONERROR;

std::string MissingMessage(const std::string& name) {
    return "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [" + name + "] \xB2\xBB\xB4\xE6\xD4\xDA\xA3\xA1";
}

std::string DamagedMessage(const std::string& path) {
    return "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [" + path + "]<" + kAppName +
           "> \xB1\xBB\xCB\xF0\xBB\xB5\xA3\xA1\n"
           "\xC8\xED\xBC\xFE\xC8\xE7\xB9\xFB\xCE\xDE\xB7\xA8\xD5\xFD\xB3\xA3\xD4\xCB\xD0\xD0\xA3\xAC"
           "\xC7\xEB\xD6\xD8\xD0\xC2\xB0\xB2\xD7\xB0\xB1\xBE\xC8\xED\xBC\xFE\xBB\xF2\xD5\xDF"
           "\xC1\xAA\xCF\xB5\xBF\xCD\xB7\xFE\xA1\xA3";
}

std::string VerificationMessage(const std::string& path) {
    return "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [" + path + "]<" + kAppName +
           "> \xD1\xE9\xD6\xA4\xCA\xA7\xB0\xDC\xA3\xA1";
}

// The number stands directly before the closing bracket. InterruptedSaveLeavesTheStoredFileIntact
// relies on this when it cuts the last two characters off a message made with 0.
std::string SaveFailureMessage(const std::string& path, int error) {
    return "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [" + path + "] \xB1\xA3\xB4\xE6\xCA\xA7\xB0\xDC\xA3\xA1(" +
           std::to_string(error) + ")";
}

class DataFileTest : public testing::Test {
protected:
    std::string File(const std::string& relative) { return m_dir.File(relative); }
    // Signs the text under the fixture's application name with a default context and writes it
    // under the name as given, so callers pass the .xdat name themselves.
    void WriteProtected(const std::string& relative, const CString& text) {
        _tagProtectContext context;
        m_dir.Write(relative, SignXmlText(kAppName, text, context).str());
    }
    void ExpectOneBox(const std::string& text) {
        // Counts the boxes since the test began or last called Clear, so a test that expects a
        // second box must clear first. The assertion leaves only this helper, before Last() is
        // asked of an empty recorder.
        ASSERT_EQ(1u, m_boxes.Count());
        EXPECT_EQ(text, m_boxes.Last().text);
        EXPECT_EQ(kErrorBox, m_boxes.Last().type);
        EXPECT_EQ(0u, m_boxes.Last().helpId);
    }
    // The error TinyXML itself sets for a file it cannot open. LoadDataFile gives it for a missing
    // stored file and also for one that fails its check.
    static void ExpectOpeningError(const TiXmlDocument& doc) {
        EXPECT_TRUE(doc.Error());
        EXPECT_EQ(TiXmlBase::TIXML_ERROR_OPENING_FILE, doc.ErrorId());
        EXPECT_STREQ("Failed to open file", doc.ErrorDesc());
    }

    TempDirectory m_dir;
    MessageBoxRecorder m_boxes;
    ScopedApplicationName m_name{kAppName};
};

// Only an ending .xml with a name before it is exchanged: the folder "skin.xml" keeps its name,
// and ".xml" and "page.xml.temp" come back as they are. The letters before the ending keep their
// case.
TEST(DataFilePathTest, MapsXmlInAnyCaseToXdat) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"page.xml", "page.xdat"},
        {"PAGE.XML", "PAGE.xdat"},
        {"skin.xml\\Main.XmL", "skin.xml\\Main.xdat"},
        {"\xD6\xF7.xml", "\xD6\xF7.xdat"},
        {"a.xml", "a.xdat"},
        {".xml", ".xml"},
        {"page.xml.temp", "page.xml.temp"},
        {"page.xdat", "page.xdat"},
        {"xml", "xml"},
    };
    for (const auto& test : cases) {
        CString path;
        EXPECT_TRUE(GetDataFilePath(test.name, path));
        EXPECT_EQ(CString(test.path), path) << test.name;
    }
    // A refused name must leave the caller's string alone, so it starts with a value that a
    // clearing or assigning call would change.
    CString untouched("untouched");
    EXPECT_FALSE(GetDataFilePath("", untouched));
    EXPECT_FALSE(GetDataFilePath(nullptr, untouched));
    EXPECT_EQ(CString("untouched"), untouched);
}

TEST_F(DataFileTest, LoadsTheCheckedStoredFile) {
    WriteProtected("page.xdat", kPlainTemplate);
    TiXmlDocument doc;
    ASSERT_TRUE(LoadDataFile(&doc, File("page.xml").c_str()));
    ASSERT_NE(nullptr, doc.FirstChildElement());
    EXPECT_STREQ("page", doc.FirstChildElement()->Value());
    EXPECT_STREQ("1,2,3,4", doc.FirstChildElement()->Attribute("margins"));
    EXPECT_STREQ("\xD6\xF7", doc.FirstChildElement()->FirstChildElement()->Attribute("name"));
    // TinyXML keeps a document's file name as its value; here it is the path of the stored file,
    // not the .xml path passed in.
    EXPECT_EQ(File("page.xdat"), doc.Value());
    EXPECT_EQ(0u, m_boxes.Count());

    // Loading again replaces what the document held.
    ASSERT_TRUE(LoadDataFile(&doc, File("page.xml").c_str()));
    // A load that added to the document instead of replacing its contents would leave a second
    // page element beside the first.
    EXPECT_EQ(nullptr, doc.FirstChildElement()->NextSiblingElement());
}

TEST_F(DataFileTest, LoadsEveryFormThatSigningMakes) {
    const struct {
        const char* name;
        CString text;
    } cases[] = {
        {"no declaration", "<page a=\"1\" />"},
        {"line ends CR LF", "<?xml version=\"1.0\" ?>\r\n<page a=\"1\">\r\n</page>\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" ?><page a=\"1\" />"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        WriteProtected("page.xdat", test.text);
        TiXmlDocument doc;
        ASSERT_TRUE(LoadDataFile(&doc, File("page.xml").c_str())) << doc.ErrorDesc();
        EXPECT_STREQ("1", doc.FirstChildElement("page")->Attribute("a"));
    }
    // White space and a byte-order mark put before a protected text do not matter.
    const std::string stored = m_dir.Read("page.xdat");
    // The mark, space and line end are put around text that is already signed, so the check has to
    // pass over them.
    m_dir.Write("page.xdat", "\xEF\xBB\xBF \r\n" + stored + "\n");
    TiXmlDocument doc;
    EXPECT_TRUE(LoadDataFile(&doc, File("page.xml").c_str()));
    EXPECT_EQ(0u, m_boxes.Count());
    // The document was read as text with a byte-order mark, as from the file.
    EXPECT_TRUE(SaveXmlDocument(doc, File("copy.xml").c_str(), nullptr));
    // The document remembers the byte-order mark and saving writes it back: three bytes of mark
    // and the five of "<?xml" make the eight compared.
    EXPECT_EQ("\xEF\xBB\xBF<?xml", m_dir.Read("copy.xml").substr(0, 8));
}

TEST_F(DataFileTest, MissingStoredFileIsToldOnlyWhenThePlainOneExists) {
    TiXmlDocument doc;
    // With neither file present the failure shows only in the document's error. Once the plain
    // file exists, the same call also raises a box.
    EXPECT_FALSE(LoadDataFile(&doc, File("page.xml").c_str()));
    ExpectOpeningError(doc);
    EXPECT_EQ(0u, m_boxes.Count());

    m_dir.Write("page.xml", kPlainTemplate);
    TiXmlDocument again;
    EXPECT_FALSE(LoadDataFile(&again, File("page.xml").c_str()));
    ExpectOpeningError(again);
    ExpectOneBox(MissingMessage(File("page.xml")));

    // A folder in place of the stored file counts as missing.
    m_boxes.Clear();
    std::filesystem::create_directory(File("page.xdat"));
    EXPECT_FALSE(LoadDataFile(&again, File("page.xml").c_str()));
    ExpectOneBox(MissingMessage(File("page.xml")));
}

TEST_F(DataFileTest, DamagedFileIsRefusedAndTold) {
    WriteProtected("page.xdat", kPlainTemplate);
    const std::string stored = m_dir.Read("page.xdat");
    std::string edited = stored;
    // The replacement has the same length, so only the content differs from what was signed, not
    // the size or layout of the file.
    edited.replace(edited.find("1,2"), 3, "9,2");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"edited body", edited},
        {"element before the declaration", "<page margins=\"9,9,9,9\" />" + stored},
        {"no key", kPlainTemplate},
        {"empty", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_boxes.Clear();
        m_dir.Write("page.xdat", test.bytes);
        TiXmlDocument doc;
        EXPECT_FALSE(LoadDataFile(&doc, File("page.xml").c_str()));
        ExpectOpeningError(doc);
        // Nothing of the refused text may reach the document, not even the parts that are well
        // formed.
        EXPECT_EQ(nullptr, doc.FirstChildElement());
        ExpectOneBox(DamagedMessage(File("page.xdat")));
    }
}

TEST_F(DataFileTest, DamagedFileKeepsAnEarlierDocumentError) {
    m_dir.Write("page.xdat", kPlainTemplate);
    TiXmlDocument doc;
    doc.Parse("<unclosed");
    const int earlier = doc.ErrorId();
    // TinyXML keeps the first error of a document until it is cleared. Were the earlier error the
    // opening error itself, the comparison at the end would prove nothing.
    ASSERT_NE(TiXmlBase::TIXML_ERROR_OPENING_FILE, earlier);
    EXPECT_FALSE(LoadDataFile(&doc, File("page.xml").c_str()));
    EXPECT_EQ(earlier, doc.ErrorId());
}

TEST_F(DataFileTest, CheckedTextThatDoesNotParseGivesTinyXmlsError) {
    // The broken nesting is signed as it is, so the file passes its check and fails only in the
    // parser. That gives the parser's error and no box, as boxes here tell of missing or damaged
    // files.
    WriteProtected("page.xdat", "<?xml version=\"1.0\" ?><page><open></page>");
    TiXmlDocument doc;
    EXPECT_FALSE(LoadDataFile(&doc, File("page.xml").c_str()));
    EXPECT_TRUE(doc.Error());
    EXPECT_NE(TiXmlBase::TIXML_ERROR_OPENING_FILE, doc.ErrorId());
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(DataFileTest, NullOrEmptyNameDoesNothing) {
    TiXmlDocument doc;
    EXPECT_FALSE(LoadDataFile(&doc, ""));
    EXPECT_FALSE(LoadDataFile(&doc, nullptr));
    // The names are refused before the document is touched, so it does not even get the opening
    // error.
    EXPECT_FALSE(doc.Error());
    EXPECT_FALSE(SaveDataFile(&doc, ""));
    EXPECT_FALSE(SaveDataFile(&doc, nullptr));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(DataFileTest, SavedFileIsProtectedAndLoadsBack) {
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);
    ASSERT_TRUE(SaveDataFile(&doc, File("page.xml").c_str()));
    EXPECT_EQ(0u, m_boxes.Count());
    // Only the stored form remains: no plain page.xml and no temporary file.
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));

    const std::string stored = m_dir.Read("page.xdat");
    EXPECT_EQ(0u, stored.find("<?xml version=\"1.0\" encoding=\"GBK\"  key=\""));
    // The seven characters of "</page>" are the very last ones, so no line end follows the root
    // element.
    EXPECT_EQ("</page>", stored.substr(stored.size() - 7));
    _tagProtectContext context;
    EXPECT_EQ(XmlKeyState::Valid, CheckXmlText(CString(stored), context.m_strSalt, kAppName));

    TiXmlDocument loaded;
    ASSERT_TRUE(LoadDataFile(&loaded, File("page.xml").c_str()));
    TiXmlPrinter original, again;
    // The documents are compared as printed text. TinyXML's declaration keeps only version,
    // encoding and standalone, so the key in the stored file does not come back with the loaded
    // document.
    doc.Accept(&original);
    loaded.Accept(&again);
    EXPECT_EQ(original.Str(), again.Str());

    // Saving the loaded document again gives the same bytes.
    ASSERT_TRUE(SaveDataFile(&loaded, File("page.xml").c_str()));
    EXPECT_EQ(stored, m_dir.Read("page.xdat"));
}

TEST_F(DataFileTest, SaveIntoAMissingFolderFailsWithItsErrorNumber) {
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);
    EXPECT_FALSE(SaveDataFile(&doc, File("missing/page.xml").c_str()));
    // 2 is ENOENT, and the box names the .xdat path although the caller passed the .xml one.
    ExpectOneBox(SaveFailureMessage(File("missing/page.xdat"), 2));
}

TEST_F(DataFileTest, SaveOverAFolderFailsAsAccessDenied) {
    std::filesystem::create_directory(File("page.xdat"));
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);
    EXPECT_FALSE(SaveDataFile(&doc, File("page.xml").c_str()));
    // A folder in the way is reported as 13, the number of EACCES, the same as a file that may not
    // be written.
    ExpectOneBox(SaveFailureMessage(File("page.xdat"), 13));
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
}

TEST_F(DataFileTest, ByteOrderMarkIsSavedFirstAndProtectionRemovesIt) {
    TiXmlDocument doc;
    doc.Parse((std::string("\xEF\xBB\xBF") + kPlainTemplate).c_str());
    FILE* stream = PlatformFopen(File("plain.xml").c_str(), "w");
    ASSERT_NE(nullptr, stream);
    // Starts at a value that success does not give, so the 0 below shows that the call stored its
    // result.
    int error = -1;
    EXPECT_TRUE(SaveXmlDocument(doc, stream, &error));
    EXPECT_EQ(0, error);
    fclose(stream);
    EXPECT_EQ("\xEF\xBB\xBF<?xml", m_dir.Read("plain.xml").substr(0, 8));

    ASSERT_TRUE(SaveDataFile(&doc, File("page.xml").c_str()));
    // The same document, saved with protection, starts directly with the declaration, though the
    // plain save above wrote the mark first.
    EXPECT_EQ("<?xml", m_dir.Read("page.xdat").substr(0, 5));
}

TEST_F(DataFileTest, SaveToAFileNameReportsTheOpenError) {
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);
    int error = 0;
    EXPECT_FALSE(SaveXmlDocument(doc, File("missing/page.xdat").c_str(), &error));
    EXPECT_EQ(ENOENT, error);
    EXPECT_FALSE(SaveXmlDocument(doc, File("missing/page.xdat").c_str(), nullptr));
    // The variable still holds ENOENT from the first call, so the 0 shows that a success resets
    // it. The null pointer before it shows that the error number is optional.
    EXPECT_TRUE(SaveXmlDocument(doc, File("page.xdat").c_str(), &error));
    EXPECT_EQ(0, error);
    // SaveXmlDocument writes the text unsigned even under an .xdat name; signing is added by
    // SaveDataFile.
    EXPECT_EQ(kPlainTemplate, m_dir.Read("page.xdat"));
}

// A stored file that the process may not open for writing fails as that
// open does, with "access denied", and stays as it was.
TEST_F(DataFileTest, SaveRefusesAStoredFileItMayNotWrite) {
    WriteProtected("page.xdat", "<?xml version=\"1.0\" ?><page old=\"1\" />");
    const std::string before = m_dir.Read("page.xdat");
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);
    {
        // The fault matches only the stored file's own path, so the one hit shows that the save
        // tries to open that file and does not go by its temporary file alone.
        ScopedFileFault refused({.operation = FileOperation::Open, .path = File("page.xdat"),
                                 .error = EACCES, .match = FileFault::kExactPath});
        EXPECT_FALSE(SaveDataFile(&doc, File("page.xml").c_str()));
        EXPECT_EQ(1, refused.Hits());
        ExpectOneBox(SaveFailureMessage(File("page.xdat"), 13));
        EXPECT_EQ(before, m_dir.Read("page.xdat"));
        EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
    }

    // A user's save of root's read-only file, in a folder the user may write.
    ASSERT_EQ(0, chmod(File("page.xdat").c_str(), 0444));
    // The open folder matters: the user could create a temporary file there and rename it over the
    // stored one, since a rename needs rights to the folder and not to the file. Only the save's
    // own attempt to open the file can refuse.
    ASSERT_EQ(0, chmod(m_dir.Path().c_str(), 0777));
    // The first half left a box in the recorder, and the function below accepts exactly one.
    m_boxes.Clear();
    const int status = RunUnprivileged([&] {
        const bool saved = SaveDataFile(&doc, File("page.xml").c_str());
        const bool told = m_boxes.Count() == 1 &&
                          m_boxes.Last().text == SaveFailureMessage(File("page.xdat"), 13);
        // The outcome comes back as a number: 1 for a save that claimed success, 2 for a missing
        // or wrong box, 3 for both. So 0 means refused and told.
        return (saved ? 1 : 0) | (told ? 0 : 2);
    });
    if (status == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(0, status);
    EXPECT_EQ(before, m_dir.Read("page.xdat"));
    struct stat info = {};
    ASSERT_EQ(0, stat(File("page.xdat").c_str(), &info));
    // Still root's file with its old mode, so it was not replaced by a new file belonging to the
    // user.
    EXPECT_EQ(0u, info.st_uid);
    EXPECT_EQ(0444u, info.st_mode & 07777);
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
}

TEST_F(DataFileTest, SavedFileKeepsItsModeOwnerAndLink) {
    WriteProtected("skin/page.xdat", "<?xml version=\"1.0\" ?><page old=\"1\" />");
    const std::string stored = File("skin/page.xdat");
    // An owner and group unlike the test's own, so a replacement file that kept its creator's ids
    // would show. Giving a file away like this needs root.
    ASSERT_EQ(0, chown(stored.c_str(), 1234, 5678));
    ASSERT_EQ(0, chmod(stored.c_str(), 0640));
    // The relative target is resolved from the folder that holds the link, not from the current
    // one.
    std::filesystem::create_symlink("skin/page.xdat", File("link.xdat"));
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);

    ASSERT_TRUE(SaveDataFile(&doc, File("link.xml").c_str()));
    EXPECT_EQ(0u, m_boxes.Count());
    // A rename onto the link's own path would have put a plain file there and left skin/page.xdat
    // old. The save has to replace the file the link points to.
    EXPECT_TRUE(std::filesystem::is_symlink(File("link.xdat")));
    struct stat info = {};
    ASSERT_EQ(0, stat(stored.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(1234u, info.st_uid);
    EXPECT_EQ(5678u, info.st_gid);
    // The temporary file must be gone from the target's folder too, not just from the link's.
    EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(File("skin")));
    TiXmlDocument loaded;
    ASSERT_TRUE(LoadDataFile(&loaded, File("skin/page.xml").c_str()));
    // The old text had no itemset element, so finding one shows that the new content arrived
    // through the link.
    EXPECT_NE(nullptr, loaded.FirstChildElement("page")->FirstChildElement("itemset"));
}

// Another save of the same file, under way with its temporary file open,
// is neither stopped nor touched by this one.
TEST_F(DataFileTest, SavesAtOnceNeverShareATemporaryFile) {
    // The second name has the form of the save's own temporary names, six characters after the
    // dash. In the first round the save creates page.xdat, in the second it replaces it.
    for (const char* other : {"page.xdat.writing", "page.xdat.writing-Ab3dE9"}) {
        SCOPED_TRACE(other);
        m_dir.Write(other, "another save's half");
        // Kept open for exclusive use during the save, so an attempt to open or reuse this file
        // would fail.
        CFile held(File(other).c_str(), CFile::modeWrite | CFile::shareExclusive);
        TiXmlDocument doc;
        doc.Parse(kPlainTemplate);
        EXPECT_TRUE(SaveDataFile(&doc, File("page.xml").c_str()));
        EXPECT_EQ(0u, m_boxes.Count());
        held.Close();
        EXPECT_EQ("another save's half", m_dir.Read(other));
        // Removed so that the listing below, and the next round's, can hold nothing but the stored
        // file.
        std::filesystem::remove(File(other));
        EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
    }
}

// A save stopped at any of its steps leaves the stored file as it was and no
// file of its own behind.
TEST_F(DataFileTest, InterruptedSaveLeavesTheStoredFileIntact) {
    // A SaveFailure returns false with an error number in its box. A VerificationFailure, when
    // signing or checking the temporary file fails, returns true and only its box tells of it.
    enum class Outcome { SaveFailure, VerificationFailure };
    const std::string stored = File("page.xdat");
    // The save's own temporary file, and the one its protection writes the
    // signed text to.
    const std::string temporary = File("page.xdat.writing-??????");
    // Signing the temporary file goes through a temporary file of its own, so the endings add up,
    // as in page.xdat.writing-Ab3dE9.writing-Xy12Zw. Each question mark stands for one character
    // of the changing part.
    const std::string signedTemporary = temporary + ".writing-??????";
    // The rows follow the order of the save's steps: write the new file, sign it, read it back to
    // check it, rename it over the stored one. The check is the second read of the same file, so
    // its row lets one read succeed first. A new step in the save needs a row here.
    const struct {
        const char* step;
        FileFault fault;
        Outcome outcome;
        int error;  // the save failure's number; -1 for any non-zero one
    } cases[] = {
        {"opening the new file", {FileOperation::Open, temporary, EACCES}, Outcome::SaveFailure, 13},
        {"writing it", {FileOperation::Write, temporary, ENOSPC}, Outcome::SaveFailure, -1},
        {"closing it", {FileOperation::Close, temporary, EIO}, Outcome::SaveFailure, EIO},
        {"reading it to sign it", {FileOperation::Read, temporary}, Outcome::VerificationFailure, 0},
        {"writing the signed text", {FileOperation::Write, signedTemporary},
         Outcome::VerificationFailure, 0},
        {"flushing the signed text", {FileOperation::Flush, signedTemporary},
         Outcome::VerificationFailure, 0},
        {"putting the signed text in place", {FileOperation::Rename, signedTemporary},
         Outcome::VerificationFailure, 0},
        {"reading it to check it",
         {.operation = FileOperation::Read, .path = temporary, .succeedFirst = 1},
         Outcome::VerificationFailure, 0},
        {"putting it in place of the stored file",
         {.operation = FileOperation::Rename, .path = stored, .error = EIO},
         Outcome::SaveFailure, EIO},
    };
    WriteProtected("page.xdat", "<?xml version=\"1.0\" ?><page old=\"1\" />");
    const std::string before = m_dir.Read("page.xdat");
    TiXmlDocument doc;
    doc.Parse(kPlainTemplate);

    for (const auto& test : cases) {
        SCOPED_TRACE(test.step);
        m_boxes.Clear();
        FileFault fault = test.fault;
        // Temporary names differ from save to save and can only be matched by pattern; the stored
        // file's path is known in full.
        fault.match = fault.path == stored ? FileFault::kExactPath : FileFault::kPathPattern;
        ScopedFileFault installed(fault);

        const bool saved = SaveDataFile(&doc, File("page.xml").c_str());
        // Shows that the save reached the step and stopped there. Without it, a row whose fault
        // never matched could not be told from one that was handled.
        EXPECT_EQ(1, installed.Hits());
        EXPECT_EQ(before, m_dir.Read("page.xdat"));
        EXPECT_EQ(std::set<std::string>{"page.xdat"}, FolderEntries(m_dir.Path()));
        ASSERT_EQ(1u, m_boxes.Count());
        if (test.outcome == Outcome::VerificationFailure) {
            // The stored file is unchanged here although the call returns true, so the return
            // value alone does not say that the new text is in place.
            EXPECT_TRUE(saved);
            EXPECT_EQ(VerificationMessage(stored), m_boxes.Last().text);
        } else if (test.error >= 0) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(SaveFailureMessage(stored, test.error), m_boxes.Last().text);
        } else {
            EXPECT_FALSE(saved);
            // The save-failure message with some non-zero number.
            const std::string& text = m_boxes.Last().text;
            const std::string withZero = SaveFailureMessage(stored, 0);
            // With 0 the message ends in "0)", so dropping two characters leaves everything up to
            // the opening bracket.
            const std::string beforeNumber = withZero.substr(0, withZero.size() - 2);
            // rfind with position 0 can match only at the start, which makes this a test for the
            // beginning of the text.
            ASSERT_EQ(0u, text.rfind(beforeNumber, 0)) << text;
            const int error = std::atoi(text.c_str() + beforeNumber.size());
            EXPECT_NE(0, error);
            // atoi stops at the bracket, so "28)" gives 28. Building the message again from that
            // number also checks what follows it.
            EXPECT_EQ(SaveFailureMessage(stored, error), text);
        }
    }
    // The last fault ended with its loop round, so this save runs undisturbed and shows that the
    // failed ones left nothing that blocks it.
    EXPECT_TRUE(SaveDataFile(&doc, File("page.xml").c_str()));
    EXPECT_NE(before, m_dir.Read("page.xdat"));
}

}  // namespace
