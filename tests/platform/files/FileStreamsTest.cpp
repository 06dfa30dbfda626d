/*
 * Checks C streams opened through fopen_s and PlatformFopen, and the XML loading and saving built
 * on them. The first returns an error number and clears the caller's pointer; the second returns
 * null and sets errno. The tests cover error numbers, unchanged line ends, sharing between open
 * streams, and paths in GBK that lead to UTF-8 names on disk. TinyXML documents then pass through
 * such streams, and their text must come back byte for byte.
 */
#include "platform/files/FileStreams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/XmlFiles.h"
#include "tests/support/TempDirectory.h"

namespace {

// The same name twice: GBK for paths and XML text, UTF-8 for the entry on disk.
const char kDataGbk[] = "\xCA\xFD\xBE\xDD";
const char kDataUtf8[] = "\xE6\x95\xB0\xE6\x8D\xAE";

// Writes the text without its terminating null.
void Put(FILE* stream, const char* text) { fwrite(text, 1, std::strlen(text), stream); }

TEST(FileStreamsTest, SecureOpenReturnsTheRunTimeErrorNumbers) {
    TempDirectory dir;
    dir.Write("file.txt", "x");
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string path;
        const char* mode;
        int error;
    };
    // The numbers differ from what POSIX calls give: a file in the place of a folder is ENOENT,
    // not ENOTDIR, and opening a folder is EACCES, not EISDIR. An unknown or contradictory mode is
    // EINVAL, and the exclusive "wx" fails with EEXIST when the file is there.
    const Case cases[] = {
        {dir.Path() + "\\missing\\a.xml", "w", ENOENT},
        {dir.Path() + "\\missing.xml", "r", ENOENT},
        {dir.Path() + "\\file.txt\\a.xml", "w", ENOENT},
        {dir.Path() + "\\folder", "w", EACCES},
        {dir.Path() + "\\Folder", "rb", EACCES},
        {dir.Path() + "\\folder\\", "a", EACCES},
        {dir.Path() + "\\file.txt", "q", EINVAL},
        {dir.Path() + "\\file.txt", "rw", EINVAL},
        {dir.Path() + "\\file.txt", "wx", EEXIST},
        {"", "r", ENOENT},
    };
    for (const Case& c : cases) {
        // Starts from a pointer that is not null, so the null seen afterwards must have been
        // stored by the failing call.
        FILE* stream = reinterpret_cast<FILE*>(&dir);  // must be cleared
        EXPECT_EQ(c.error, fopen_s(&stream, c.path.c_str(), c.mode)) << c.path << " " << c.mode;
        EXPECT_EQ(nullptr, stream);
    }
    FILE* stream = nullptr;
    EXPECT_EQ(EINVAL, fopen_s(&stream, nullptr, "r"));
    EXPECT_EQ(EINVAL, fopen_s(&stream, dir.File("file.txt").c_str(), nullptr));
    EXPECT_EQ(EINVAL, fopen_s(nullptr, dir.File("file.txt").c_str(), "r"));
    // Cleared so that the number checked below can only come from this call.
    errno = 0;
    EXPECT_EQ(nullptr, PlatformFopen((dir.Path() + "\\folder").c_str(), "r"));
    EXPECT_EQ(EACCES, errno);
}

TEST(FileStreamsTest, StreamsAreBinaryInEveryMode) {
    TempDirectory dir;
    const std::string path = dir.Path() + "\\a.txt";
    FILE* stream = nullptr;
    // Even with "t" in the mode, "\n" is not widened to "\r\n" on writing, nor is "\r\n" narrowed
    // on reading.
    ASSERT_EQ(0, fopen_s(&stream, path.c_str(), "wt"));
    Put(stream, "a\nb\r\n");
    EXPECT_EQ(0, fclose(stream));
    EXPECT_EQ("a\nb\r\n", dir.Read("a.txt"));

    stream = PlatformFopen(path.c_str(), "a");
    ASSERT_NE(nullptr, stream);
    Put(stream, "c\n");
    fclose(stream);
    EXPECT_EQ("a\nb\r\nc\n", dir.Read("a.txt"));

    stream = PlatformFopen(path.c_str(), "r+");
    ASSERT_NE(nullptr, stream);
    // The zeroed buffer is longer than the 7 bytes in the file, so the text read is terminated for
    // the string comparison, and asking for 16 bytes runs into the end of the file.
    char bytes[16] = {};
    EXPECT_EQ(7u, fread(bytes, 1, sizeof(bytes), stream));
    EXPECT_STREQ("a\nb\r\nc\n", bytes);
    EXPECT_TRUE(feof(stream));
    // Moves back to the start so that "A" replaces the first byte. Without it the write would land
    // after the 7 bytes already read.
    fseek(stream, 0, SEEK_SET);
    Put(stream, "A");
    fclose(stream);
    EXPECT_EQ("A\nb\r\nc\n", dir.Read("a.txt"));
}

TEST(FileStreamsTest, WritingStreamDeniesOtherOpensUntilClosed) {
    TempDirectory dir;
    dir.Write("a.xdat", "old");
    const std::string path = dir.File("a.xdat");
    FILE* reader = nullptr;
    ASSERT_EQ(0, fopen_s(&reader, path.c_str(), "rb"));
    FILE* writer = nullptr;
    EXPECT_EQ(EACCES, fopen_s(&writer, path.c_str(), "w"));
    // Mode "w" empties a file on opening; the old text shows that the refusal came first.
    EXPECT_EQ("old", dir.Read("a.xdat"));
    FILE* shared = PlatformFopen(path.c_str(), "rb");  // reading beside a reader is fine
    ASSERT_NE(nullptr, shared);
    fclose(shared);
    fclose(reader);

    // Possible only now that both readers are closed. While this stream writes, even a reader is
    // turned away.
    ASSERT_EQ(0, fopen_s(&writer, path.c_str(), "w"));
    EXPECT_EQ(nullptr, PlatformFopen(path.c_str(), "rb"));
    fclose(writer);
    reader = PlatformFopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, reader);
    fclose(reader);
}

TEST(FileStreamsTest, TinyXmlRoundTripThroughLayerStreams) {
    TempDirectory dir;
    // Made under its UTF-8 name and reached below through the GBK spelling, so the open must
    // translate the path.
    std::filesystem::create_directory(dir.File(kDataUtf8));
    // Attribute text in GBK, stored byte for byte.
    const std::string text = std::string("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<page name=\"") +
                             kDataGbk + "\"><block class=\"List\">text</block></page>";
    TiXmlDocument source;
    source.Parse(text.c_str());
    ASSERT_FALSE(source.Error()) << source.ErrorDesc();

    const std::string path = dir.Path() + "\\" + kDataGbk + "\\Page.xml";
    FILE* out = nullptr;
    ASSERT_EQ(0, fopen_s(&out, path.c_str(), "w"));
    EXPECT_TRUE(source.SaveFile(out));
    // The last buffered bytes may reach the disk only here, so the result of closing counts as
    // part of saving.
    EXPECT_EQ(0, fclose(out));
    EXPECT_TRUE(dir.Exists(std::string(kDataUtf8) + "/Page.xml"));

    // Another separator and another case than when saving, yet the same file.
    FILE* in = PlatformFopen((dir.Path() + "/" + kDataGbk + "/PAGE.XML").c_str(), "rb");
    ASSERT_NE(nullptr, in);
    TiXmlDocument loaded;
    EXPECT_TRUE(loaded.LoadFile(in));
    fclose(in);
    const TiXmlElement* root = loaded.RootElement();
    ASSERT_NE(nullptr, root);
    // The attribute still holds GBK bytes: the translation applies to paths, never to the
    // contents.
    EXPECT_STREQ(kDataGbk, root->Attribute("name"));
    EXPECT_STREQ("text", root->FirstChildElement("block")->GetText());
}

TEST(FileStreamsTest, ByteOrderMarkIsWrittenBackWhenReadWithOne) {
    TempDirectory dir;
    dir.Write("bom.xml", "\xEF\xBB\xBF<a>1</a>");
    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlFile(document, (dir.Path() + "\\BOM.xml").c_str()));
    // The document keeps the path as the caller wrote it, not the stored name bom.xml.
    EXPECT_STREQ((dir.Path() + "\\BOM.xml").c_str(), document.Value());
    ASSERT_TRUE(SaveXmlFile(document, (dir.Path() + "\\copy.xml").c_str()));
    // The mark is remembered by the document between loading and saving. The newline at the end
    // was not in the source; it is added on writing.
    EXPECT_EQ("\xEF\xBB\xBF<a>1</a>\n", dir.Read("copy.xml"));
}

TEST(FileStreamsTest, LoadingAMissingFileSetsTinyXmlsOpeningError) {
    TempDirectory dir;
    TiXmlDocument document;
    const std::string path = dir.Path() + "\\missing.xml";
    EXPECT_FALSE(LoadXmlFile(document, path.c_str()));
    EXPECT_EQ(TiXmlBase::TIXML_ERROR_OPENING_FILE, document.ErrorId());
    EXPECT_STREQ("Failed to open file", document.ErrorDesc());
    // The path is kept in the document even though loading failed, so it can still be named in a
    // message.
    EXPECT_STREQ(path.c_str(), document.Value());
    EXPECT_FALSE(SaveXmlFile(document, (dir.Path() + "\\missing\\a.xml").c_str()));
}

}  // namespace
