#include "platform/files/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A UTF-8 lead byte right before the end of the text, and after the end
// bytes that would parse as the rest of the element.
const char kLeadByteAtTheEnd[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"x\xEA\0zz\" c=\"1\"/>";
const size_t kLeadByteAtTheEndLength = sizeof(kLeadByteAtTheEnd) - 1;

TEST(XmlTextTest, NothingBeyondTheTextIsParsed) {
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(document, kLeadByteAtTheEnd, kLeadByteAtTheEndLength));
    EXPECT_TRUE(document.Error());
    const TiXmlElement* element = document.FirstChildElement("a");
    EXPECT_TRUE(!element || !element->Attribute("c"));

    TiXmlDocument loaded;
    EXPECT_FALSE(LoadXmlText(loaded, kLeadByteAtTheEnd, kLeadByteAtTheEndLength));
    element = loaded.FirstChildElement("a");
    EXPECT_TRUE(!element || !element->Attribute("c"));
}

TEST(XmlTextTest, TextWithoutATerminatorIsReadToItsLength) {
    // Every lead byte, at the very end of a buffer of exactly the text's
    // size: the parser never reads past the buffer.
    for (int lead : {0xC3, 0xE6, 0xF0}) {
        const std::string text = std::string("<a b=\"x") + char(lead);
        const std::vector<char> exact(text.begin(), text.end());
        TiXmlDocument document;
        EXPECT_FALSE(ParseXmlText(document, exact.data(), exact.size())) << lead;
    }
    const std::string element = "<a b=\"1\"/>";
    const std::vector<char> exact(element.begin(), element.end());
    TiXmlDocument document;
    ASSERT_TRUE(ParseXmlText(document, exact.data(), exact.size()));
    EXPECT_STREQ("1", document.FirstChildElement("a")->Attribute("b"));
}

TEST(XmlTextTest, ParseKeepsTheDocumentAndLoadEmptiesIt) {
    TiXmlDocument document;
    ASSERT_TRUE(ParseXmlText(document, "<a/>", 4));
    ASSERT_TRUE(ParseXmlText(document, "<b/>", 4));
    EXPECT_NE(nullptr, document.FirstChildElement("a"));
    EXPECT_NE(nullptr, document.FirstChildElement("b"));

    ASSERT_TRUE(LoadXmlText(document, "<c/>", 4));
    EXPECT_EQ(nullptr, document.FirstChildElement("a"));
    EXPECT_NE(nullptr, document.FirstChildElement("c"));
}

TEST(XmlTextTest, LoadTurnsLineEndsIntoLineFeeds) {
    const char text[] = "<a><!--1\r\n2\r3\n4--></a>";
    TiXmlDocument loaded;
    ASSERT_TRUE(LoadXmlText(loaded, text, sizeof(text) - 1));
    EXPECT_STREQ("1\n2\n3\n4", loaded.FirstChildElement("a")->FirstChild()->Value());

    TiXmlDocument parsed;
    ASSERT_TRUE(ParseXmlText(parsed, text, sizeof(text) - 1));
    EXPECT_STREQ("1\r\n2\r3\n4", parsed.FirstChildElement("a")->FirstChild()->Value());
}

// Returns at either end of a run, in pairs, last in the text and before a
// NUL: each with a line feed after it, or alone, is one line feed.
TEST(XmlTextTest, LoadTurnsEveryKindOfReturnIntoOneLineFeed) {
    struct Case {
        std::string comment;
        std::string expected;
    };
    const Case cases[] = {{"\r", "\n"},           {"\r\r", "\n\n"},     {"\r\n\r\n", "\n\n"},
                          {"\n\r", "\n\n"},       {"x\r\r\ny", "x\n\ny"}, {"\r\n\n\r", "\n\n\n"},
                          {"plain", "plain"}};
    for (const Case& c : cases) {
        const std::string text = "<a><!--" + c.comment + "--></a>";
        TiXmlDocument loaded;
        ASSERT_TRUE(LoadXmlText(loaded, text.data(), text.size())) << c.comment;
        EXPECT_EQ(c.expected, loaded.FirstChildElement("a")->FirstChild()->ValueStr()) << c.comment;
    }
    // A return last before the end of the text, and one before a NUL.
    const std::string endings[] = {std::string("<a/>\r"), std::string("<a/>\r\0\r", 7)};
    for (const std::string& text : endings) {
        TiXmlDocument loaded;
        ASSERT_TRUE(LoadXmlText(loaded, text.data(), text.size()));
        EXPECT_NE(nullptr, loaded.FirstChildElement("a"));
    }
}

TEST(XmlTextTest, EmptyTextIsAnEmptyDocument) {
    const std::string texts[] = {"", std::string("\0<a/>", 5)};
    for (const std::string& text : texts) {
        TiXmlDocument document;
        EXPECT_FALSE(LoadXmlText(document, text.data(), text.size()));
        EXPECT_EQ(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, document.ErrorId());
    }
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(document, nullptr, 0));
    EXPECT_EQ(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, document.ErrorId());
}

}  // namespace
