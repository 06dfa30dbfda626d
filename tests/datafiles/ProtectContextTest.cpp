/*
 * Checks the settings that protection runs start from: the values of a new _tagProtectContext, the
 * salt that SetDataFileSalt gives to contexts built later, and the tidying of a file extension.
 * The salt outlives any single context, so tests that change it use a fixture that puts the
 * earlier one back.
 */
#include "datafiles/ProtectContext.h"

#include <gtest/gtest.h>

#include "datafiles/IntegrityKey.h"
#include "datafiles/ProtectionRuns.h"

namespace {

TEST(ProtectContextTest, StartsEmpty) {
    _tagProtectContext context;
    EXPECT_EQ(8, context.m_strSalt.GetLength());
    EXPECT_EQ(nullptr, context.m_pReport);
    EXPECT_EQ(CString(".xdat"), context.m_strExtension);
    EXPECT_EQ(0, context.m_nTotal);
    EXPECT_EQ(0, context.m_nFailed);
    EXPECT_EQ(0, context.m_nSucceeded);
}

class SaltSettingTest : public testing::Test {
protected:
    // m_default is built before the test body runs and so keeps the salt then in force. Without
    // this step later tests would sign with the changed one.
    void TearDown() override { ASSERT_TRUE(SetDataFileSalt(m_default.m_strSalt)); }
    const _tagProtectContext m_default;
};

TEST_F(SaltSettingTest, NewRunsTakeTheSetSalt) {
    const CString text = "<?xml version=\"1.0\" ?><page />";
    _tagProtectContext before;
    const CString signedBefore = SignXmlText("Host", text, before);

    ASSERT_TRUE(SetDataFileSalt("Ab3$ ~x9"));
    _tagProtectContext after;
    EXPECT_EQ(CString("Ab3$ ~x9"), after.m_strSalt);
    const CString signedAfter = SignXmlText("Host", text, after);
    EXPECT_NE(signedBefore, signedAfter);
    EXPECT_EQ(XmlKeyState::Valid, CheckXmlText(signedAfter, after.m_strSalt, "Host"));
    // The old text still has a key, only one made with another salt, so it counts as changed and
    // not as lacking a key.
    EXPECT_EQ(XmlKeyState::Changed, CheckXmlText(signedBefore, after.m_strSalt, "Host"));
}

TEST_F(SaltSettingTest, RefusesAnythingButEightPrintableCharacters) {
    // The cast gives the list a single element type. The last three entries are eight bytes long,
    // so they are refused for their content alone.
    for (const char* bad : {static_cast<const char*>(nullptr), "", "short", "ninechars",
                            "quote\"is", "tab\tchar", "\xCA\xFD\xBE\xDD\xCA\xFD\xBE\xDD"}) {
        SCOPED_TRACE(bad ? bad : "null");
        EXPECT_FALSE(SetDataFileSalt(bad));
        EXPECT_EQ(m_default.m_strSalt, _tagProtectContext().m_strSalt);
    }
}

// Leading wildcards, separators and dots go, as does white space at the end, while an inner dot
// stays. If nothing is left, the result is .xml.
TEST(NormalizeExtensionTest, OneDotAndTheExtensionsOwnCharacters) {
    const struct {
        const char* given;
        const char* normal;
    } cases[] = {
        {".xdat", ".xdat"}, {"*.xdat", ".xdat"}, {"xdat", ".xdat"}, {" |?\\/+..xdat \r\n", ".xdat"},
        {"", ".xml"},       {"*.", ".xml"},      {"x.y", ".x.y"},
    };
    for (const auto& test : cases) {
        CString extension(test.given);
        NormalizeExtension(extension);
        EXPECT_EQ(CString(test.normal), extension) << test.given;
    }
}

}  // namespace
