// Templates that the build protected with the protection tool.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFileTesting.h"
#include "datafiles/DataFile.h"
#include "datafiles/ProtectionRuns.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

const std::string kTemplates = ZARN_PROTECTED_TEMPLATES;

TEST(ProtectedTemplatesTest, LoadUnderThePagesApplicationName) {
    ScopedApplicationName name(kPageApplicationName);
    MessageBoxRecorder boxes;
    TiXmlDocument page;
    ASSERT_TRUE(LoadDataFile(&page, (kTemplates + "/main.xml").c_str()));
    const TiXmlElement* root = page.FirstChildElement("page");
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("4,5,6,7", root->Attribute("margins"));
    EXPECT_STREQ("\xD6\xF7\xD2\xB3", root->FirstChildElement("parameters")->FirstChildElement("title")->GetText());

    // A table stored as ColorTable is found under any case of its name.
    TiXmlDocument colors;
    ASSERT_TRUE(LoadDataFile(&colors, (kTemplates + "/skin/colortable.xml").c_str()));
    EXPECT_STREQ("#102030", colors.FirstChildElement()->FirstChildElement()->Attribute("rgb"));
    EXPECT_EQ(0u, boxes.Count());
}

TEST(ProtectedTemplatesTest, OnlyProtectedFilesWereMade) {
    EXPECT_TRUE(std::filesystem::exists(kTemplates + "/main.xdat"));
    // A template whose name is that of another one with ".staging" in it.
    EXPECT_TRUE(std::filesystem::exists(kTemplates + "/main.staging.xdat"));
    EXPECT_TRUE(std::filesystem::exists(kTemplates + "/skin/ColorTable.xdat"));
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kTemplates))
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(".xdat", entry.path().extension()) << entry.path();
        }
    EXPECT_EQ(3u, files);
}

TEST(ProtectedTemplatesTest, FailTheCheckUnderAnotherName) {
    ScopedApplicationName name("OtherHost");
    EXPECT_FALSE(CheckDataFile((kTemplates + "/main.xdat").c_str()));
}

}  // namespace
