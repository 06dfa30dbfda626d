/*
 * Checks how GetApplicationName derives a name from the executable's path and keeps it in
 * g_strApplicationName. The path is replaced through SetModuleFileNameOverride. A name that is
 * already set wins over the path, so a test that wants a new derivation has to empty the global
 * first. Both the override and the name are process-wide, and the fixture undoes them after each
 * test.
 */
#include "datafiles/ApplicationName.h"

#include <gtest/gtest.h>

#include <string>

#include "DataFileTesting.h"
#include "platform/files/ModuleFileName.h"

namespace {

class ApplicationNameTest : public testing::Test {
protected:
    ~ApplicationNameTest() override { SetModuleFileNameOverride(nullptr); }
    ScopedApplicationName m_name{""};
};

TEST_F(ApplicationNameTest, TakesTheExecutablesNameWithoutFolderExtensionAndDebugMark) {
    // The mark _d goes only together with an extension: Host_d.exe gives Host, while Host_d stays
    // whole. A name that would become empty is kept, so _d.exe gives _d and .hidden stays .hidden.
    const struct {
        const char* executable;
        const char* name;
    } cases[] = {
        {"C:\\App\\Host.exe", "Host"},
        {"C:\\App\\Host_d.exe", "Host"},
        {"C:\\App\\Host", "Host"},
        {"C:\\App\\Host_d", "Host_d"},
        {"\\opt\\app\\Host", "Host"},
        {"/opt/app/Host", "Host"},
        {"C:\\App.v2\\Host", "Host"},
        {"C:\\App\\.hidden", ".hidden"},
        {"C:\\App\\_d.exe", "_d"},
        {"C:\\App\\a_d.exe", "a"},
        {"C:\\App\\Host.D.exe", "Host.D"},
        {"Host.exe", "Host"},
        // A trail byte that is the code of '\' is part of its character.
        {"C:\\\xD6\xF7\x95\x5C.exe", "\xD6\xF7\x95\x5C"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.executable);
        g_strApplicationName.Empty();
        SetModuleFileNameOverride(test.executable);
        EXPECT_EQ(CString(test.name), GetApplicationName());
        EXPECT_EQ(CString(test.name), g_strApplicationName);
    }
}

TEST_F(ApplicationNameTest, FirstWriterWins) {
    SetModuleFileNameOverride("C:\\App\\Host.exe");
    g_strApplicationName = kPageApplicationName;
    EXPECT_EQ(CString("Perlwick"), GetApplicationName());
    g_strApplicationName.Empty();
    EXPECT_EQ(CString("Host"), GetApplicationName());
    SetModuleFileNameOverride("C:\\App\\Other.exe");
    EXPECT_EQ(CString("Host"), GetApplicationName());
}

TEST_F(ApplicationNameTest, NoExecutablePathLeavesItEmptyUntilOneComes) {
    SetModuleFileNameOverride("");
    EXPECT_TRUE(GetApplicationName().IsEmpty());
    SetModuleFileNameOverride("C:\\App\\Host.exe");
    EXPECT_EQ(CString("Host"), GetApplicationName());
}

TEST_F(ApplicationNameTest, OverlongPathIsCutToItsReturnedLength) {
    // The cut leaves MAX_PATH - 1 characters, 3 of them for the drive and its backslash: with
    // MAX_PATH at 260, 256 of the 300 letters remain.
    const std::string path = "C:\\" + std::string(300, 'f') + "\\Host.exe";
    SetModuleFileNameOverride(path.c_str());
    // The path is cut within its folder, whose cut name becomes the name.
    EXPECT_EQ(CString(std::string(MAX_PATH - 1 - 3, 'f')), GetApplicationName());
}

// No override is set here, so this depends on the test program being built under the name
// datafiles_tests.
TEST_F(ApplicationNameTest, RealExecutableGivesItsName) {
    EXPECT_EQ(CString("datafiles_tests"), GetApplicationName());
}

}  // namespace
