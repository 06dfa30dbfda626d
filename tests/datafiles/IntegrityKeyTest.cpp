#include "datafiles/IntegrityKey.h"

#include <gtest/gtest.h>

#include "datafiles/Md5.h"
#include "datafiles/XmlDeclaration.h"

namespace {

const char kApp[] = "Perlwick";
// What TinyXML prints for a small template.
const char kSaved[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<page margins=\"1,2,3,4\">\n"
                      "    <itemset />\n</page>\n";
// This is kSaved from behind its declaration, without the final line end, which signing trims.
const char kSavedBody[] = "\n<page margins=\"1,2,3,4\">\n    <itemset />\n</page>";

// The results of the look-ups are not examined, so pass only text that is known to carry a key.
CString KeyOf(const CString& text) {
    CString decl, body, key;
    SplitXmlDeclaration(text, decl, body);
    GetDeclAttribute(decl, "key", key);
    return key;
}

class IntegrityKeyTest : public testing::Test {
protected:
    CString Sign(const CString& text, const char* app = kApp) {
        return SignXmlText(app, text, m_context);
    }
    XmlKeyState Check(const CString& text, const char* app = kApp) {
        return CheckXmlText(text, m_context.m_strSalt, app);
    }
    CString Material(const char* app = kApp) { return m_context.m_strSalt + app; }

    _tagProtectContext m_context;
};

TEST_F(IntegrityKeyTest, FirstSigningInsertsTheKeyBeforeTheClose) {
    // This is the text that gets digested. The expected result differs from it only in the value
    // of the key.
    const CString keyed =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"  key=\"" + Material() + "\" ?>" + kSavedBody;
    const CString expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"  key=\"" + Md5Hex(keyed) +
                             "\" ?>" + kSavedBody;
    EXPECT_EQ(expected, Sign(kSaved));
    EXPECT_EQ(XmlKeyState::Valid, Check(expected));
}

TEST_F(IntegrityKeyTest, ResigningReplacesOnlyTheKey) {
    const CString once = Sign(kSaved);
    // Signing puts the material back in place of the old key before it computes the digest, so the
    // old key has no influence and unchanged text keeps its key.
    EXPECT_EQ(once, Sign(once));

    CString edited = once;
    edited.Replace("1,2,3,4", "5,6,7,8");
    const CString again = Sign(edited);
    EXPECT_NE(KeyOf(once), KeyOf(again));
    CString expected = edited;
    expected.Replace(KeyOf(once), KeyOf(again));
    EXPECT_EQ(expected, again);
    EXPECT_EQ(XmlKeyState::Valid, Check(again));
}

TEST_F(IntegrityKeyTest, TextWithoutDeclarationGetsANewOne) {
    const CString body = "<page />";
    // The new declaration holds nothing but the key. The space, carriage return and space behind
    // it belong to the digested text, so changing them would change the key.
    const CString expected =
        "<?xml key=\"" + Md5Hex("<?xml key=\"" + Material() + "\" ?> \r " + body) + "\" ?> \r " +
        body;
    EXPECT_EQ(expected, Sign(body));
    EXPECT_EQ(XmlKeyState::Valid, Check(expected));
    // An unclosed declaration counts as none: the new one goes in front.
    const CString unclosed = Sign("<?xml version=\"1.0\" <page />");
    EXPECT_EQ(0, unclosed.Find("<?xml key=\""));
    EXPECT_GT(unclosed.Find(" \r <?xml version=\"1.0\" <page />"), 0);
    EXPECT_EQ(XmlKeyState::Valid, Check(unclosed));
}

TEST_F(IntegrityKeyTest, QuestionCloseBeforeTheDeclarationIsNoDeclaration) {
    // The first "?>" stands before "<?xml" and cannot close it. The text therefore counts as
    // having no declaration, although a proper one follows.
    const CString text = "?><?xml version=\"1.0\" ?><page />";
    EXPECT_EQ(XmlKeyState::NoKey, Check(text));
    const CString signedText = Sign(text);
    EXPECT_EQ(0, signedText.Find("<?xml key=\""));
    EXPECT_EQ(XmlKeyState::Valid, Check(signedText));
}

TEST_F(IntegrityKeyTest, ByteOrderMarkAndWhiteSpaceAroundAreDropped) {
    const CString plain = Sign(kSaved);
    EXPECT_EQ(plain, Sign(CString("\xEF\xBB\xBF") + kSaved));
    EXPECT_EQ(plain, Sign(CString(" \r\n\t") + kSaved + "\r\n \n"));
    EXPECT_EQ(0, plain.Find("<?xml"));
    // White space leading the body stays.
    EXPECT_EQ('\n', plain[plain.Find("?>") + 2]);
}

TEST_F(IntegrityKeyTest, EmptyTextSignsAsEmpty) { EXPECT_EQ(CString(), Sign("")); }

TEST_F(IntegrityKeyTest, CheckOutcomes) {
    const CString good = Sign(kSaved);
    CString upperKey = good;
    // The 5 is the length of key=" and leads to the first of the 32 hex digits; the loop raises
    // only the letters among them.
    const int key = good.Find("key=\"") + 5;
    for (int i = key; i < key + 32; ++i)
        if (upperKey[i] >= 'a' && upperKey[i] <= 'f') upperKey.SetAt(i, upperKey[i] - 32);
    CString changedByte = good;
    // The text ends in </page>, so this turns its g into X. The check compares digests and does
    // not parse, so the broken tag does not matter.
    changedByte.SetAt(good.GetLength() - 3, 'X');
    CString keyCase = good;
    keyCase.Replace("key=", "KEY=");

    // White space at either end is trimmed, but inside the text it counts. A byte-order mark is
    // dropped only as the very first bytes: after a space it belongs to the text and changes the
    // digest. NoKey means that the look-up found no key attribute, Changed that it found one that
    // does not fit.
    struct {
        const char* name;
        CString text;
        XmlKeyState state;
    } cases[] = {
        {"as signed", good, XmlKeyState::Valid},
        {"upper-case key", upperKey, XmlKeyState::Valid},
        {"trailing white space", good + " \r\n\t", XmlKeyState::Valid},
        {"byte-order mark and white space before", "\xEF\xBB\xBF\r\n " + good, XmlKeyState::Valid},
        {"changed byte", changedByte, XmlKeyState::Changed},
        {"byte added to the body", good + "x", XmlKeyState::Changed},
        {"white space added inside", good.Left(good.GetLength() - 1) + " >", XmlKeyState::Changed},
        {"element before the declaration", "<page/>" + good, XmlKeyState::Changed},
        {"byte-order mark after white space", " \xEF\xBB\xBF" + good, XmlKeyState::Changed},
        {"attribute name in another case", keyCase, XmlKeyState::NoKey},
        {"no declaration", "<page />", XmlKeyState::NoKey},
        {"declaration without key", kSaved, XmlKeyState::NoKey},
        {"empty", "", XmlKeyState::NoKey},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.state, Check(test.text));
    }
}

TEST_F(IntegrityKeyTest, SpacedKeyAttributeIsNeverReplaced) {
    const CString spaced = "<?xml version=\"1.0\" key = \"0123\" ?><page />";
    // The look-up accepts spaces around the equals sign, so a key is found and the verdict is
    // Changed, not NoKey. Signing then neither inserts a second key nor replaces this one, and the
    // text comes back as it was.
    EXPECT_EQ(XmlKeyState::Changed, Check(spaced));
    EXPECT_EQ(spaced, Sign(spaced));
}

TEST_F(IntegrityKeyTest, SaltNeverStaysInTheSignedText) {
    // "key" first stands inside the encoding's value, with a single quote
    // after it: the key is inserted, but the look-up then finds the wrong
    // value, so the digest does not replace the material.
    const CString text = "<?xml version=\"1.0\" encoding=\"monkey\" ?><page />";
    const CString signedText = Sign(text);
    EXPECT_EQ(-1, signedText.Find(m_context.m_strSalt));
    // The digest is taken with the material in the inserted attribute, and the result holds the
    // digest there.
    const CString keyed = "<?xml version=\"1.0\" encoding=\"monkey\"  key=\"" + Material() +
                          "\" ?><page />";
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"monkey\"  key=\"" + Md5Hex(keyed) + "\" ?><page />",
              signedText);
    EXPECT_EQ(XmlKeyState::Changed, Check(signedText));
}

// Declarations that hold "key" in another form than a key attribute.
const char* const kKeyInAnotherForm[] = {
    "<?xml v=\"key=\"?><page />",
    "<?xml key=\"abc ?><page />",
    "<?xml version=\"1.0\" key = \"x\" ?><page />",
    "<?xml version=\"1.0\" note=\"key\" ?><page />",
    "<?xml version=\"1.0\" note=\"a key=b\" ?><page />",
};

TEST_F(IntegrityKeyTest, KeyInAnotherFormNeverLeavesTheMaterialInTheText) {
    for (const char* text : kKeyInAnotherForm) {
        SCOPED_TRACE(text);
        for (const char* app : {kApp, ""}) {
            const CString signedText = Sign(text, app);
            EXPECT_EQ(-1, signedText.Find(m_context.m_strSalt)) << signedText.GetString();
            EXPECT_NE(XmlKeyState::Valid, Check(signedText, app));
        }
    }
}

TEST_F(IntegrityKeyTest, KeyDependsOnApplicationNameAndSalt) {
    const CString signedText = Sign(kSaved);
    // Another name or another salt gives the same verdict as edited text, so a file signed under
    // one application name does not pass under another.
    EXPECT_EQ(XmlKeyState::Changed, Check(signedText, "OtherHost"));
    EXPECT_EQ(XmlKeyState::Changed, CheckXmlText(signedText, "otherslt", kApp));

    // With no application name the material is the salt alone.
    const CString unnamed = Sign(kSaved, "");
    EXPECT_EQ(unnamed, Sign(kSaved, nullptr));
    EXPECT_EQ(XmlKeyState::Valid, Check(unnamed, nullptr));
    CString withSaltOnly(kSaved);
    withSaltOnly.Replace("UTF-8\" ?>", "UTF-8\"  key=\"" + m_context.m_strSalt + "\" ?>");
    // Signing trims the end before it computes the digest, so the expected text must lose the last
    // line end of kSaved too.
    withSaltOnly.TrimRight();
    EXPECT_NE(-1, unnamed.Find(Md5Hex(withSaltOnly)));
}

TEST_F(IntegrityKeyTest, GbkTextIsSignedByteForByte) {
    const CString text = "<?xml version=\"1.0\" encoding=\"GBK\" ?><page name=\"\xCA\xFD\xBE\xDD\" />";
    const CString signedText = Sign(text);
    EXPECT_EQ(XmlKeyState::Valid, Check(signedText));
    CString otherCharacter = signedText;
    // Only the second byte of a two-byte character changes. The digest works on bytes, so this
    // counts as a change without any knowledge of the encoding.
    otherCharacter.Replace("\xCA\xFD", "\xCA\xFE");
    EXPECT_EQ(XmlKeyState::Changed, Check(otherCharacter));
}

}  // namespace
