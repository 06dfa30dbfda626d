#include <gtest/gtest.h>

#include <cstring>

#include "SkinFixtures.h"
#include "SkinsTestSupport.h"
#include "platform/image/ImageDecoder.h"
#include "skins/ResourceManager.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

// Face names as raw GBK bytes, two for each character.
const char kYaHei[] = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";
const char kSimSun[] = "\xCB\xCE\xCC\xE5";
// Tables that hold GBK text say so: without an encoding TinyXML reads UTF-8.
const char kGbkDeclaration[] = "<?xml version=\"1.0\" encoding=\"GBK\" ?>";

// Each entry covers one rule: all attributes, none, weight against bold, bold alone, values that
// are no numbers, and a name that repeats the first in another case. The element may be called
// font or f.
const char kFontTable[] = R"(<?xml version="1.0" encoding="GBK" ?>
<fonts>
  <font name="Title" fontname="Arial" height="-20" bold="1" italic="257" underline="1" strikeout="2" />
  <font name="no_height" fontname="Arial" />
  <f name="medium" fontname="Arial" bold="1" weight="500" />
  <f name="bold_only" fontname="Arial" bold="1" />
  <f name="not_numbers" fontname="Arial" height="px" bold="yes" weight="heavy" />
  <f name="TITLE" fontname="Courier" />
</fonts>
)";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a null font gives
// a zeroed record.
LOGFONT LogFontOf(CFont* font) {
    LOGFONT logFont{};
    EXPECT_NE(nullptr, font);
    if (font) {
        EXPECT_EQ(static_cast<int>(sizeof(logFont)), font->GetLogFont(&logFont));
    }
    return logFont;
}

// The reference for the default font and for the fields that a font table does not set.
LOGFONT DefaultGuiFont() {
    LOGFONT logFont{};
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    return logFont;
}

// Sets the YaHei switch for one scope.
class ScopedYaHei {
public:
    explicit ScopedYaHei(int enable) : m_previous(CResourceManager::m_bEanbleYahi) {
        CResourceManager::m_bEanbleYahi = enable;
    }
    ~ScopedYaHei() { CResourceManager::m_bEanbleYahi = m_previous; }

private:
    int m_previous;
};

using ResourceManagerTest = DrawingTest;

TEST_F(ResourceManagerTest, ANewManagerKnowsNothing) {
    CResourceManager manager;
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, manager.GetAppColor("color_page_bgcolor"));
    EXPECT_EQ(nullptr, manager.GetAppImage("icon"));
    EXPECT_EQ(CString(), manager.GetTemplateName());
    EXPECT_EQ(nullptr, manager.GetPackagePtr());
    // An unknown name gets the default font, while an empty name gets null.
    CFont* font = manager.GetAppFont("any");
    ASSERT_NE(nullptr, font);
    const LOGFONT logFont = LogFontOf(font);
    const LOGFONT gui = DefaultGuiFont();
    // The whole structure is compared, including the bytes behind the face name, which is why both
    // records start zeroed.
    EXPECT_EQ(0, std::memcmp(&gui, &logFont, sizeof(logFont))) << "the default font is DEFAULT_GUI_FONT's";
    EXPECT_EQ(nullptr, manager.GetAppFont(""));
    // The result is 0 because a new manager's folder is already the empty path and nothing is
    // read.
    EXPECT_EQ(0, manager.SetResourcePath("")) << "an empty folder is the current one";
}

TEST_F(ResourceManagerTest, FontTableEntries) {
    SkinFolder folder;
    folder.WriteTable("FontTable.xml", kFontTable);
    CResourceManager manager;
    // 1 means that the folder was new and its tables were read.
    EXPECT_EQ(1, manager.SetResourcePath(folder.Folder().c_str()));

    const LOGFONT gui = DefaultGuiFont();
    const LOGFONT title = LogFontOf(manager.GetAppFont("title"));
    EXPECT_EQ(-20, title.lfHeight);
    EXPECT_EQ(FW_BOLD, title.lfWeight);
    // 257 is 0x101, and the field is one byte wide.
    EXPECT_EQ(1, title.lfItalic) << "the low byte of 257";
    EXPECT_EQ(1, title.lfUnderline);
    // The number is stored as it stands and not reduced to 0 or 1.
    EXPECT_EQ(2, title.lfStrikeOut);
    EXPECT_EQ(GB2312_CHARSET, title.lfCharSet);
    EXPECT_EQ(VARIABLE_PITCH, title.lfPitchAndFamily);
    EXPECT_STREQ("Arial", title.lfFaceName);
    // Fields without an attribute keep the values of the default GUI font.
    EXPECT_EQ(gui.lfWidth, title.lfWidth);
    EXPECT_EQ(gui.lfQuality, title.lfQuality);
    EXPECT_EQ(gui.lfOutPrecision, title.lfOutPrecision);

    const LOGFONT plain = LogFontOf(manager.GetAppFont("no_height"));
    // The entry before has height -20, so 0 shows that nothing is carried over from it.
    EXPECT_EQ(0, plain.lfHeight) << "whatever the entry before held";
    EXPECT_EQ(FW_NORMAL, plain.lfWeight);
    EXPECT_EQ(0, plain.lfItalic);
    // An explicit weight wins over bold, which alone would give 700.
    EXPECT_EQ(500, LogFontOf(manager.GetAppFont("medium")).lfWeight);
    EXPECT_EQ(FW_BOLD, LogFontOf(manager.GetAppFont("bold_only")).lfWeight);
    const LOGFONT unread = LogFontOf(manager.GetAppFont("not_numbers"));
    // Attributes that are not numbers count as absent, so bold="yes" does not make the font bold.
    EXPECT_EQ(0, unread.lfHeight);
    EXPECT_EQ(FW_NORMAL, unread.lfWeight);

    // The first of two names that differ in case is kept, under any case.
    EXPECT_EQ(manager.GetAppFont("title"), manager.GetAppFont("TITLE"));
    EXPECT_STREQ("Arial", LogFontOf(manager.GetAppFont("Title")).lfFaceName);

    // The record form writes the lower-case name back into the record along with the font.
    _tagFontItem item("TiTle");
    EXPECT_TRUE(manager.GetAppFont(&item));
    EXPECT_EQ(CString("title"), item.m_strName);
    EXPECT_EQ(manager.GetAppFont("title"), item.m_pFont);
    _tagFontItem unknown("unknown");
    // The record form succeeds for an unknown name too, with the default font, so its result does
    // not tell whether the name was found.
    EXPECT_TRUE(manager.GetAppFont(&unknown));
    EXPECT_EQ(manager.GetAppFont("unknown"), unknown.m_pFont);
    _tagFontItem empty;
    EXPECT_FALSE(manager.GetAppFont(&empty));
    EXPECT_FALSE(manager.GetAppFont(static_cast<_tagFontItem*>(nullptr)));
}

TEST_F(ResourceManagerTest, YaHeiFacesFollowTheSwitch) {
    SkinFolder folder;
    // Four entries: a YaHei face without and with a fallback face, another face with a fallback,
    // and no face at all.
    folder.WriteTable("FontTable.xml", std::string(kGbkDeclaration) + "<fonts>" +
                                           "<f name='plain' fontname='" + kYaHei + "' />" +
                                           "<f name='with_default' fontname='" + kYaHei +
                                           "' fontnamedefault='Tahoma' />" +
                                           "<f name='other' fontname='" + kSimSun + "' fontnamedefault='Tahoma' />" +
                                           "<f name='empty' />" + "</fonts>");
    for (int enable : {0, 1}) {
        SCOPED_TRACE(enable);
        // Set before the manager exists, so the switch is in force when the table is read.
        ScopedYaHei yahei(enable);
        CResourceManager manager;
        manager.SetResourcePath(folder.Folder().c_str());
        // With the switch off, a YaHei face is replaced by the entry's fontnamedefault, or by the
        // kSimSun face if it has none.
        EXPECT_STREQ(enable ? kYaHei : kSimSun, LogFontOf(manager.GetAppFont("plain")).lfFaceName);
        EXPECT_STREQ(enable ? kYaHei : "Tahoma", LogFontOf(manager.GetAppFont("with_default")).lfFaceName);
        // Other faces ignore the switch, and their fallback stays unused as long as the font can
        // be made.
        EXPECT_STREQ(kSimSun, LogFontOf(manager.GetAppFont("other")).lfFaceName);
        EXPECT_STREQ("", LogFontOf(manager.GetAppFont("empty")).lfFaceName);
    }
}

TEST_F(ResourceManagerTest, FontsThatCannotBeMade) {
    SkinFolder folder;
    folder.WriteTable("FontTable.xml",
                      "<fonts><f name='second' fontname='Broken' fontnamedefault='Tahoma' />"
                      "<f name='neither' fontname='Broken' fontnamedefault='Broken' />"
                      "<f name='neither' fontname='Arial' />"
                      "<f name='nodefault' fontname='Broken' /></fonts>");
    // Creation fails by face name here, so the second try with Tahoma can still succeed.
    GdiFailFontFace("Broken");
    CResourceManager manager;
    manager.SetResourcePath(folder.Folder().c_str());
    EXPECT_STREQ("Tahoma", LogFontOf(manager.GetAppFont("second")).lfFaceName);
    // A name whose font failed twice stays taken; look-ups get the default font.
    EXPECT_EQ(manager.GetAppFont("unknown"), manager.GetAppFont("neither"));
    EXPECT_EQ(manager.GetAppFont("unknown"), manager.GetAppFont("nodefault"));
}

// A name whose font could not be made is looked up further: the other
// managers are asked in order, by both forms of the look-up.
TEST_F(ResourceManagerTest, FontSearchGoesOnPastAFontThatCouldNotBeMade) {
    SkinFolder ownFolder, otherFolder;
    ownFolder.WriteTable("FontTable.xml", "<fonts><f name='shared' fontname='Arial' /></fonts>");
    otherFolder.WriteTable("FontTable.xml", "<fonts><f name='shared' fontname='Courier' /></fonts>");
    CResourceManager manager, other;
    GdiFailNextCreations(GdiFault::Font);
    manager.SetResourcePath(ownFolder.Folder().c_str());
    other.SetResourcePath(otherFolder.Folder().c_str());
    manager.AddOtherResourceManager(&other);

    CFont* found = manager.GetAppFont("shared");
    EXPECT_EQ(other.GetAppFont("shared"), found);
    EXPECT_STREQ("Courier", LogFontOf(found).lfFaceName);
    _tagFontItem item("SHARED");
    EXPECT_TRUE(manager.GetAppFont(&item));
    EXPECT_EQ(found, item.m_pFont);
}

TEST_F(ResourceManagerTest, LongFaceNamesAreCutAtACharacterBoundary) {
    // 30 ASCII bytes and one double-byte character would need 32 bytes.
    const std::string face = std::string(30, 'a') + kSimSun;
    SkinFolder folder;
    folder.WriteTable("FontTable.xml",
                      kGbkDeclaration + std::string("<fonts><f name='long' fontname='") + face + "' /></fonts>");
    CResourceManager manager;
    manager.SetResourcePath(folder.Folder().c_str());
    // The face field holds 32 bytes with its terminator, so 31 bytes of text fit. Byte 31 would be
    // half a character and is dropped as well.
    EXPECT_EQ(std::string(30, 'a'), LogFontOf(manager.GetAppFont("long")).lfFaceName);
}

TEST_F(ResourceManagerTest, SetResourcePathReadsANewFolderOnly) {
    SkinFolder first, second;
    // The name b occurs in both folders with different faces, to show which of them is kept.
    first.WriteTable("FontTable.xml", "<fonts><f name='a' fontname='Arial' /><f name='b' fontname='Arial' /></fonts>");
    second.WriteTable("FontTable.xml", "<fonts><f name='b' fontname='Courier' /><f name='c' fontname='Courier' /></fonts>");
    first.WriteTable("ImageTable.xml", "<images><i name='one' path='1.png' /></images>");
    // Both folders hold the same relative path with different colours, so the pixel tells which
    // folder was used.
    first.WriteFile("t/1.png", OnePixelPng(1, 2, 3, 255));
    second.WriteFile("t/1.png", OnePixelPng(4, 5, 6, 255));

    CResourceManager manager;
    ASSERT_EQ(1, manager.SetResourcePath(first.Folder().c_str()));
    // Changes the table behind the manager's back; the same folder in upper case counts as
    // unchanged, so the new entry is not seen.
    first.WriteTable("FontTable.xml", "<fonts><f name='late' fontname='Late' /></fonts>");
    CString upper(first.Folder().c_str());
    upper.MakeUpper();
    EXPECT_EQ(0, manager.SetResourcePath(upper));
    EXPECT_EQ(manager.GetAppFont("unknown"), manager.GetAppFont("late")) << "nothing was read";

    // The second folder has no image table: the image paths stay, fonts add up.
    EXPECT_EQ(1, manager.SetResourcePath(second.Folder().c_str()));
    // A font already known keeps its first definition, and a new folder only adds names.
    EXPECT_STREQ("Arial", LogFontOf(manager.GetAppFont("b")).lfFaceName);
    EXPECT_STREQ("Courier", LogFontOf(manager.GetAppFont("c")).lfFaceName);
    EXPECT_STREQ("Arial", LogFontOf(manager.GetAppFont("a")).lfFaceName);

    // A template made now takes the second folder and the first folder's paths.
    manager.ChangeTemplate("t");
    ATL::CImage* image = manager.GetAppImage("one");
    ASSERT_NE(nullptr, image);
    ASSERT_FALSE(image->IsNull()) << "the first folder's path is kept";
    EXPECT_EQ(RGB(4, 5, 6), image->GetPixel(0, 0)) << "looked for in the second folder";
}

// Provides a manager with the blue template loaded from a folder whose tables contain names that
// differ in case, an undecodable image and a colour equal to the not-found value.
class SkinnedManagerTest : public DrawingTest {
protected:
    // blue and Blue are separate templates with different colours. In the image table, Icon and
    // icon are the same name, and the first entry has to win.
    SkinnedManagerTest() {
        folder.WriteTable("ColorTable.xml", R"(<colors>
            <blue><standard>
              <c name="Color_Page_BgColor" rgb="#102030" />
              <c name="magenta" rgb="255,0,255" />
            </standard></blue>
            <Blue><standard><c name="color_page_bgcolor" rgb="#405060" /></standard></Blue>
            <green><standard><c name="color_page_bgcolor" rgb="#00FF00" /></standard></green>
          </colors>)");
        folder.WriteTable("ImageTable.xml", R"(<images>
            <i name="Icon" path="icons\icon.png" />
            <i name="bad" path="bad.png" />
            <i name="icon" path="other.png" />
          </images>)");
        folder.WriteFile("blue/icons/icon.png", OnePixelPng(10, 20, 30, 255));
        // This file exists but does not decode, which leads to an empty image.
        folder.WriteFile("blue/bad.png", kNotAnImage);
        folder.WriteFile("green/icons/icon.png", OnePixelPng(0, 255, 0, 255));
        manager.SetResourcePath(folder.Folder().c_str());
        manager.ChangeTemplate("blue");
    }

    SkinFolder folder;
    CResourceManager manager;
};

TEST_F(SkinnedManagerTest, ColoursByNameInAnyCase) {
    EXPECT_EQ(CString("blue"), manager.GetTemplateName());
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), manager.GetAppColor("COLOR_page_bgcolor"));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, manager.GetAppColor(""));
    _tagColorItem item("Color_Page_BgColor");
    EXPECT_TRUE(manager.GetAppColor(&item));
    EXPECT_EQ(CString("color_page_bgcolor"), item.m_strName);
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), item.m_clrColor);

    _tagColorItem missing("nothing");
    // The preset values show what a failed look-up writes: an unknown name sets the not-found
    // colour, while an empty name leaves the record alone.
    missing.m_clrColor = 0;
    EXPECT_FALSE(manager.GetAppColor(&missing));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, missing.m_clrColor);
    _tagColorItem empty;
    empty.m_clrColor = 5;
    EXPECT_FALSE(manager.GetAppColor(&empty));
    EXPECT_EQ(5u, empty.m_clrColor);
    EXPECT_FALSE(manager.GetAppColor(static_cast<_tagColorItem*>(nullptr)));
}

TEST_F(SkinnedManagerTest, MagentaInATableCountsAsMissing) {
    SkinFolder otherFolder;
    otherFolder.WriteTable("ColorTable.xml", "<c><blue><standard><c name='magenta' rgb='1,2,3' /></standard></blue></c>");
    CResourceManager other;
    other.SetResourcePath(otherFolder.Folder().c_str());
    other.ChangeTemplate("blue");
    // The table's 255,0,255 is the same value as SKIN_COLOR_NOT_FOUND, so the two cannot be told
    // apart.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, manager.GetAppColor("magenta"));
    // With another manager to ask, the look-up treats magenta as a miss and goes on to that
    // manager's value.
    manager.AddOtherResourceManager(&other);
    EXPECT_EQ(RGB(1, 2, 3), manager.GetAppColor("Magenta"));
    _tagColorItem item("MAGENTA");
    EXPECT_TRUE(manager.GetAppColor(&item));
    EXPECT_EQ(RGB(1, 2, 3), item.m_clrColor);
}

TEST_F(SkinnedManagerTest, ImagesOfTheTemplate) {
    // The count checked below then covers only the look-ups made here.
    ClearImageDecodeLog();
    ATL::CImage* icon = manager.GetAppImage("ICON");
    ASSERT_NE(nullptr, icon);
    ASSERT_FALSE(icon->IsNull());
    EXPECT_EQ(RGB(10, 20, 30), icon->GetPixel(0, 0)) << "the first entry of a name wins";
    EXPECT_EQ(icon, manager.GetAppImage("icon"));
    // Two look-ups caused one decode, so the image is cached under its lower-case name.
    EXPECT_EQ(1, GetImageDecodeCount());

    _tagImageItem item("Icon");
    EXPECT_TRUE(manager.GetAppImage(&item));
    EXPECT_EQ(icon, item.m_pImage);
    EXPECT_EQ(CString("icon"), item.m_strName);

    _tagImageItem bad("bad");
    // The record form reports failure for an image without a bitmap but still stores the pointer
    // to it.
    EXPECT_FALSE(manager.GetAppImage(&bad));
    ASSERT_NE(nullptr, bad.m_pImage);
    EXPECT_TRUE(bad.m_pImage->IsNull());
    EXPECT_NE(nullptr, manager.GetAppImage("bad")) << "without other managers, the empty image itself";
    EXPECT_EQ(nullptr, manager.GetAppImage(""));
    _tagImageItem empty;
    EXPECT_FALSE(manager.GetAppImage(&empty));
}

TEST_F(SkinnedManagerTest, ChangeTemplateComparesNamesExactly) {
    ATL::CImage* icon = manager.GetAppImage("icon");
    // The same name does not rebuild the template, which the unchanged image pointer shows.
    manager.ChangeTemplate("blue");
    EXPECT_EQ(icon, manager.GetAppImage("icon")) << "the same template stays, images and all";

    // Template names are compared exactly, unlike the names of colours, fonts and images, so this
    // is a change.
    manager.ChangeTemplate("Blue");
    EXPECT_EQ(CString("Blue"), manager.GetTemplateName());
    EXPECT_EQ(RGB(0x40, 0x50, 0x60), manager.GetAppColor("color_page_bgcolor"));

    manager.ChangeTemplate("green");
    EXPECT_EQ(RGB(0, 255, 0), manager.GetAppColor("color_page_bgcolor"));
    ATL::CImage* green = manager.GetAppImage("icon");
    ASSERT_NE(nullptr, green);
    EXPECT_EQ(RGB(0, 255, 0), green->GetPixel(0, 0));
}

TEST_F(SkinnedManagerTest, ATemplateWithoutATableGetsNoColours) {
    SkinFolder empty;
    MessageBoxRecorder boxes;
    CResourceManager bare;
    // A folder counts as new even if it holds no tables.
    EXPECT_EQ(1, bare.SetResourcePath(empty.Folder().c_str()));
    bare.ChangeTemplate("blue");
    EXPECT_EQ(CString("blue"), bare.GetTemplateName());
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, bare.GetAppColor("color_page_bgcolor"));
    EXPECT_EQ(0u, boxes.Count()) << "missing tables are not reported";
}

TEST_F(SkinnedManagerTest, OtherManagersAreAskedInOrder) {
    SkinFolder firstFolder, secondFolder;
    // The first manager has no font called shared, so the look-up has to move on to the second.
    firstFolder.WriteTable("FontTable.xml", "<fonts><f name='x' fontname='Arial' /></fonts>");
    secondFolder.WriteTable("FontTable.xml", "<fonts><f name='shared' fontname='Courier' /></fonts>");
    for (SkinFolder* f : {&firstFolder, &secondFolder}) {
        // Both managers list the extra image, but only the second has its file, so the first one's
        // answer is an empty image. The bad image decodes in neither.
        f->WriteTable("ImageTable.xml", "<i><i name='extra' path='e.png' /><i name='bad' path='b.png' /></i>");
        f->WriteFile("blue/b.png", kNotAnImage);
    }
    secondFolder.WriteFile("blue/e.png", OnePixelPng(5, 6, 7, 255));
    CResourceManager first, second;
    first.SetResourcePath(firstFolder.Folder().c_str());
    second.SetResourcePath(secondFolder.Folder().c_str());
    first.ChangeTemplate("blue");
    second.ChangeTemplate("blue");
    manager.AddOtherResourceManager(&first);
    manager.AddOtherResourceManager(&second);

    EXPECT_EQ(second.GetAppFont("shared"), manager.GetAppFont("SHARED"));
    EXPECT_EQ(manager.GetAppFont("nothing"), manager.GetAppFont("none"));
    // A manager that is asked does not answer with its own default font; otherwise the search
    // would end at the first of them.
    EXPECT_NE(first.GetAppFont("nothing"), manager.GetAppFont("nothing")) << "the asking manager's default";
    _tagFontItem font("shared");
    manager.GetAppFont(&font);
    EXPECT_EQ(second.GetAppFont("shared"), font.m_pFont);

    // The record form goes on until a manager has a decoded image.
    _tagImageItem extra("extra");
    EXPECT_TRUE(manager.GetAppImage(&extra));
    // The first manager's image is empty, so the record gets the second one's.
    EXPECT_EQ(second.GetAppImage("extra"), extra.m_pImage);
    // The name form stops at the first manager that answers at all.
    ATL::CImage* answer = manager.GetAppImage("extra");
    // An empty image counts as an answer here, so this form returns it although the second manager
    // has a decoded one.
    EXPECT_EQ(first.GetAppImage("extra"), answer);
    ASSERT_NE(nullptr, answer);
    EXPECT_TRUE(answer->IsNull());

    // The template's own decoded image is taken without asking the others.
    _tagImageItem icon("icon");
    EXPECT_TRUE(manager.GetAppImage(&icon));
    EXPECT_EQ(manager.GetAppImage("icon"), icon.m_pImage);

    // None has a bitmap: the record ends with the last answer.
    _tagImageItem bad("bad");
    EXPECT_FALSE(manager.GetAppImage(&bad));
    EXPECT_EQ(second.GetAppImage("bad"), bad.m_pImage);
}

TEST_F(ResourceManagerTest, TheListOfOtherManagers) {
    CResourceManager manager, a, b, c;
    manager.AddOtherResourceManager(&a);
    manager.AddOtherResourceManager(&b);
    // A manager that is already listed, a null pointer and the manager itself are ignored.
    manager.AddOtherResourceManager(&a);
    manager.AddOtherResourceManager(nullptr);
    manager.AddOtherResourceManager(&manager);
    a.AddOtherResourceManager(&c);
    c.AddOtherResourceManager(&manager);  // would ask itself through a
    b.AddOtherResourceManager(&c);        // no cycle: added

    CResourceManager dummy;
    // The entry already in the vector shows that the call appends and does not clear.
    std::vector<CResourceManager*> list{&dummy};
    manager.GetOtherResourceManager(list);
    // Managers come in the order they were added, and only direct ones: c is reached through a and
    // b but is not listed.
    EXPECT_EQ((std::vector<CResourceManager*>{&dummy, &a, &b}), list);
    std::vector<CResourceManager*> ofC;
    c.GetOtherResourceManager(ofC);
    // The link back to the first manager was refused, so c has none to ask.
    EXPECT_TRUE(ofC.empty());
    std::vector<CResourceManager*> ofB;
    b.GetOtherResourceManager(ofB);
    EXPECT_EQ(1u, ofB.size());
    // Reaching c by two ways is allowed; only a cycle would keep a look-up from ending.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, manager.GetAppColor("anything")) << "look-ups end";
}

}  // namespace
