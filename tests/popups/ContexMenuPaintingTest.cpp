/*
 * Checks what a context menu draws, by reading single pixels of its shown window and by recording
 * GDI text calls and blits. A test builds the items first, opens the menu, pumps messages until
 * the paint is done and only then looks at the result, because opening or invalidating alone
 * leaves the old pixels in place. Colours and default fonts are set through static calls and so
 * are shared by the menus, while a font set on one menu belongs to that menu. The expected
 * coordinates come from the layout: items start at y 2 and are 25 high, and separators take 3.
 */
#include "MenuTesting.h"

#include "platform/graphics/GdiTesting.h"
#include "platform/image/CImage.h"

namespace {

// No two of these colours are equal, so a probed pixel tells which part of the menu was painted
// there last.
const COLORREF kBackground = RGB(240, 240, 240);
const COLORREF kSidebar = RGB(200, 210, 220);
const COLORREF kMark = RGB(255, 0, 0);
const COLORREF kBorder = RGB(0, 0, 128);
const COLORREF kText = RGB(1, 2, 3);
const COLORREF kTextDisable = RGB(128, 128, 128);
const COLORREF kHover = RGB(0, 200, 0);
// Not passed to SetDefaultMenuColor: the menu draws separators in this fixed colour, so the
// constant has to match the one in the menu code.
const COLORREF kSeparator = RGB(183, 195, 204);

// A 32-bit image without alpha (drawn as a plain copy): the top quarter of
// its rows in one colour, the rest in another.
void FillImage(ATL::CImage& image, int width, int height, COLORREF top, COLORREF rest) {
    // A failed assertion returns from this helper only; the calling test carries on with an empty
    // image.
    ASSERT_TRUE(image.Create(width, height, 32));
    // Integer division sets the boundary: for a height of 16, rows 0 to 3 get the top colour and
    // rows 4 to 15 the other.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixel(x, y, y < height / 4 ? top : rest);
}

// Adds shortcuts for opening a menu, moving its hot item and reading its pixels to the shared menu
// fixture, which supplies the harness and the listener.
class ContexMenuPaintingTest : public MenuTest {
protected:
    // The colours are static, so this may run before any menu exists; the tests call it before
    // they open one.
    void UseColors() {
        CContexMenuWnd::SetDefaultMenuColor(kBackground, kSidebar, kMark, kBorder, kText,
                                            kTextDisable, kHover);
    }
    // Opens the menu at (200, 200) and lets it paint.
    void Open(CContexMenuWnd* menu) {
        // The paint arrives as a message, so without the pump below a probe would read the window
        // before anything was drawn.
        menu->TrackPopupMenu(200, 200, &listener);
        harness.PumpUntilIdle();
    }
    // Presses count from the current hot item, not from the top. On a freshly opened menu one
    // press reaches the first item and two the second; a later call goes on from there. The keys
    // carry no target window, so the menu must hold the focus, which opening gives it.
    void MakeHot(CContexMenuWnd* menu, int downPresses) {
        for (int i = 0; i < downPresses; ++i) harness.PressKey(VK_DOWN);
        harness.PumpUntilIdle();
    }
    // Coordinates are relative to the menu window, so (0, 0) is the corner pixel of its frame and
    // not the point where it was opened.
    COLORREF Color(CContexMenuWnd* menu, int x, int y) {
        return harness.WindowColor(Hwnd(menu), x, y);
    }
};

TEST_F(ContexMenuPaintingTest, BackgroundSidebarFrameAndSeparator) {
    UseColors();
    CContexMenuWnd* menu = MakeMenu();
    // The text is empty here and in the other pixel tests with coloured probes, so that no glyph
    // can cover a probed pixel.
    menu->AddSubMenu("a", "", MENU_STYLE_PLAIN, "", "", 0);
    menu->AddSeparator("");
    menu->AddSubMenu("b", "", MENU_STYLE_PLAIN, "", "", 0);
    Open(menu);  // 138 x 55
    // The height is 2 + 25 + 3 + 25 = 55. A wrong size would shift the probes below, so the test
    // stops here instead of reporting them one by one.
    ASSERT_EQ(harness.ClientRect(Hwnd(menu)), CRect(0, 0, 138, 55));

    struct Probe { int x, y; COLORREF color; };
    // Probes sit in pairs on both sides of an edge. Along the top left, 0 is the frame, 1 a gap in
    // the background colour, 2 to 31 the sidebar and 32 the first background column after it.
    const Probe probes[] = {
        {0, 0, kBorder}, {137, 0, kBorder}, {0, 54, kBorder}, {137, 54, kBorder},
        {70, 0, kBorder}, {0, 30, kBorder}, {137, 30, kBorder}, {70, 54, kBorder},
        {1, 1, kBackground}, {5, 1, kBackground}, {1, 30, kBackground},
        {2, 2, kSidebar}, {31, 2, kSidebar}, {31, 53, kSidebar}, {2, 53, kSidebar},
        {32, 2, kBackground}, {100, 10, kBackground}, {136, 53, kBackground},
        // The separator: the first of its three rows, x 33 to 136.
        {33, 27, kSeparator}, {80, 27, kSeparator}, {136, 27, kSeparator},
        {32, 27, kBackground}, {31, 27, kSidebar}, {80, 28, kBackground}, {80, 29, kBackground},
        {80, 26, kBackground},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Color(menu, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(ContexMenuPaintingTest, HotBandArrowAndCheckMark) {
    UseColors();
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* hot = menu->AddSubMenu("a", "", MENU_STYLE_PLAIN, "", "", 0);   // 2..27
    // Gets a sub-menu below, which is what makes the arrow appear; the item's style stays plain.
    CMenuItemData* parent = menu->AddSubMenu("b", "", MENU_STYLE_PLAIN, "", "", 0);  // 27..52
    parent->AddSubMenu("s", "", MENU_STYLE_PLAIN, "", "", 0);
    menu->AddSubMenu("c", "", MENU_STYLE_CHECK, "", "", 0)->SetSelected(TRUE);  // 52..77
    menu->AddSubMenu("r", "", MENU_STYLE_RADIO, "", "g", 0);  // 77..102, selected
    Open(menu);
    // The first item is made hot because it has neither arrow nor mark, so the band can be probed
    // over its full width and the marks of the other items stay on their normal background.
    MakeHot(menu, 1);
    ASSERT_EQ(MenuProbe::HotItem(menu), hot);

    struct Probe { int x, y; COLORREF color; };
    // A mark is centred on its item: b covers 27 to 52, so its middle is 27 + 12 = 39. The radio
    // item lies 25 below c, so its probes are those of the check mark with 25 added to y, such as
    // 66 and 91.
    const Probe probes[] = {
        // Band (32, 2) to (136, 25), exclusive.
        {32, 2, kHover}, {135, 2, kHover}, {32, 24, kHover}, {135, 24, kHover},
        {31, 10, kSidebar}, {136, 10, kBackground}, {60, 25, kBackground}, {60, 26, kBackground},
        // Arrow of b (mid 39): tip (130, 39), base x 126 from 35 to 43.
        {127, 39, kMark}, {128, 38, kMark}, {127, 37, kMark}, {126, 42, kMark},
        {132, 39, kBackground}, {124, 39, kBackground}, {127, 33, kBackground},
        {127, 45, kBackground},
        // Check mark of c (mid 64): (12, 64) to (17, 69) to (22, 59).
        {14, 66, kMark}, {17, 68, kMark}, {20, 63, kMark}, {8, 64, kSidebar},
        {25, 64, kSidebar}, {17, 59, kSidebar},
        // A selected radio item shows the same mark (mid 89).
        {14, 91, kMark}, {17, 93, kMark}, {20, 88, kMark},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Color(menu, p.x, p.y), p.color) << p.x << "," << p.y;
    // The arrow even for an empty sub-menu; none without one.
    parent->RemoveSubMenu("s", FALSE);
    // The arrow pixel was already painted, so a fresh paint is forced; otherwise the probe would
    // see the picture from before the removal.
    menu->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(Color(menu, 127, 39), kMark);
    // Unlike removing the last entry by id, this takes the sub-menu itself away, and with it the
    // arrow.
    parent->RemoveAllSubItem();
    menu->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(Color(menu, 127, 39), kBackground);
}

TEST_F(ContexMenuPaintingTest, IconAndDeletePicture) {
    UseColors();
    const COLORREF top = RGB(250, 0, 250);
    const COLORREF rest = RGB(0, 0, 250);
    ATL::CImage image;
    // Two colours make it visible which part of the image was drawn: the icon shows both, the
    // delete picture only the top quarter.
    FillImage(image, 16, 16, top, rest);
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* icon = menu->AddSubMenu("i", "", MENU_STYLE_ICON, "pic", "", 0);
    icon->SetIcon(&image);
    CMenuItemData* deletable =
        menu->AddSubMenu("d", "", MENU_STYLE_DELETABLE, "", "", 0);  // 27..52
    deletable->SetIcon(&image);
    CMenuItemData* noImage = menu->AddSubMenu("n", "", MENU_STYLE_DELETABLE, "", "", 0);
    Open(menu);

    // The icon at (7, 6), 16 x 16, drawn whether or not the item is hot.
    EXPECT_EQ(Color(menu, 7, 6), top);
    // The last pixel of the icon, 7 + 15 and 6 + 15. The four probes after it lie just outside
    // each edge.
    EXPECT_EQ(Color(menu, 22, 21), rest);
    EXPECT_EQ(Color(menu, 6, 6), kSidebar);
    EXPECT_EQ(Color(menu, 23, 6), kSidebar);
    EXPECT_EQ(Color(menu, 7, 5), kSidebar);
    EXPECT_EQ(Color(menu, 7, 22), kSidebar);
    // A deletable item that is not hot shows no delete picture, and without
    // the icon style no icon either.
    EXPECT_EQ(Color(menu, 119, 37), kBackground);
    // An icon of this item would cover x 7 to 22 and y 31 to 46, so the point lies well inside it
    // and would show if the image were drawn.
    EXPECT_EQ(Color(menu, 10, 35), kSidebar);

    // The probes of the item while it is not hot have to come before this call, which turns on its
    // delete picture.
    MakeHot(menu, 2);
    ASSERT_EQ(MenuProbe::HotItem(menu), deletable);
    // The top quarter, 16 x 4, at (119, 27 + 10).
    EXPECT_EQ(Color(menu, 119, 37), top);
    // The last pixel of the picture, 119 + 15 and 37 + 3. Row 41 already shows the band again, so
    // the other three quarters of the image are not drawn.
    EXPECT_EQ(Color(menu, 134, 40), top);
    EXPECT_EQ(Color(menu, 118, 37), kHover);
    EXPECT_EQ(Color(menu, 119, 36), kHover);
    EXPECT_EQ(Color(menu, 119, 41), kHover);
    EXPECT_EQ(Color(menu, 135, 37), kHover);
    EXPECT_EQ(Color(menu, 136, 37), kBackground);

    MakeHot(menu, 1);
    ASSERT_EQ(MenuProbe::HotItem(menu), noImage);
    // The third item starts at 52, so its picture would begin at 52 + 10 = 62.
    EXPECT_EQ(Color(menu, 119, 62), kHover);  // hot, deletable, no image: no picture
}

TEST_F(ContexMenuPaintingTest, EverythingIsBlackBeforeColoursAreSet) {
    ATL::CImage image;
    // The image is black too, since an icon is drawn in its own colours and would otherwise break
    // the check of all pixels.
    FillImage(image, 16, 16, RGB(0, 0, 0), RGB(0, 0, 0));
    CContexMenuWnd* menu = MakeMenu();
    // The two items together bring in text, a check mark, an icon, an arrow and the hot band, so
    // each of these parts is covered by the one scan.
    CMenuItemData* a = menu->AddSubMenu("a", "Text", MENU_STYLE_CHECK | MENU_STYLE_ICON, "", "", 0);
    a->SetSelected(TRUE);
    a->SetIcon(&image);
    a->AddSubMenu("s", "Sub", MENU_STYLE_PLAIN, "", "", 0);
    menu->AddSubMenu("b", "Other text", MENU_STYLE_PLAIN, "", "", 0);
    Open(menu);  // no separator: its colour is fixed
    MakeHot(menu, 1);
    TestHarness::Pixels pixels = harness.CaptureWindow(Hwnd(menu));
    ASSERT_EQ(pixels.width, 138);
    // Covers the whole window, not chosen points; the first pixel that is not black ends the test
    // and prints its position.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            ASSERT_EQ(pixels.ColorAt(x, y), 0u) << x << "," << y;
}

TEST_F(ContexMenuPaintingTest, TextRectangleFlagsColoursAndFonts) {
    UseColors();
    LOGFONTA lf{};
    lf.lfHeight = -12;
    strcpy(lf.lfFaceName, "DejaVu Sans");
    CFont menuFont;
    menuFont.CreateFontIndirect(&lf);
    // The link font differs in height and underline, so a recorded call shows which of the two
    // fonts was selected.
    lf.lfHeight = -14;
    lf.lfUnderline = TRUE;
    CFont linkFont;
    linkFont.CreateFontIndirect(&lf);
    CContexMenuWnd::SetDefaultMenuFont(&menuFont, &linkFont);

    CContexMenuWnd* menu = MakeMenu();
    menu->AddSubMenu("plain", "Plain", MENU_STYLE_PLAIN, "", "", 0);
    menu->AddSubMenu("off", "Off", MENU_STYLE_PLAIN, "", "", 0)->SetDisable(TRUE);
    CMenuItemData* link = menu->AddSubMenu("link", "Link", MENU_STYLE_LINK, "", "", 0);
    menu->AddSeparator("");
    CMenuItemData* hidden = menu->AddSubMenu("hidden", "Hidden", MENU_STYLE_PLAIN, "", "", 0);
    hidden->SetVisible(FALSE);
    Open(menu);

    GdiCallRecorder recorder;
    // Leaves only the calls of one complete repaint in the recorder, so the indexes into texts
    // match the visible items from top to bottom.
    auto paint = [&] {
        recorder.Clear();
        menu->InvalidateRect(nullptr, FALSE);
        harness.PumpUntilIdle();
    };
    paint();
    ASSERT_EQ(recorder.texts.size(), 3u);  // no text for separators and hidden items
    // Refers into the recorder's list, which the next paint() clears, so it must not be used after
    // that.
    const GdiTextCall& plain = recorder.texts[0];
    EXPECT_EQ(plain.text, "Plain");
    // The text starts 38 to the right of the item's left edge and keeps the other three edges of
    // the item rectangle (2, 2, 140, 27).
    EXPECT_EQ(CRect(plain.rect), CRect(40, 2, 140, 27));
    EXPECT_EQ(plain.format, 0x8024u);
    EXPECT_EQ(plain.textColor, kText);
    EXPECT_EQ(plain.bkMode, TRANSPARENT);
    EXPECT_EQ(plain.font.lfHeight, -12);
    EXPECT_EQ(recorder.texts[1].textColor, kTextDisable);
    EXPECT_EQ(recorder.texts[2].font.lfHeight, -12);  // link item, not hot

    // Three presses reach the third item, so the disabled one takes its turn in the keyboard order
    // like any other.
    MakeHot(menu, 3);
    ASSERT_EQ(MenuProbe::HotItem(menu), link);
    paint();
    ASSERT_EQ(recorder.texts.size(), 3u);
    EXPECT_EQ(recorder.texts[2].text, "Link");
    EXPECT_EQ(recorder.texts[2].font.lfHeight, -14);
    EXPECT_TRUE(recorder.texts[2].font.lfUnderline);

    MakeHot(menu, 1);  // Down moves the hot item away: the menu font again
    paint();
    EXPECT_EQ(recorder.texts[2].font.lfHeight, -12);

    // The menu's own font wins over the shared one, set before or after.
    lf.lfHeight = -18;
    lf.lfUnderline = FALSE;
    HFONT own = ::CreateFontIndirect(&lf);
    // The menu makes its own copy, which is why the handle can be deleted straight afterwards.
    menu->SetMenuItemFont(own);
    ::DeleteObject(own);
    // The shared fonts are now 14 high and the own font 18, so a height of -18 can only come from
    // the own one. Taking the shared fonts away below must not disturb it either.
    CContexMenuWnd::SetDefaultMenuFont(&linkFont, &linkFont);
    paint();
    EXPECT_EQ(recorder.texts[0].font.lfHeight, -18);
    CContexMenuWnd::SetDefaultMenuFont(nullptr, nullptr);
    paint();
    EXPECT_EQ(recorder.texts[0].font.lfHeight, -18);
}

TEST_F(ContexMenuPaintingTest, BufferGrowsOnlyWithTheClientAreaAndLeaksNothing) {
    UseColors();
    CContexMenuWnd* menu = MakeMenu();
    for (const char* id : {"a", "b", "c"}) AddItem(menu, id);
    Open(menu);
    // A reference to the menu's own buffer, so later reads show its current state after closing,
    // resizing and reopening.
    CDibMgr& buffer = MenuProbe::Buffer(menu);
    EXPECT_EQ(buffer.GetWidth(), 138);
    EXPECT_EQ(buffer.GetHeight(), 77);
    // The handle serves as identity: as long as it stays the same, the bitmap was not created
    // again.
    HBITMAP bitmap = buffer.GetHBitmap();

    menu->CancelPopupMenu();
    // Without the third item the client height drops from 77 to 2 + 25 + 25 = 52.
    MenuProbe::Items(menu)[2]->SetVisible(FALSE);
    Open(menu);  // 138 x 52: the larger buffer stays, copied whole
    EXPECT_EQ(buffer.GetHBitmap(), bitmap);
    EXPECT_EQ(buffer.GetHeight(), 77);
    EXPECT_EQ(Color(menu, 70, 51), kBorder);  // the frame follows the client area

    // Counted after the menu has painted, so anything that one more paint leaves behind shows up
    // as a difference.
    int pens = GdiLiveObjectCount(OBJ_PEN);
    int brushes = GdiLiveObjectCount(OBJ_BRUSH);
    menu->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_EQ(buffer.GetHBitmap(), bitmap);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_PEN), pens);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_BRUSH), brushes);

    menu->CancelPopupMenu();
    // 200 is wider than the 138 of the buffer, so this time it has to be replaced although the
    // height would still do.
    menu->SetMenuItemWidth(200);
    Open(menu);
    EXPECT_EQ(buffer.GetWidth(), 200);
}

TEST_F(ContexMenuPaintingTest, WithoutABufferNothingIsPaintedUntilTheNextPaint) {
    UseColors();
    CContexMenuWnd* menu = MakeMenu();
    AddItem(menu, "a");
    GdiCallRecorder recorder;
    // Set just before opening, so the one bitmap creation that fails is the one for the menu's
    // buffer.
    GdiFailNextCreations(GdiFault::Bitmap, 1);
    Open(menu);
    EXPECT_FALSE(MenuProbe::Buffer(menu).IsValid());
    EXPECT_TRUE(recorder.texts.empty());
    EXPECT_TRUE(recorder.blits.empty());

    // Nothing retries by itself: the next paint finds no valid buffer and creates it then.
    menu->InvalidateRect(nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_TRUE(MenuProbe::Buffer(menu).IsValid());
    // The recorder was never cleared, so one text call in total also confirms that the failed
    // paint drew none.
    EXPECT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(Color(menu, 0, 0), kBorder);
}

}  // namespace
