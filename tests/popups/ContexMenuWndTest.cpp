/*
 * Follows a menu window from creation to destruction: item and radio group bookkeeping, layout,
 * placement on the screen, focus, closing and release of resources. Menus open through
 * TrackPopupMenu and close through CancelPopupMenu, a change of focus or a direct hide; the
 * recording listener's log shows which notices each way raises, and in what order. The listener
 * pointer is static, so opening one menu changes it for the others too. Logs are cleared midway
 * where only later notices matter. Expected sizes rest on a 2 pixel top offset, plain items 25
 * high and a default width of 138.
 */
#include "MenuTesting.h"

#include "platform/graphics/GdiTesting.h"

namespace {

using ContexMenuWndTest = MenuTest;

TEST_F(ContexMenuWndTest, WindowIsAHiddenTopMostToolPopupOwnedByTheTopLevelWindow) {
    CContexMenuWnd* menu = MakeMenu();
    HWND hwnd = Hwnd(menu);
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_FALSE(harness.IsVisible(hwnd));
    // Masking with both styles and comparing with WS_POPUP alone also proves that WS_CHILD is
    // absent.
    EXPECT_EQ(harness.Style(hwnd) & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_POPUP));
    // Comparing with the whole mask requires both bits; a test for nonzero would pass with one of
    // them.
    EXPECT_EQ(harness.ExStyle(hwnd) & 0x88u, 0x88u);
    EXPECT_TRUE(harness.IsTopmost(hwnd));
    // MakeMenu passes the child window, yet the owner is the host, because creation goes up to the
    // top-level window. For a popup GetParent returns the owner, so the next check names the host
    // as well.
    EXPECT_EQ(harness.Owner(hwnd), host->GetSafeHwnd());
    EXPECT_EQ(menu->GetParent(), host);
    CString name;
    menu->GetWindowText(name);
    EXPECT_EQ(name, "menu");
    EXPECT_TRUE(menu->IsKindOf(RUNTIME_CLASS(CContexMenuWnd)));
    EXPECT_STREQ(menu->GetRuntimeClass()->m_lpszClassName, "CContexMenuWnd");
    EXPECT_FALSE(MenuProbe::IsSubMenu(menu));
    EXPECT_EQ(menu->GetRootMenuItem(), menu);

    // A second creation reports success and keeps the first window, so the handle read above stays
    // valid.
    EXPECT_TRUE(menu->CreateContextMenu(child));  // exists already
    EXPECT_EQ(Hwnd(menu), hwnd);
}

// Items can be added to a menu without a window, but opening it returns -2 before any listener
// state changes or any notice is raised.
TEST_F(ContexMenuWndTest, FailedCreationLeavesAMenuThatCannotOpen) {
    CContexMenuWnd menu;
    harness.FailWindowCreations();
    EXPECT_FALSE(menu.CreateContextMenu(child));
    CMenuItemData* item = menu.AddSubMenu("a", "A", MENU_STYLE_PLAIN, "", "", 0);
    ASSERT_NE(item, nullptr);
    // Set by hand to expose a failed open that stores its argument: the call below passes null, so
    // the pointer would then no longer be the listener.
    CContexMenuWnd::m_pListener = &listener;
    EXPECT_EQ(menu.TrackPopupMenu(10, 10, nullptr), -2);
    EXPECT_EQ(CContexMenuWnd::m_pListener, &listener);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(ContexMenuWndTest, ItemsKeepTheirFields) {
    CContexMenuWnd* menu = MakeMenu();
    // Both items receive an icon name and a group name, so the empty fields checked below show
    // that the style decides what is kept.
    CMenuItemData* icon = menu->AddSubMenu("i", "Icon", MENU_STYLE_ICON, "pic", "grp", 5);
    CMenuItemData* plain = menu->AddSubMenu("p", "Plain", MENU_STYLE_PLAIN, "pic", "grp", 0);
    menu->AddSeparator("sep");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetMenuWnd(), menu);
    EXPECT_EQ(icon->GetText(), "Icon");
    EXPECT_EQ(icon->m_strIconName, "pic");
    EXPECT_TRUE(icon->GetGroupName().IsEmpty());  // kept for radio items only
    EXPECT_EQ(icon->GetUserData(), 5u);
    EXPECT_TRUE(plain->m_strIconName.IsEmpty());  // kept for icon items only
    // A separator counts as an item and stands in the same vector, in the order of addition.
    EXPECT_EQ(menu->GetMenuItemCount(), 3u);
    const auto& items = MenuProbe::Items(menu);
    EXPECT_TRUE(items[2]->IsSeparator());
    EXPECT_EQ(items[2]->GetID(), "sep");
    EXPECT_EQ(items[2]->GetMenuWnd(), menu);
    // "grp" was passed twice, but to no radio item, so no group was created.
    EXPECT_TRUE(MenuProbe::Groups(menu).empty());
}

// Adding a radio item to a group that has no members selects it; later members start unselected.
// Here a1 opens "A", a2 joins it, and b1 and l1 open "B" and "a", which makes three groups with
// three selected items.
TEST_F(ContexMenuWndTest, RadioGroupsStartWithTheirFirstItemSelected) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a1 = AddItem(menu, "a1", MENU_STYLE_RADIO, "A");
    CMenuItemData* a2 = AddItem(menu, "a2", MENU_STYLE_RADIO, "A");
    CMenuItemData* b1 = AddItem(menu, "b1", MENU_STYLE_RADIO, "B");
    CMenuItemData* lower = AddItem(menu, "l1", MENU_STYLE_RADIO, "a");
    EXPECT_TRUE(a1->IsSelected());
    EXPECT_FALSE(a2->IsSelected());
    EXPECT_TRUE(b1->IsSelected());
    EXPECT_TRUE(lower->IsSelected());  // names differing in case are other groups
    EXPECT_EQ(a2->GetGroupName(), "A");
    EXPECT_EQ(MenuProbe::Groups(menu).size(), 3u);
    EXPECT_EQ(MenuProbe::Groups(menu).at("A").size(), 2u);
}

// The flag of GetSubMenu and RemoveSubMenu decides whether deeper levels are searched. With TRUE
// this level still goes first: "x" yields top, although deep hangs below an item that was added
// earlier.
TEST_F(ContexMenuWndTest, RemoveAndFindByIdPreferThisLevel) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    CMenuItemData* deep = parent->AddSubMenu("x", "deep", MENU_STYLE_PLAIN, "", "", 0);
    CMenuItemData* top = menu->AddSubMenu("x", "top", MENU_STYLE_PLAIN, "", "", 0);
    CMenuItemData* second = menu->AddSubMenu("x", "second", MENU_STYLE_PLAIN, "", "", 0);
    EXPECT_EQ(menu->GetSubMenu("x", TRUE), top);
    EXPECT_EQ(menu->GetSubMenu("X", TRUE), nullptr);  // ids are case-sensitive
    EXPECT_EQ(menu->GetSubMenu("nothing", TRUE), nullptr);
    EXPECT_TRUE(menu->RemoveSubMenu("x", FALSE));  // the first of the two only
    EXPECT_EQ(menu->GetSubMenu("x", FALSE), second);
    EXPECT_TRUE(menu->RemoveSubMenu("x", FALSE));
    EXPECT_EQ(menu->GetSubMenu("x", FALSE), nullptr);
    // With both items of this level gone, the same search now reaches the sub-menu.
    EXPECT_EQ(menu->GetSubMenu("x", TRUE), deep);
    EXPECT_FALSE(menu->RemoveSubMenu("x", FALSE));
    EXPECT_TRUE(menu->RemoveSubMenu("x", TRUE));
    // Removing the last item of a sub-menu leaves its window object in place with no items, and
    // the parent item stays in the menu.
    EXPECT_EQ(parent->m_pSubMenuWnd->GetMenuItemCount(), 0u);
    EXPECT_FALSE(menu->RemoveSubMenu("x", TRUE));
    EXPECT_EQ(menu->GetMenuItemCount(), 1u);
}

TEST_F(ContexMenuWndTest, RemovedItemsLeaveTheirGroupAndTheHotItem) {
    CContexMenuWnd* menu = MakeMenu();
    AddItem(menu, "r1", MENU_STYLE_RADIO, "g");
    CMenuItemData* r2 = AddItem(menu, "r2", MENU_STYLE_RADIO, "g");
    // Opened so that the key presses reach the menu: starting with no hot item, two presses of
    // VK_DOWN end on r2.
    menu->TrackPopupMenu(0, 0, nullptr);
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_DOWN);
    harness.PumpUntilIdle();
    // Has to hold before the removal, or the null check after it would pass without proving
    // anything.
    ASSERT_EQ(MenuProbe::HotItem(menu), r2);

    EXPECT_TRUE(menu->RemoveSubMenu("r2", FALSE));
    EXPECT_EQ(MenuProbe::HotItem(menu), nullptr);
    // The group outlives r2 because r1 is still in it; the map entry goes with the last member.
    EXPECT_EQ(MenuProbe::Groups(menu).at("g").size(), 1u);
    EXPECT_TRUE(menu->RemoveSubMenu("r1", FALSE));
    EXPECT_EQ(MenuProbe::Groups(menu).count("g"), 0u);
    // An emptied group starts again with its next item selected.
    EXPECT_TRUE(AddItem(menu, "r3", MENU_STYLE_RADIO, "g")->IsSelected());

    menu->RemoveAllSubMenu();
    EXPECT_EQ(menu->GetMenuItemCount(), 0u);
    EXPECT_TRUE(MenuProbe::Groups(menu).empty());
}

// Items follow each other downwards from (2, 2): 2 + 25 = 27, + 3 for the separator = 30, + 25 =
// 55, + 25 = 80. The calculated height of 80 thus includes the top offset, while the width of 138
// leaves out the left one (140 - 2).
TEST_F(ContexMenuWndTest, LayoutStacksVisibleItemsInOneColumn) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a = AddItem(menu, "a");
    menu->AddSeparator("s");
    CMenuItemData* b = AddItem(menu, "b");
    CMenuItemData* c = AddItem(menu, "c");
    CMenuItemData* sep = MenuProbe::Items(menu)[1];
    EXPECT_EQ(MenuProbe::CalcSize(menu), CSize(138, 80));
    EXPECT_EQ(a->GetRect(), CRect(2, 2, 140, 27));
    EXPECT_EQ(sep->GetRect(), CRect(2, 27, 140, 30));
    EXPECT_EQ(b->GetRect(), CRect(2, 30, 140, 55));
    EXPECT_EQ(c->GetRect(), CRect(2, 55, 140, 80));
    // The menu rectangle is the calculated size placed at (2, 2), so its bottom is 2 + 80 = 82,
    // two pixels below the last item.
    EXPECT_EQ(MenuProbe::MenuRect(menu), CRect(2, 2, 140, 82));

    // A hidden item leaves no gap and keeps its old rectangle.
    sep->SetVisible(FALSE);
    menu->SetMenuItemWidth(200);
    // The height loses the 3 pixels of the hidden separator, 80 - 3 = 77, and b moves up from 30
    // to 27.
    EXPECT_EQ(MenuProbe::CalcSize(menu), CSize(200, 77));
    EXPECT_EQ(sep->GetRect(), CRect(2, 27, 140, 30));
    EXPECT_EQ(b->GetRect(), CRect(2, 27, 202, 52));

    for (CMenuItemData* item : MenuProbe::Items(menu)) item->SetVisible(FALSE);
    // With no visible item only the top offset of 2 remains as height; the width set before is
    // kept.
    EXPECT_EQ(MenuProbe::CalcSize(menu), CSize(200, 2));
    EXPECT_EQ(MenuProbe::MenuRect(menu), CRect(2, 2, 202, 4));
}

TEST_F(ContexMenuWndTest, OpeningShowsSizesAndFocuses) {
    CContexMenuWnd* menu = MakeMenu();
    AddItem(menu, "a");
    AddItem(menu, "b");
    EXPECT_EQ(menu->TrackPopupMenu(300, 200, &listener), 0);
    EXPECT_EQ(CContexMenuWnd::m_pListener, &listener);
    EXPECT_TRUE(Shown(menu));
    // The window takes its size from the layout: 300 + 138 = 438 and 200 + 2 + 25 + 25 = 252. The
    // client area is equally large, so there is no frame around it.
    EXPECT_EQ(harness.WindowRect(Hwnd(menu)), CRect(300, 200, 438, 252));
    EXPECT_EQ(harness.ClientRect(Hwnd(menu)), CRect(0, 0, 138, 52));
    EXPECT_EQ(harness.Focus(), Hwnd(menu));
    // Taking the focus activates the menu window, as on the original
    // platform, so that a click on the host activates the host again and
    // takes the focus from the menu.
    EXPECT_EQ(harness.ActiveWindow(), Hwnd(menu));
    EXPECT_EQ(listener.events, std::vector<std::string>{"init"});
}

// One opening: the requested screen point, whether the sub-menu or the root menu opens there, and
// the top left corner expected after fitting.
struct FitCase {
    POINT at;
    bool subMenu;
    POINT expected;
};

// A menu that crosses the right or bottom edge is shifted by its own size instead of being pushed
// just inside. At x = 990, 990 + 138 exceeds 1000, so the root goes to 990 - 138 = 852 and the
// sub-menu to 990 - 280 = 710. Touching the edge still fits, as 862 + 138 = 1000 and 748 + 52 =
// 800 show.
TEST_F(ContexMenuWndTest, OpeningFitsTheMenuToThePrimaryScreen) {
    harness.SetScreenSize(1000, 800);
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");  // menu: 138 x 52
    AddItem(menu, "other");
    CMenuItemData* subItem = parent->AddSubMenu("s", "s", MENU_STYLE_PLAIN, "", "", 0);
    // Height of one item: 2 + 25 = 27, so at y = 790 the sub-menu moves up to 790 - 27 = 763.
    CContexMenuWnd* subMenu = subItem->GetMenuWnd();  // 138 x 27
    const FitCase cases[] = {
        {{990, 100}, false, {852, 100}},   // 10 from the right: moved left by its width
        {{990, 100}, true, {710, 100}},    // a sub-menu: by 2 x 138 + 4
        {{862, 100}, false, {862, 100}},   // just fits
        {{100, 790}, false, {100, 738}},   // bottom: moved up by its height
        {{100, 748}, false, {100, 748}},   // just fits vertically
        {{100, 749}, false, {100, 697}},   // one pixel over
        {{-5, -5}, false, {0, 0}},
        {{100, 790}, true, {100, 763}},
    };
    for (const FitCase& c : cases) {
        CContexMenuWnd* target = c.subMenu ? subMenu : menu;
        target->TrackPopupMenu(c.at.x, c.at.y, nullptr);
        CRect rc = harness.WindowRect(Hwnd(target));
        EXPECT_EQ(rc.TopLeft(), CPoint(c.expected))
            << c.at.x << "," << c.at.y << (c.subMenu ? " sub" : "");
        // Closed after each case, so that the next one starts from a hidden menu.
        target->CancelPopupMenu();
    }
    // Too wide for either side: x = 0.
    menu->SetMenuItemWidth(1200);
    // 500 + 1200 passes the right edge and 500 - 1200 = -700 passes the left one, so neither side
    // has room.
    menu->TrackPopupMenu(500, 10, nullptr);
    EXPECT_EQ(harness.WindowRect(Hwnd(menu)).left, 0);
}

// Being a sub-menu depends on having a parent window, not on hanging from an item. Without one it
// counts as its own root for placement and focus, yet the menu above still reaches it through the
// item when closing.
TEST_F(ContexMenuWndTest, ParentlessSubMenuIsItsOwnRoot) {
    CContexMenuWnd menu;  // no window: its items' sub-menus get no parent
    CMenuItemData* item = menu.AddSubMenu("p", "p", MENU_STYLE_PLAIN, "", "", 0);
    item->AddSubMenu("s", "s", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* subMenu = item->m_pSubMenuWnd;
    EXPECT_FALSE(MenuProbe::IsSubMenu(subMenu));
    EXPECT_EQ(subMenu->GetRootMenuItem(), subMenu);
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    subMenu->TrackPopupMenu(width - 10, 0, &listener);
    // Shifted as a root, by its own width: width - 10 - 138 = width - 148. A real sub-menu would
    // move by 280.
    EXPECT_EQ(harness.WindowRect(Hwnd(subMenu)).left, width - 148);
    // Without a parent window it raises no init notice.
    EXPECT_TRUE(listener.events.empty());
    // Closing follows the items, so the menu above still closes it.
    menu.CancelPopupMenu();
    EXPECT_FALSE(Shown(subMenu));

    // Losing the focus closes it as a root of its own.
    subMenu->TrackPopupMenu(100, 100, &listener);
    // Drops what the first closing logged, so that the list below holds the notices of the focus
    // loss alone.
    listener.events.clear();
    host->SetFocus();
    EXPECT_FALSE(Shown(subMenu));
    // One finish for the single window hidden, then one cancel for the whole tree.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"finish", "cancel"}));
}

TEST_F(ContexMenuWndTest, EveryHiddenWindowRaisesOneFinishNotice) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a = AddItem(menu, "a");
    CMenuItemData* b = a->AddSubMenu("b", "b", MENU_STYLE_PLAIN, "", "", 0);
    b->AddSubMenu("c", "c", MENU_STYLE_PLAIN, "", "", 0);
    menu->TrackPopupMenu(10, 10, &listener);
    // Each level is opened directly instead of through mouse or keys, which puts three menu
    // windows on the screen at once.
    a->m_pSubMenuWnd->TrackPopupMenu(150, 10, &listener);
    b->m_pSubMenuWnd->TrackPopupMenu(300, 10, &listener);
    EXPECT_EQ(listener.events, std::vector<std::string>{"init"});  // sub-menus raise none
    EXPECT_EQ(harness.Focus(), Hwnd(b->m_pSubMenuWnd));

    listener.events.clear();
    menu->CancelPopupMenu();
    // One finish for each of the three windows and no cancel: closing by a call is not reported as
    // the user leaving the menu.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"finish", "finish", "finish"}));
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(a->m_pSubMenuWnd));
    EXPECT_FALSE(Shown(b->m_pSubMenuWnd));
    harness.PumpUntilIdle();
    EXPECT_EQ(listener.events.size(), 3u);  // hiding the focused menus cancels nothing

    listener.events.clear();
    // Notices come from windows that go from shown to hidden, so a second call raises nothing.
    menu->CancelPopupMenu();  // already hidden
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(ContexMenuWndTest, NullListenerSilencesEveryMenu) {
    CContexMenuWnd* first = MakeMenu();
    CContexMenuWnd* second = MakeMenu();
    AddItem(first, "a");
    AddItem(second, "b");
    first->TrackPopupMenu(10, 10, &listener);
    // Replaces the shared static listener with null, which also cuts off the first menu, although
    // that one was opened with a listener.
    second->TrackPopupMenu(400, 10, nullptr);
    EXPECT_EQ(CContexMenuWnd::m_pListener, nullptr);
    EXPECT_TRUE(Shown(first));  // the focus moved between menu windows
    first->CancelPopupMenu();
    // Closes the second menu, which holds the focus; the first was closed by the call before.
    // Neither closing reaches the log, so it still holds just the first init.
    host->SetFocus();
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(Shown(second));
    EXPECT_EQ(listener.events, std::vector<std::string>{"init"});
}

TEST_F(ContexMenuWndTest, FocusLeavingTheTreeClosesItFromTheRoot) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a = AddItem(menu, "a");
    a->AddSubMenu("b", "b", MENU_STYLE_PLAIN, "", "", 0);
    menu->TrackPopupMenu(10, 10, &listener);
    a->m_pSubMenuWnd->TrackPopupMenu(150, 10, &listener);
    EXPECT_TRUE(Shown(menu));  // the focus moved between menu windows
    listener.events.clear();

    // The child is no menu window, so this focus change closes the whole tree, unlike the move
    // into the sub-menu above.
    child->SetFocus();
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(a->m_pSubMenuWnd));
    // Both windows finish before the single cancel, so a listener that acts on cancel finds the
    // menus closed.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"finish", "finish", "cancel"}));
    // Closing must not hand the focus back to the owner; it stays where the user put it.
    EXPECT_EQ(harness.Focus(), child->GetSafeHwnd());
}

// A focus loss counts as cancelling only while the menu is shown. Here the window is hidden first,
// so the focus change that follows finds a hidden menu and adds no cancel to the finish.
TEST_F(ContexMenuWndTest, FocusLostByAHiddenMenuIsIgnored) {
    CContexMenuWnd* menu = MakeMenu();
    AddItem(menu, "a");
    menu->TrackPopupMenu(10, 10, &listener);
    listener.events.clear();
    // Hiding the focused menu hands the focus to its owner once it is hidden.
    menu->ShowWindow(SW_HIDE);
    EXPECT_EQ(harness.Focus(), host->GetSafeHwnd());
    EXPECT_EQ(listener.events, std::vector<std::string>{"finish"});
}

TEST_F(ContexMenuWndTest, OwnFontIsACopyThatSharedFontsDoNotReplace) {
    CContexMenuWnd* menu = MakeMenu();
    menu->SetMenuItemFont(nullptr);
    EXPECT_EQ(MenuProbe::OwnFont(menu), nullptr);

    LOGFONTA lf{};
    lf.lfHeight = -20;
    lf.lfWeight = 700;
    strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT given = ::CreateFontIndirect(&lf);
    menu->SetMenuItemFont(given);
    CFont* own = MenuProbe::OwnFont(menu);
    ASSERT_NE(own, nullptr);
    // Another handle with the same attributes is what makes it a copy, and why the caller may
    // delete the given font afterwards.
    EXPECT_NE(static_cast<HFONT>(*own), given);
    LOGFONTA read{};
    own->GetLogFont(&read);
    EXPECT_EQ(read.lfHeight, -20);
    EXPECT_EQ(read.lfWeight, 700);
    EXPECT_STREQ(read.lfFaceName, "DejaVu Sans");
    ::DeleteObject(given);  // the caller keeps its handle

    // Replacing deletes the previous copy; the menu's own handle may be given.
    int fonts = GdiLiveObjectCount(OBJ_FONT);
    // The source is the very font about to be replaced, so its attributes have to be read before
    // it is deleted.
    menu->SetMenuItemFont(static_cast<HFONT>(*own));
    // The CFont object stays and only its handle is exchanged, so the pointer taken earlier can be
    // read again. One font created and one deleted keep the count level.
    EXPECT_EQ(MenuProbe::OwnFont(menu), own);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_FONT), fonts);
    own->GetLogFont(&read);
    EXPECT_EQ(read.lfHeight, -20);
}

TEST_F(ContexMenuWndTest, DestroyingTheMenuReleasesWindowsFontAndBuffer) {
    // Taken before the menu exists, so that each count can be compared with its starting value
    // after destruction.
    int fonts = GdiLiveObjectCount(OBJ_FONT);
    int bitmaps = GdiLiveObjectCount(OBJ_BITMAP);
    int contexts = GdiLiveObjectCount(OBJ_MEMDC);
    int windows = harness.LiveWindowCount();
    // Held here and not in the fixture's list, because the menu has to be destroyed in the middle
    // of the test.
    auto menu = std::make_unique<CContexMenuWnd>();
    menu->CreateContextMenu(child);
    CMenuItemData* a = menu->AddSubMenu("a", "a", MENU_STYLE_PLAIN, "", "", 0);
    a->AddSubMenu("b", "b", MENU_STYLE_PLAIN, "", "", 0);
    menu->SetMenuItemFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    menu->TrackPopupMenu(10, 10, &listener);
    harness.PumpUntilIdle();  // paints: the buffer exists
    ASSERT_TRUE(MenuProbe::Buffer(menu.get()).IsValid());
    // Two windows: the menu and the sub-menu of a, which has its window although it was not
    // opened.
    EXPECT_EQ(harness.LiveWindowCount(), windows + 2);
    listener.events.clear();

    // The menu is still shown and the listener still set, so a notice raised during destruction
    // would reach the log.
    menu.reset();
    EXPECT_EQ(harness.LiveWindowCount(), windows);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_FONT), fonts);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_BITMAP), bitmaps);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_MEMDC), contexts);
    EXPECT_TRUE(listener.events.empty());  // no notices from a menu being destroyed
}

}  // namespace
