/*
 * Checks how a skin template turns tables and files into colours and images. Colour tables, parsed
 * from text or loaded from protected files, fill a map of lower-cased names in which the first
 * entry stays. Image names go through a path map to a file under the template's folder, which is
 * decoded on request, premultiplied by its alpha and then cached as one object per name. The last
 * test checks the premultiplying alone, on images made by hand.
 */
#include <gtest/gtest.h>

#include "SkinFixtures.h"
#include "SkinsTestSupport.h"
#include "platform/image/ImageDecoder.h"
#include "skins/PremultiplyAlpha.h"
#include "skins/SkinResource.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

// Templates are made by the resource manager only; the tests make them
// through a subclass.
class TestSkin : public CSkinResource {
public:
    // The folder matters only to tests that ask for images; the colour tests leave it empty.
    explicit TestSkin(const char* name, const std::string& folder = std::string())
        : CSkinResource(name, folder.c_str()) {}
};

// Each row is one case of ColourForms. Besides the number forms, the table holds a "Blue" element
// ahead of "blue", a second "system" section, a name given twice in different letter case, and
// references to earlier, later and differently capitalised names.
const char kColorTable[] = R"(<?xml version="1.0" encoding="GBK" ?>
<colortable>
  <Blue><standard><color name="wrong" rgb="1,1,1" /></standard></Blue>
  <blue>
    <standard>
      <color name="hex_red" rgb="#FF0000" />
      <color name="hex_short" rgb="#FF" />
      <color name="hex_lone" rgb="#" />
      <color name="hex_padded" rgb="  #00ff00&#9;" />
      <color name="hex_negative" rgb="#-FF" />
      <color name="hex_beyond_32_bits" rgb="#123456789" />
      <color name="hex_negative_beyond_32_bits" rgb="#-123456789" />
      <color name="dec_red" rgb="255,0,0" />
      <color name="dec_low_byte" rgb="300,0,0" />
      <color name="dec_alone" rgb="255" />
      <color name="dec_none" rgb="x" />
      <color name="no_rgb" ref="hex_red" />
      <color name="color_b" rgb="10,20,30" />
      <color name="Border_Dark" rgb="1,2,3" />
      <color name="twice" rgb="4,5,6" />
    </standard>
    <system>
      <c name="sys_hex" rgb="#FF0000" />
      <c name="sys_dec" rgb="7,8,9" />
      <c name="color_a" ref="color_b" />
      <c name="refers_later" ref="defined_later" />
      <c name="defined_later" rgb="40,50,60" />
      <c name="refers_in_capitals" ref="COLOR_B" />
      <c name="TWICE" rgb="#FFFFFF" />
    </system>
    <window>
      <w name="win_ref_system" ref="sys_dec" />
      <w name="win_hex" rgb="#0000FF" />
      <w name="win_no_ref" />
    </window>
    <system><c name="second_system" rgb="1,1,1" /></system>
  </blue>
</colortable>
)";

// A hex value is read as one number with red in the third byte, so "#FF" is pure blue.
// "#123456789" comes out white, not as its low bytes 45 67 89, so too large a number is held at
// the limit instead of being cut. Decimal parts do keep only their low byte: 300 - 256 = 44. A
// reference sees only names already stored, in exact case, so "refers_later" and
// "refers_in_capitals" give black, while "color_a" finds "color_b" from the section before.
TEST(SkinResourceTest, ColourForms) {
    TestSkin skin("blue");
    skin.ParseColorTable(kColorTable, "blue");
    struct Case {
        const char* name;
        COLORREF colour;
    } cases[] = {
        {"hex_red", RGB(255, 0, 0)},
        {"hex_short", RGB(0, 0, 255)},
        {"hex_lone", RGB(0, 0, 0)},
        {"hex_padded", RGB(0, 255, 0)},
        {"hex_negative", RGB(255, 255, 1)},  // 0xFFFFFF01
        {"hex_beyond_32_bits", RGB(255, 255, 255)},
        {"hex_negative_beyond_32_bits", RGB(255, 255, 255)},
        {"dec_red", RGB(255, 0, 0)},
        {"dec_low_byte", RGB(44, 0, 0)},
        {"dec_alone", RGB(255, 0, 0)},
        {"dec_none", RGB(0, 0, 0)},
        {"no_rgb", RGB(0, 0, 0)},  // "standard" rows never refer
        {"sys_hex", RGB(255, 0, 0)},
        {"sys_dec", RGB(7, 8, 9)},
        {"color_a", RGB(10, 20, 30)},
        {"refers_later", RGB(0, 0, 0)},
        {"defined_later", RGB(40, 50, 60)},
        {"refers_in_capitals", RGB(0, 0, 0)},
        {"border_dark", RGB(1, 2, 3)},
        {"twice", RGB(4, 5, 6)},
        {"win_ref_system", RGB(7, 8, 9)},
        {"win_hex", RGB(0, 0, 255)},
        {"win_no_ref", RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as all rows share one check.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour, skin.GetAppColor(c.name));
    }
    // Names are stored lower-cased and looked up exactly as given.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, skin.GetAppColor("Border_Dark"));
    // This name stands only under "Blue", which a search for "blue" must pass over.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, skin.GetAppColor("wrong"));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, skin.GetAppColor("second_system")) << "only the first section of a tag";
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, skin.GetAppColor("missing"));
}

// Asking for "Blue" reaches the element that "blue" skips, and with it only its single colour.
// "BLUE" matches neither element, so no colour is stored.
TEST(SkinResourceTest, TheTemplateElementIsFoundByItsExactTag) {
    TestSkin blue("blue");
    blue.ParseColorTable(kColorTable, "Blue");
    EXPECT_EQ(RGB(1, 1, 1), blue.GetAppColor("wrong"));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, blue.GetAppColor("hex_red"));

    TestSkin other("BLUE");
    other.ParseColorTable(kColorTable, "BLUE");
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, other.GetAppColor("hex_red"));
}

TEST(SkinResourceTest, TablesAddToTheColoursAndKeepTheFirst) {
    // The texts end right after their root element, as package members may.
    TestSkin skin("t");
    skin.ParseColorTable("<r><t><standard><c name='a' rgb='1,1,1'/></standard></t></r>", "t");
    // The second table repeats "a" with another value and adds "b": the repeat is dropped and the
    // new name is taken.
    skin.ParseColorTable("<r><t><standard><c name='a' rgb='2,2,2'/><c name='b' rgb='3,3,3'/></standard></t></r>", "t");
    EXPECT_EQ(RGB(1, 1, 1), skin.GetAppColor("a"));
    EXPECT_EQ(RGB(3, 3, 3), skin.GetAppColor("b"));

    TestSkin broken("t");
    // The row for "a" is complete, but the elements around it are never closed. A text that fails
    // to parse must add nothing, not even the rows before the error.
    broken.ParseColorTable("<r><t><standard><c name='a' rgb='1,1,1'/>", "t");
    broken.ParseColorTable("not xml at all", "t");
    broken.ParseColorTable("", "t");
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, broken.GetAppColor("a"));
}

TEST(SkinResourceTest, ColourTableFromAProtectedFile) {
    SkinFolder folder;
    folder.WriteTable("ColorTable.xml", kColorTable);
    MessageBoxRecorder boxes;
    TestSkin skin("blue");
    // The table was saved as ColorTable.xdat and is asked for as colortable.xml, so the load has
    // to swap the extension and cope with the different letter case.
    skin.LoadColorTable((folder.Folder() + "colortable.xml").c_str(), "blue");
    EXPECT_EQ(RGB(10, 20, 30), skin.GetAppColor("color_a"));

    TestSkin missing("blue");
    missing.LoadColorTable((folder.Folder() + "none.xml").c_str(), "blue");
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, missing.GetAppColor("color_a"));
    // Covers both loads so far: a table that is absent is passed over silently, unlike one that is
    // damaged.
    EXPECT_EQ(0u, boxes.Count());

    // A table whose key no longer matches is not read, and the user is told.
    folder.WriteFile("Damaged.xdat", std::string("<?xml version=\"1.0\" key=\"00000000000000000000000000000000\" ?><r/>"));
    TestSkin damaged("blue");
    damaged.LoadColorTable((folder.Folder() + "Damaged.xml").c_str(), "blue");
    // The recorder has counted since before the first load, so this one box belongs to the damaged
    // table.
    EXPECT_EQ(1u, boxes.Count());
}

TEST(SkinResourceTest, ImagePathTableFromAProtectedFile) {
    SkinFolder folder;
    // Image paths are relative to the folder named after the template, here "t" inside the
    // resource folder.
    folder.WriteFile("t/a.png", OnePixelPng(1, 2, 3, 255));
    // "A" and "a" become the same name. No b.png is written, so the image found below can only
    // come from the first entry.
    folder.WriteTable("paths.xml", R"(<images><image name="A" path="a.png"/><x name="a" path="b.png"/>)"
                                   R"(<image name="later" path="a.png"/></images>)");
    TestSkin skin("t", folder.Folder());
    skin.LoadImagePath((folder.Folder() + "paths.xml").c_str());
    ATL::CImage* image = skin.GetAppImage("a");
    ASSERT_NE(nullptr, image);
    EXPECT_FALSE(image->IsNull());

    // A table that cannot be loaded changes nothing: a listed name not asked
    // for before still finds its file.
    MessageBoxRecorder boxes;
    skin.LoadImagePath((folder.Folder() + "none.xml").c_str());
    ATL::CImage* later = skin.GetAppImage("later");
    ASSERT_NE(nullptr, later);
    EXPECT_FALSE(later->IsNull());
}

// Gives each test a template with one good image, one file that is no image and one path without a
// file. The folder is declared before the skin because the skin's constructor takes its path. Both
// go away before the base class compares the count of drawing objects, so cached images must be
// released with the skin.
class SkinImagesTest : public DrawingTest {
protected:
    SkinImagesTest() : skin("blue", folder.Folder()) {
        folder.WriteFile("blue/icons/ok.png", OnePixelPng(200, 100, 50, 128));
        folder.WriteFile("blue/bad.png", kNotAnImage);
        // The path of "ok" uses a backslash although the file was written with a forward slash, so
        // the lookup has to accept that separator.
        skin.SetImagePathMap({{"ok", "icons\\ok.png"}, {"bad", "bad.png"}, {"gone", "gone.png"}});
        // Starts the decode count at 0 for the test body.
        ClearImageDecodeLog();
    }

    SkinFolder folder;
    TestSkin skin;
};

TEST_F(SkinImagesTest, ListedImageIsDecodedOncePremultipliedAndCached) {
    ATL::CImage* image = skin.GetAppImage("OK");
    ASSERT_NE(nullptr, image);
    ASSERT_FALSE(image->IsNull());
    EXPECT_EQ(32, image->GetBPP());
    const BYTE* pixel = static_cast<const BYTE*>(image->GetPixelAddress(0, 0));
    // Bytes lie in the order blue, green, red, alpha. Integer division gives 50 * 128 / 255 = 25,
    // then 50 for green and 100 for red, and alpha stays 128.
    EXPECT_EQ(50 * 128 / 255, pixel[0]);
    EXPECT_EQ(100 * 128 / 255, pixel[1]);
    EXPECT_EQ(200 * 128 / 255, pixel[2]);
    EXPECT_EQ(128, pixel[3]);
    EXPECT_EQ(image, skin.GetAppImage("ok"));
    // Scaling a second time would turn the 25 into 25 * 128 / 255 = 12.
    EXPECT_EQ(pixel[0], static_cast<const BYTE*>(image->GetPixelAddress(0, 0))[0]) << "premultiplied once";
    EXPECT_EQ(1, GetImageDecodeCount());
}

TEST_F(SkinImagesTest, UnlistedOrUndecodableNamesGiveTheSameEmptyImage) {
    ATL::CImage* unlisted = skin.GetAppImage("nothing");
    ASSERT_NE(nullptr, unlisted);
    EXPECT_TRUE(unlisted->IsNull());
    EXPECT_EQ(unlisted, skin.GetAppImage("Nothing"));
    // A name without a path must not reach the decoder at all.
    EXPECT_EQ(0, GetImageDecodeCount());

    ATL::CImage* bad = skin.GetAppImage("bad");
    ASSERT_NE(nullptr, bad);
    EXPECT_TRUE(bad->IsNull());
    EXPECT_EQ(bad, skin.GetAppImage("bad"));
    // Both requests for "bad" ran the decoder, since only a successful decode ends the attempts.
    EXPECT_EQ(2, GetImageDecodeCount()) << "an image that did not decode is tried again";

    ATL::CImage* gone = skin.GetAppImage("gone");
    ASSERT_NE(nullptr, gone);
    EXPECT_TRUE(gone->IsNull());
    // Once the file is there, the next request decodes it into the same object.
    folder.WriteFile("blue/gone.png", OnePixelPng(1, 1, 1, 255));
    // Callers may hold the pointer from the failed request, so the image has to appear in that
    // object and not in a new one.
    EXPECT_EQ(gone, skin.GetAppImage("gone"));
    EXPECT_FALSE(gone->IsNull());

    // The empty name is the one case here that gives null instead of an empty image.
    EXPECT_EQ(nullptr, skin.GetAppImage(""));
}

// Each colour byte becomes byte * alpha / 255, rounded down: 200 gives 100, 255 gives 128 and 1
// gives 0. The fourth byte is kept.
TEST(PremultiplyAlphaTest, ScalesTheColourBytesOfThirtyTwoBitImages) {
    ATL::CImage image;
    ASSERT_TRUE(image.Create(2, 1, 32));
    BYTE* first = static_cast<BYTE*>(image.GetPixelAddress(0, 0));
    BYTE* second = static_cast<BYTE*>(image.GetPixelAddress(1, 0));
    const BYTE firstBytes[4] = {200, 255, 1, 128}, secondBytes[4] = {90, 80, 70, 0};
    std::memcpy(first, firstBytes, 4);
    std::memcpy(second, secondBytes, 4);
    PremultiplyAlpha(&image);
    EXPECT_EQ(100, first[0]);
    EXPECT_EQ(128, first[1]);
    EXPECT_EQ(0, first[2]);
    EXPECT_EQ(128, first[3]);
    const BYTE black[4] = {0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(black, second, 4)) << "a fourth byte of 0 makes the pixel black";

    // A 24-bit pixel has no alpha byte to scale by, so the image must stay as it is.
    ATL::CImage rgb;
    ASSERT_TRUE(rgb.Create(1, 1, 24));
    BYTE* pixel = static_cast<BYTE*>(rgb.GetPixelAddress(0, 0));
    pixel[0] = 200;
    PremultiplyAlpha(&rgb);
    EXPECT_EQ(200, pixel[0]);

    // An image without a bitmap and a null pointer are both accepted and do nothing.
    ATL::CImage empty;
    PremultiplyAlpha(&empty);
    PremultiplyAlpha(nullptr);
}

}  // namespace
