#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pair {
    const char* gbk;
    const char* utf8;
};

// Texts that convert both ways without loss.
const Pair kPairs[] = {
    {"", ""},
    {"ColorTable.xml", "ColorTable.xml"},
    {"\xCA\xFD\xBE\xDD", "\xE6\x95\xB0\xE6\x8D\xAE"},                      // data
    {"\xCB\xCE\xCC\xE5", "\xE5\xAE\x8B\xE4\xBD\x93"},                      // SimSun's name
    {"\xC4\x41\xC4\x61", "\xE8\x85\x81\xE8\x85\xB6"},                      // letter trail bytes
    {"\x95\x5C\\a", "\xE6\x98\x9E\\a"},                                    // '\' trail byte
    {"a\xA3\xA1\xA3\xAC\xA1\xA3\n", "a\xEF\xBC\x81\xEF\xBC\x8C\xE3\x80\x82\n"},  // full-width marks
    {"\x80", "\xE2\x82\xAC"},                                              // the euro sign of 936
};

TEST(CodePageTest, GbkAndUtf8ConvertBothWays) {
    for (const Pair& pair : kPairs) {
        EXPECT_EQ(pair.utf8, GbkToUtf8(pair.gbk)) << pair.utf8;
        EXPECT_EQ(CString(pair.gbk), Utf8ToGbk(pair.utf8)) << pair.utf8;
        EXPECT_EQ(pair.utf8, GbkToUtf8Exactly(pair.gbk).value_or("(lost)")) << pair.utf8;
        EXPECT_TRUE(IsConvertibleGbk(pair.gbk)) << pair.utf8;
        EXPECT_TRUE(IsConvertibleUtf8(pair.utf8)) << pair.utf8;
    }
}

// Texts longer than the conversion's buffer of 1,024 bytes, with characters
// that straddle its end, and an unconvertible byte beyond it.
TEST(CodePageTest, LongTextsConvertWhole) {
    for (const std::string prefix : {"", "a", "ab"}) {
        std::string gbk = prefix, utf8 = prefix;
        std::u32string utf32(prefix.begin(), prefix.end());
        for (int i = 0; i < 1500; ++i) {
            gbk += "\xCA\xFD";
            utf8 += "\xE6\x95\xB0";
            utf32 += U'\u6570';
        }
        SCOPED_TRACE(prefix.size());
        EXPECT_EQ(utf8, GbkToUtf8(gbk.c_str()));
        EXPECT_EQ(CString(gbk), Utf8ToGbk(utf8.c_str()));
        EXPECT_EQ(utf32, GbkToUtf32(gbk.c_str()));
        EXPECT_TRUE(IsConvertibleGbk(gbk.c_str()));

        const std::string damaged = gbk + "\x81";  // a lead byte without its trail
        EXPECT_EQ(utf8 + "?", GbkToUtf8(damaged.c_str()));
        EXPECT_FALSE(IsConvertibleGbk(damaged.c_str()));
        const std::string damagedUtf8 = utf8 + "\xF0\x9F\x98\x80" + utf8;
        EXPECT_EQ(CString(gbk + "?" + gbk), Utf8ToGbk(damagedUtf8.c_str()));
    }
}

TEST(CodePageTest, Utf32GivesOneCodePointPerCharacter) {
    EXPECT_EQ(U"A\u6570\u636E", GbkToUtf32("A\xCA\xFD\xBE\xDD"));
    EXPECT_EQ(U"\u8141a", GbkToUtf32("\xC4\x41" "a"));
    EXPECT_EQ(U"", GbkToUtf32(nullptr));
}

TEST(CodePageTest, UnconvertibleBytesAreReplacedAndReported) {
    // A lead byte without its trail, and a character GBK cannot hold.
    EXPECT_FALSE(IsConvertibleGbk("ab\x81"));
    EXPECT_EQ(std::nullopt, GbkToUtf8Exactly("ab\x81"));
    EXPECT_EQ("ab?", GbkToUtf8("ab\x81"));
    EXPECT_EQ(U"ab\uFFFD", GbkToUtf32("ab\x81"));
    EXPECT_FALSE(IsConvertibleUtf8("x\xF0\x9F\x98\x80y"));
    // One '?' for the whole character.
    EXPECT_EQ(CString("x?y"), Utf8ToGbk("x\xF0\x9F\x98\x80y"));
    EXPECT_FALSE(IsConvertibleUtf8("\xFF"));
    EXPECT_EQ("", GbkToUtf8(nullptr));
    EXPECT_EQ(CString(), Utf8ToGbk(nullptr));
}

}  // namespace
