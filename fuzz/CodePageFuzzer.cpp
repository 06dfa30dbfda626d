// The GBK text of names and paths: the conversions to and from UTF-8 and
// UTF-32, the GBK case rules, and the path resolver over a small folder
// whose entries differ from the asked names in case. The input holds two
// texts, separated by its first NUL byte.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/base/CString.h"
#include "platform/base/CodePage.h"
#include "platform/files/PathResolver.h"

namespace {

// Folders and files the resolver finds: "Skin\Blue\Dot.PNG" and the GBK
// name "主\Page.xdat" (UTF-8 on the disk).
void MakeFolder() {
    std::filesystem::create_directories(FuzzFile("Skin/Blue"));
    std::filesystem::create_directories(FuzzFile("\xE4\xB8\xBB"));
    WriteFuzzFile(FuzzFile("Skin/Blue/Dot.PNG"), "png");
    WriteFuzzFile(FuzzFile("\xE4\xB8\xBB/Page.xdat"), "page");
    if (chdir(FuzzFolder().c_str()) != 0) std::abort();
}

void Require(bool holds) {
    if (!holds) std::abort();
}

void CheckCaseRules(const std::string& text, const char* other) {
    std::string lower = text, upper = text;
    GbkMakeLower(lower);
    GbkMakeUpper(upper);
    Require(lower.size() == text.size() && upper.size() == text.size());
    Require(GbkCompareNoCase(lower.c_str(), upper.c_str()) == 0);
    Require(GbkCompareNoCase(text.c_str(), lower.c_str()) == 0);
    const int forward = GbkCompareNoCase(text.c_str(), other);
    Require(forward == -GbkCompareNoCase(other, text.c_str()));
    CString string(text.c_str());
    Require(string.CompareNoCase(other) == forward);
    Require(CString(text.c_str()).MakeLower() == CString(lower.c_str()));
}

void Convert(const char* text) {
    const std::string utf8 = GbkToUtf8(text);
    GbkToUtf32(text);
    if (GbkToUtf8Exactly(text)) Require(IsConvertibleGbk(text));
    Utf8ToGbk(utf8.c_str());
    Utf8ToGbk(text);
    IsConvertibleUtf8(text);
}

void ResolvePaths(const char* text) {
    ResolvePath(text);
    const int separator = FindLastPathSeparator(text);
    Require(separator == -1 || (separator >= 0 && static_cast<size_t>(separator) < std::strlen(text) &&
                                (text[separator] == '\\' || text[separator] == '/')));
    ToSystemPath(text);
    ResolvePath(ToSystemPath(GbkToUtf8(text).c_str()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzProcess();
    MakeFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string text = input.substr(0, input.find('\0'));
    const std::string other = text.size() < input.size() ? input.substr(text.size() + 1) : "";
    Convert(text.c_str());
    CheckCaseRules(text, other.c_str());
    ResolvePaths(text.c_str());
    return 0;
}
