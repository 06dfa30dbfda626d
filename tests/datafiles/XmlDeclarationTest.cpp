/*
 * Pins how the helpers split an XML declaration from its text and read, insert or replace
 * attributes in it. They work by searching the text, not by parsing it, so the cases concentrate
 * on where a match is found and on the exact spacing left behind.
 */
#include "datafiles/XmlDeclaration.h"

#include <gtest/gtest.h>

namespace {

// One input with the two parts expected from it; where decl is empty, body is the whole input.
struct SplitCase {
    const char* text;
    const char* decl;
    const char* body;
};

// What stands before the declaration, such as the byte order mark and space in the second case,
// ends up in neither part. A line feed after it stays at the start of the body.
TEST(XmlDeclarationTest, SplitsAtTheFirstDeclaration) {
    const SplitCase cases[] = {
        {"<?xml version=\"1.0\" ?>\n<a/>", "<?xml version=\"1.0\" ?>", "\n<a/>"},
        {"\xEF\xBB\xBF <?xml ?><a/>", "<?xml ?>", "<a/>"},
        {"<a/>", "", "<a/>"},
        {"<?xml version=\"1.0\" <a/>", "", "<?xml version=\"1.0\" <a/>"},
        // A "?>" before the "<?xml" leaves no declaration, as if there were none.
        {"<?pi ?><?xml version=\"1.0\"?><a/>", "", "<?pi ?><?xml version=\"1.0\"?><a/>"},
        {"<?xml a=\"1\"?><?xml b=\"2\"?>", "<?xml a=\"1\"?>", "<?xml b=\"2\"?>"},
        {"", "", ""},
    };
    for (const SplitCase& test : cases) {
        SCOPED_TRACE(test.text);
        // Both outputs start with old text, so a case that expects an empty part also shows that
        // it was cleared.
        CString decl("stale"), body("stale");
        SplitXmlDeclaration(test.text, decl, body);
        EXPECT_EQ(CString(test.decl), decl);
        EXPECT_EQ(CString(test.body), body);
    }
}

TEST(XmlDeclarationTest, GetsTheValueAfterTheFirstOccurrenceOfTheName) {
    CString value("untouched");
    EXPECT_TRUE(GetDeclAttribute("<?xml version=\"1.0\" key=\"abc\" ?>", "key", value));
    EXPECT_EQ(CString("abc"), value);
    EXPECT_TRUE(GetDeclAttribute("<?xml key = \"spaced\" ?>", "key", value));
    EXPECT_EQ(CString("spaced"), value);
    // The name is found anywhere, also inside another attribute's name.
    EXPECT_TRUE(GetDeclAttribute("<?xml monkey=\"m\" key=\"k\" ?>", "key", value));
    // The search for "key" first hits the end of "monkey", so the value is "m" and not "k".
    EXPECT_EQ(CString("m"), value);

    // A missing name, an unquoted value, a missing closing quote and an empty text all return
    // false and leave the caller's value as it was.
    value = "untouched";
    EXPECT_FALSE(GetDeclAttribute("<?xml version=\"1.0\" ?>", "key", value));
    EXPECT_FALSE(GetDeclAttribute("<?xml key=abc ?>", "key", value));
    EXPECT_FALSE(GetDeclAttribute("<?xml key=\"abc ?>", "key", value));
    EXPECT_FALSE(GetDeclAttribute("", "key", value));
    EXPECT_EQ(CString("untouched"), value);
}

TEST(XmlDeclarationTest, InsertsBeforeTheCloseOrMakesANewDeclaration) {
    CString decl("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    EXPECT_TRUE(InsertDeclAttribute(decl, "key", "K"));
    // The new attribute brings a space on each side, so a declaration that already had one before
    // its close now has two.
    EXPECT_EQ(CString("<?xml version=\"1.0\" encoding=\"UTF-8\"  key=\"K\" ?>"), decl);

    CString none;
    EXPECT_TRUE(InsertDeclAttribute(none, "key", "K"));
    EXPECT_EQ(CString("<?xml key=\"K\" ?> \r "), none);
    // The declaration takes 16 characters, and the space, carriage return and space after it make
    // 19.
    EXPECT_EQ(19, none.GetLength());  // the carriage return comes without a line feed
}

TEST(XmlDeclarationTest, SetReplacesEveryExactOccurrenceOrInserts) {
    CString decl("<?xml key=\"old\" x=\"1\" key=\"old\" ?>");
    EXPECT_TRUE(SetDeclAttribute(decl, "key", "new"));
    EXPECT_EQ(CString("<?xml key=\"new\" x=\"1\" key=\"new\" ?>"), decl);

    // With spaces around the equals sign the text stays as it is and the call still returns true,
    // so the result does not tell whether anything was replaced.
    CString spaced("<?xml key = \"old\" ?>");
    EXPECT_TRUE(SetDeclAttribute(spaced, "key", "new"));
    EXPECT_EQ(CString("<?xml key = \"old\" ?>"), spaced);

    CString without("<?xml version=\"1.0\"?>");
    EXPECT_TRUE(SetDeclAttribute(without, "key", "new"));
    EXPECT_EQ(CString("<?xml version=\"1.0\" key=\"new\" ?>"), without);
}

}  // namespace
