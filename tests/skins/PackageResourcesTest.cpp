// Tables and images from the host's resource package, and images from
// module resources.
#include <gtest/gtest.h>

#include "SkinFixtures.h"
#include "SkinsTestSupport.h"
#include "platform/image/GlobalMemory.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/Stream.h"
#include "platform/window/ModuleResources.h"
#include "platform/window/ModuleState.h"
#include "skins/ResourceManager.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

// The folder's tables define the same names that the package members use, with other values, so a
// result tells which source was read: FromFile, the pixel (1, 1, 1) and the colour 1,1,1 stand for
// the folder.
const char kFileFonts[] = "<fonts><f name='face' fontname='FromFile' /></fonts>";
const char kFileImages[] = "<images><i name='icon' path='file.png' /></images>";
const char kFileColors[] = "<c><blue><standard><c name='bg' rgb='1,1,1' /></standard></blue></c>";

// Reads the face name back from the font object. The name has to be known to the manager, since
// the result of GetAppFont is dereferenced unchecked.
std::string FaceOf(CResourceManager& manager, const char* name) {
    LOGFONT font{};
    manager.GetAppFont(name)->GetLogFont(&font);
    return font.lfFaceName;
}

class PackageResourcesTest : public DrawingTest {
protected:
    // Fills the folder and attaches a package that is still empty. Nothing is loaded yet, so a
    // test can add members or replace tables before it calls Load().
    PackageResourcesTest() {
        folder.WriteTable("FontTable.xml", kFileFonts);
        folder.WriteTable("ImageTable.xml", kFileImages);
        folder.WriteTable("ColorTable.xml", kFileColors);
        folder.WriteFile("blue/file.png", OnePixelPng(1, 1, 1, 255));
        folder.WriteFile("blue/icons/icon.png", OnePixelPng(3, 3, 3, 255));
        manager.SetPackagePtr(&package);
    }

    // The path has to be set first, because changing the template reads the tables found under it.
    void Load() {
        manager.SetResourcePath(folder.Folder().c_str());
        manager.ChangeTemplate("blue");
    }

    SkinFolder folder;
    // Declared before the manager and so destroyed after it, because the manager holds a plain
    // pointer to the package.
    Package package;
    CResourceManager manager;
    MessageBoxRecorder boxes;
};

// All three tables exist in both places and the package wins. The image table's member name is
// written in another case, so members are found regardless of case.
TEST_F(PackageResourcesTest, TablesComeFromThePackageFirst) {
    AddMember(package, "skin\\FontTable.xml", std::string("<fonts><f name='face' fontname='FromPackage' /></fonts>"));
    AddMember(package, "SKIN\\imagetable.XML", std::string("<images><i name='icon' path='icons\\icon.png' /></images>"));
    // Text ends at the first NUL byte.
    const char colors[] = "<c><blue><standard><c name='bg' rgb='2,2,2' /></standard></blue></c>\0<junk";
    // The explicit length keeps the NUL and the text behind it in the member; a string built from
    // the pointer alone would end at the NUL and leave nothing to cut off.
    AddMember(package, "skin\\ColorTable.xml", std::string(colors, sizeof(colors) - 1));
    Load();
    EXPECT_EQ("FromPackage", FaceOf(manager, "face"));
    EXPECT_EQ(RGB(2, 2, 2), manager.GetAppColor("bg"));
    ATL::CImage* icon = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(RGB(3, 3, 3), icon->GetPixel(0, 0)) << "the package's path, looked for in the folder";
    EXPECT_EQ(manager.GetPackagePtr(), &package);
}

TEST_F(PackageResourcesTest, MissingMembersAreReadFromTheFolder) {
    // An unrelated member makes the package non-empty, so the fallback is decided for each table
    // and not for the package as a whole.
    AddMember(package, "skin\\Other.xml", std::string("<x/>"));
    Load();
    EXPECT_EQ("FromFile", FaceOf(manager, "face"));
    EXPECT_EQ(RGB(1, 1, 1), manager.GetAppColor("bg"));
    ATL::CImage* icon = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(RGB(1, 1, 1), icon->GetPixel(0, 0));
}

TEST_F(PackageResourcesTest, MembersThatDoNotParse) {
    AddMember(package, "skin\\FontTable.xml", std::string("<fonts><f name='face' fontname='FromPackage' />"));
    AddMember(package, "skin\\ImageTable.xml", std::string("no xml"));
    AddMember(package, "skin\\ColorTable.xml", std::string("<c><blue>"));
    Load();
    // Fonts and image paths fall back to the folder; colours do not.
    EXPECT_EQ("FromFile", FaceOf(manager, "face"));
    ATL::CImage* icon = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(RGB(1, 1, 1), icon->GetPixel(0, 0));
    // The folder's table does define bg, so this shows that the broken member ended the search for
    // colours.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, manager.GetAppColor("bg"));
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(PackageResourcesTest, EmptyMembers) {
    AddMember(package, "skin\\FontTable.xml", std::string());
    AddMember(package, "skin\\ColorTable.xml", std::string());
    Load();
    // An empty table does not parse: fonts come from the folder, colours
    // from nowhere.
    EXPECT_EQ("FromFile", FaceOf(manager, "face"));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, manager.GetAppColor("bg"));
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(PackageResourcesTest, AClosedPackageHoldsNoMembers) {
    // The member is added before the package is closed, so its absence afterwards comes from
    // closing.
    AddMember(package, "skin\\FontTable.xml", std::string("<fonts><f name='face' fontname='FromPackage' /></fonts>"));
    package.Close();
    Load();
    EXPECT_EQ("FromFile", FaceOf(manager, "face"));
}

TEST_F(PackageResourcesTest, TemplateImagesComeFromThePackageFirst) {
    AddMember(package, "skin\\blue\\file.png", OnePixelPng(9, 9, 9, 255));
    AddMember(package, "skin\\blue\\icons\\icon.png", kNotAnImage);
    // Replaces the folder's image table, so that one name leads to the good member and another to
    // the undecodable one. Both files also exist in the folder with other pixels.
    folder.WriteTable("ImageTable.xml", "<images><i name='file' path='file.png' /><i name='icon' path='icons\\icon.png' />"
                                        "<i name='loose' path='icons/icon.png' /></images>");
    Load();
    // Leaves just the decodes of the two requests below in the log.
    ClearImageDecodeLog();
    ATL::CImage* file = manager.GetAppImage("file");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(RGB(9, 9, 9), file->GetPixel(0, 0));

    // A member that does not decode is not followed by the folder's file.
    ATL::CImage* icon = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, icon);
    // The caller gets an image object that holds no bitmap, not a null pointer, so a check of the
    // pointer alone does not reveal the failure.
    EXPECT_TRUE(icon->IsNull());
    // Decodes from package members are logged under this source, so a file read as a fallback
    // would stand out.
    for (const ImageDecodeRecord& record : GetImageDecodeLog()) EXPECT_EQ("<stream>", record.source);
    // One good and one failed attempt: a failed decode is counted too.
    EXPECT_EQ(2, GetImageDecodeCount());
    EXPECT_EQ(0, GetLiveGlobalCount());
    EXPECT_EQ(0, GetLiveStreamCount());
}

TEST_F(PackageResourcesTest, PackageImageWithoutMemoryOrStream) {
    AddMember(package, "skin\\blue\\file.png", OnePixelPng(9, 9, 9, 255));
    Load();
    // Makes one allocation fail. That request gives null without turning to the folder's file, and
    // the failure is not remembered: the next request loads the member.
    SetGlobalAllocFailures(1);
    EXPECT_EQ(nullptr, manager.GetAppImage("icon"));
    ATL::CImage* icon = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(RGB(9, 9, 9), icon->GetPixel(0, 0)) << "the same cached image, loaded at the next request";

    // Without a stream the file is read instead, and the memory is freed.
    CResourceManager other;
    // A fresh manager is needed, since the first one has already cached the icon.
    other.SetPackagePtr(&package);
    other.SetResourcePath(folder.Folder().c_str());
    other.ChangeTemplate("blue");
    SetStreamCreationFailures(1);
    ATL::CImage* fromFile = other.GetAppImage("icon");
    ASSERT_NE(nullptr, fromFile);
    EXPECT_EQ(RGB(1, 1, 1), fromFile->GetPixel(0, 0));
    // The memory was allocated before the stream failed, so this path has to free it itself.
    EXPECT_EQ(0, GetLiveGlobalCount());
}

TEST_F(PackageResourcesTest, AChangedPackageReachesOnlyLaterReadings) {
    // Undoes the constructor's setting, so that the blue template is made without a package.
    manager.SetPackagePtr(nullptr);
    Load();
    AddMember(package, "skin\\blue\\file.png", OnePixelPng(9, 9, 9, 255));
    AddMember(package, "skin\\ColorTable.xml", std::string("<c><green><standard><c name='bg' rgb='5,5,5' /></standard></green></c>"));
    manager.SetPackagePtr(&package);
    ATL::CImage* icon = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(RGB(1, 1, 1), icon->GetPixel(0, 0)) << "the template keeps the package it was made with";
    // A new template picks up the current package. The folder's colour table has no green section,
    // so 5,5,5 can only come from the member.
    manager.ChangeTemplate("green");
    EXPECT_EQ(RGB(5, 5, 5), manager.GetAppColor("bg"));
}

// Adds PNG resources to the running module and takes them out again at the end, because the
// registrations belong to the module and would otherwise be seen by later tests.
class PngResourceTest : public DrawingTest {
protected:
    void Register(UINT id, const Bytes& bytes) {
        // A failed ASSERT_TRUE returns from the function, which is why it is void and why only
        // registered ids reach the list.
        ASSERT_TRUE(RegisterModuleResource(AfxGetResourceHandle(), "png", MAKEINTRESOURCE(id), bytes.data(),
                                           static_cast<DWORD>(bytes.size())));
        m_registered.push_back(id);
    }
    ~PngResourceTest() override {
        for (UINT id : m_registered) UnregisterModuleResource(AfxGetResourceHandle(), "png", MAKEINTRESOURCE(id));
    }

private:
    std::vector<UINT> m_registered;
};

TEST_F(PngResourceTest, DecodesAndPremultipliesAResourceOfTypePng) {
    Register(4101, OnePixelPng(200, 100, 50, 128));
    std::unique_ptr<ATL::CImage> image(CResourceManager::LoadPngFromResource(4101));
    ASSERT_NE(nullptr, image);
    ASSERT_FALSE(image->IsNull());
    const BYTE* pixel = static_cast<const BYTE*>(image->GetPixelAddress(0, 0));
    // The bytes lie in the order blue, green, red, each scaled by alpha with integer division: 50
    // * 128 / 255 = 25 for blue and 200 * 128 / 255 = 100 for red.
    EXPECT_EQ(50 * 128 / 255, pixel[0]);
    EXPECT_EQ(200 * 128 / 255, pixel[2]);

    // Only the low 16 bits of the id name the resource.
    std::unique_ptr<ATL::CImage> high(CResourceManager::LoadPngFromResource(0x10000 + 4101));
    ASSERT_NE(nullptr, high);
    EXPECT_FALSE(high->IsNull());
    // Both images are still alive here, so they do not depend on the memory or stream they were
    // decoded from.
    EXPECT_EQ(0, GetLiveGlobalCount());
    EXPECT_EQ(0, GetLiveStreamCount());
}

TEST_F(PngResourceTest, MissingOrUnusableResources) {
    EXPECT_EQ(nullptr, CResourceManager::LoadPngFromResource(4999));
    // Registered directly because Register() uses the type "png"; for the same reason it is
    // removed by hand below.
    ASSERT_TRUE(RegisterModuleResource(AfxGetResourceHandle(), "bitmap", MAKEINTRESOURCE(4102), "x", 1));
    EXPECT_EQ(nullptr, CResourceManager::LoadPngFromResource(4102)) << "another type";
    UnregisterModuleResource(AfxGetResourceHandle(), "bitmap", MAKEINTRESOURCE(4102));

    Register(4103, Bytes(kNotAnImage.begin(), kNotAnImage.end()));
    std::unique_ptr<ATL::CImage> undecodable(CResourceManager::LoadPngFromResource(4103));
    // A resource that is found but cannot be decoded gives an empty image, whereas a missing one
    // gives null.
    ASSERT_NE(nullptr, undecodable);
    EXPECT_TRUE(undecodable->IsNull());

    Register(4104, OnePixelPng(1, 2, 3, 255));
    // The resource itself is good, so each null below comes from the forced failure. Without a
    // stream there is no file to fall back on, unlike with package images, and the memory
    // allocated before it must still be freed.
    SetGlobalAllocFailures(1);
    EXPECT_EQ(nullptr, CResourceManager::LoadPngFromResource(4104));
    SetStreamCreationFailures(1);
    EXPECT_EQ(nullptr, CResourceManager::LoadPngFromResource(4104));
    EXPECT_EQ(0, GetLiveGlobalCount());
}

}  // namespace
