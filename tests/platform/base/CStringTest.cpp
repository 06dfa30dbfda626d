#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/base/CLocale.h"

namespace {

// "\xC4\x41" is a double-byte GBK character whose trail byte is the code of
// 'A'; case rules must leave it alone.
const char kLetterTrail[] = "\xC4\x41";

TEST(CStringTest, NullPointerGivesEmptyString) {
    CString text(static_cast<const char*>(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ("", text);
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(0, text.GetLength());
}

TEST(CStringTest, CaseFoldingStepsOverDoubleByteCharacters) {
    CString text = CString("Ab") + kLetterTrail + "Cd";
    text.MakeLower();
    EXPECT_EQ(CString("ab") + kLetterTrail + "cd", text);
    text.MakeUpper();
    EXPECT_EQ(CString("AB") + kLetterTrail + "CD", text);

    // The last lead byte, 0xFE, with a letter as its trail byte; a lead
    // byte that ends the text; and 0xFF, which leads nothing.
    const struct {
        const char* text;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"X\xFE\x41Y\xFE\x61", "x\xFE\x41y\xFE\x61", "X\xFE\x41Y\xFE\x61"},
        {"Ab\xFE", "ab\xFE", "AB\xFE"},
        {"\xFF\x41\xFFz", "\xFF\x61\xFFz", "\xFF\x41\xFFZ"},
    };
    for (const auto& test : cases) {
        CString folded(test.text);
        EXPECT_EQ(CString(test.lower), folded.MakeLower()) << test.lower;
        EXPECT_EQ(CString(test.upper), folded.MakeUpper()) << test.upper;
    }
}

TEST(CStringTest, CompareNoCaseKeepsTrailBytesExact) {
    EXPECT_EQ(0, CString("ItemSet").CompareNoCase("itemset"));
    EXPECT_EQ(0, CString(kLetterTrail).CompareNoCase(kLetterTrail));
    // Same characters but a trail byte differing only in "case" is another
    // character.
    EXPECT_NE(0, CString("\xC4\x41").CompareNoCase("\xC4\x61"));
    EXPECT_NE(0, CString("a").CompareNoCase("ab"));
    // Case is folded before ordering: as raw bytes 'a' (0x61) would come after 'B' (0x42).
    EXPECT_LT(CString("a").CompareNoCase("B"), 0);
}

TEST(CStringTest, TrimRemovesExactlyTheSixBlanks) {
    CString text(" \t\n\v\f\rx\xA1\xA1 \r");
    text.Trim();
    // The GBK ideographic space is not white space here.
    EXPECT_EQ(CString("x\xA1\xA1"), text);
    // A0 is the no-break space in Latin-1, which a locale-dependent blank test could accept; it
    // has to stay.
    CString nbsp("\xA0y\xA0");
    nbsp.Trim();
    EXPECT_EQ(CString("\xA0y\xA0"), nbsp);
}

TEST(CStringTest, SearchAndEdit) {
    CString path("a.xdat\\b.xdat");
    EXPECT_EQ(1, path.Find(".xdat"));
    // Starting at index 2 passes over the match at 1. The next one follows "a.xdat" (0 to 5), the
    // backslash at 6 and 'b' at 7.
    EXPECT_EQ(8, path.Find(".xdat", 2));
    EXPECT_EQ(-1, path.Find("zz"));
    EXPECT_EQ(6, path.ReverseFind('\\'));
    EXPECT_EQ(2, path.Replace(".xdat", ".bak"));
    EXPECT_EQ(CString("a.bak\\b.bak"), path);

    CString text("abc");
    text.Insert(1, "XY");
    EXPECT_EQ(CString("aXYbc"), text);
    // An index past the end appends.
    text.Insert(99, '!');
    EXPECT_EQ(CString("aXYbc!"), text);
    text.Delete(1, 2);
    EXPECT_EQ(CString("abc!"), text);
    EXPECT_EQ(CString("ab"), text.Left(2));
    EXPECT_EQ(CString("c!"), text.Mid(2));
    EXPECT_EQ(CString("b"), text.Mid(1, 1));
    EXPECT_EQ(CString("!"), text.Right(1));
    // Counts out of range are clamped: a negative one gives an empty string, one beyond the length
    // the whole text.
    EXPECT_EQ(CString(""), text.Left(-1));
    EXPECT_EQ(CString("abc!"), text.Right(10));
}

TEST(CStringTest, BufferWithExplicitLengthKeepsEmbeddedBytes) {
    CString text;
    char* buffer = text.GetBuffer(5 + 1);
    memcpy(buffer, "ab\0cd", 5);
    // The length must be passed here, since measuring up to the first null byte would give 2.
    text.ReleaseBuffer(5);
    EXPECT_EQ(5, text.GetLength());
    CString shortText;
    strcpy(shortText.GetBuffer(10), "xy");
    shortText.ReleaseBuffer();
    EXPECT_EQ(CString("xy"), shortText);
}

void ExpectCLocaleNumbers() {
    CString text;
    text.Format("%.3f|%d|%s", 0.125, -7, "x");
    EXPECT_EQ(CString("0.125|-7|x"), text);
    double value = 0;
    EXPECT_EQ(1, ScanCLocale("0.46", "%lf", &value));
    EXPECT_DOUBLE_EQ(0.46, value);
}

// Puts the process's number locale back when it goes.
class NumericLocaleRestorer {
public:
    // A null locale only queries. The name is copied because a later setlocale call may overwrite
    // the returned string.
    NumericLocaleRestorer() : m_saved(setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocaleRestorer() { setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST(CStringTest, FormatUsesTheCLocaleWhateverTheProcessLocale) {
    ExpectCLocaleNumbers();
    // Declared before the locale changes, so the skip and a failed assertion, which both return
    // early, still restore it.
    NumericLocaleRestorer restorer;
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // Without a decimal comma in force the second run would prove nothing.
    ASSERT_STREQ(",", localeconv()->decimal_point);
    ExpectCLocaleNumbers();
}

TEST(CStringTest, ComparisonIsExactAndOrdered) {
    EXPECT_TRUE(CString("Key") == "Key");
    EXPECT_TRUE(CString("Key") != "key");
    EXPECT_TRUE(CString("B") < CString("a"));
    // As a signed char B0 would be negative and sort before 'a'.
    EXPECT_TRUE(CString("a") < CString("\xB0\xA1"));  // unsigned bytes
}

}  // namespace
