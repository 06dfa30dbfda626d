/*
 * Checks the module path that GetModuleFileNameA reports: the running executable, compared with
 * /proc/self/exe in backslash form, or the string given to SetModuleFileNameOverride. The override
 * outlasts the call that sets it, so the fixture clears it after each test.
 */
#include "platform/files/ModuleFileName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/files/FileOperations.h"
#include "platform/files/PathResolver.h"

namespace {

class ModuleFileNameTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so the next test starts from the real path.
    void TearDown() override { SetModuleFileNameOverride(nullptr); }
};

TEST_F(ModuleFileNameTest, ReportsTheRunningExecutableInSystemForm) {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    const std::string expected = ToSystemPath(std::filesystem::read_symlink("/proc/self/exe").c_str()).str();
    EXPECT_EQ(expected, buffer);
    EXPECT_EQ(std::strlen(buffer), length);
    EXPECT_EQ('\\', buffer[0]);
    EXPECT_TRUE(PathFileExistsA(buffer));
}

TEST_F(ModuleFileNameTest, TestsCanSetThePathAndGoBack) {
    char buffer[MAX_PATH];
    SetModuleFileNameOverride("C:\\App\\Host_d.exe");
    EXPECT_EQ(17u, GetModuleFileNameA(nullptr, buffer, MAX_PATH));
    EXPECT_STREQ("C:\\App\\Host_d.exe", buffer);

    // An empty override counts as a set path of length 0; null is what brings the real path back.
    SetModuleFileNameOverride("");
    EXPECT_EQ(0u, GetModuleFileNameA(nullptr, buffer, MAX_PATH));
    EXPECT_STREQ("", buffer);

    SetModuleFileNameOverride(nullptr);
    EXPECT_GT(GetModuleFileNameA(nullptr, buffer, MAX_PATH), 0u);
    EXPECT_STRNE("", buffer);
}

TEST_F(ModuleFileNameTest, ShortBufferGetsACutTerminatedPath) {
    SetModuleFileNameOverride("C:\\App\\Host.exe");
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // Size 5 holds four characters and the NUL, yet the cut call returns 5, the size itself.
    EXPECT_EQ(5u, GetModuleFileNameA(nullptr, buffer, 5));
    EXPECT_STREQ("C:\\A", buffer);
    EXPECT_EQ('x', buffer[5]);
    EXPECT_EQ(0u, GetModuleFileNameA(nullptr, buffer, 0));

    char exact[16];
    EXPECT_EQ(15u, GetModuleFileNameA(nullptr, exact, 16));  // room for the NUL
    EXPECT_STREQ("C:\\App\\Host.exe", exact);
    EXPECT_EQ(15u, GetModuleFileNameA(nullptr, exact, 15));  // one byte short
    EXPECT_STREQ("C:\\App\\Host.ex", exact);
}

}  // namespace
