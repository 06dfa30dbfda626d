/*
 * Drives popup menus with simulated keys, mouse moves and clicks, then checks which item is hot,
 * which windows are shown, where the focus is and which notices the listener got. A typical test
 * builds a menu, opens it with TrackPopupMenu, feeds input through the harness and calls
 * PumpUntilIdle before it looks at the result. The order of the notices matters: the listener logs
 * them as text ("init", "finish", "cancel", "cmd:" plus the item's ID), and the tests compare the
 * whole list. Many tests clear that list once the menu is open, so that it holds just what the
 * input under test caused.
 */
#include "MenuTesting.h"

namespace {

using ContexMenuInputTest = MenuTest;
using Events = std::vector<std::string>;

CMenuItemData* Hot(CContexMenuWnd* menu) { return MenuProbe::HotItem(menu); }

// The items whose m_bHot flag is set.
int HotFlags(CContexMenuWnd* menu) {
    // Counts the flags without looking at the pointer that Hot() returns. If a move set the new
    // item's flag but left the old one set, Hot() would still look right while this count would be
    // 2.
    int count = 0;
    for (CMenuItemData* item : MenuProbe::Items(menu)) count += item->m_bHot ? 1 : 0;
    return count;
}

TEST_F(ContexMenuInputTest, KeyboardLookUpsWrapAndSkipOnlySeparators) {
    CContexMenuWnd* menu = MakeMenu();
    EXPECT_EQ(MenuProbe::First(menu), nullptr);
    EXPECT_EQ(MenuProbe::Next(menu, nullptr), nullptr);
    EXPECT_EQ(MenuProbe::Prev(menu, nullptr), nullptr);
    // With nothing but a separator the search has no item to stop at, so it has to end after one
    // round and return null instead of circling forever.
    menu->AddSeparator("s0");
    EXPECT_EQ(MenuProbe::Next(menu, nullptr), nullptr);
    EXPECT_EQ(MenuProbe::Prev(menu, nullptr), nullptr);
    CMenuItemData* sep = MenuProbe::First(menu);
    CMenuItemData* a = AddItem(menu, "a");
    CMenuItemData* b = AddItem(menu, "b");
    b->SetDisable(TRUE);
    CMenuItemData* c = AddItem(menu, "c");
    c->SetVisible(FALSE);
    menu->AddSeparator("s1");
    // Never added to the menu, so no menu owns it and the test deletes it itself. A look-up that
    // starts from an unknown item behaves as one that starts from null: Next gives a and Prev
    // gives c.
    CMenuItemData* outsider = new CMenuItemData;

    // The order is now s0, a, b, c, s1. First returns whatever is at index 0, even a separator,
    // while Next and Prev step over separators.
    EXPECT_EQ(MenuProbe::First(menu), sep);
    EXPECT_EQ(MenuProbe::Next(menu, nullptr), a);
    EXPECT_EQ(MenuProbe::Next(menu, a), b);  // disabled and hidden items count
    EXPECT_EQ(MenuProbe::Next(menu, b), c);
    EXPECT_EQ(MenuProbe::Next(menu, c), a);  // wraps past the separators
    EXPECT_EQ(MenuProbe::Next(menu, outsider), a);
    EXPECT_EQ(MenuProbe::Prev(menu, nullptr), c);  // index 0 is a separator: from the end
    EXPECT_EQ(MenuProbe::Prev(menu, c), b);
    EXPECT_EQ(MenuProbe::Prev(menu, a), c);
    EXPECT_EQ(MenuProbe::Prev(menu, outsider), c);
    delete outsider;

    // A null start makes Prev begin at index 0 and accept that item if it is no separator, so the
    // result here is "first" and not "second". In the menu above, index 0 was s0, so the search
    // went on backwards, wrapped past s1 and ended at c.
    CContexMenuWnd* plain = MakeMenu();
    CMenuItemData* first = AddItem(plain, "first");
    AddItem(plain, "second");
    EXPECT_EQ(MenuProbe::Prev(plain, nullptr), first);
}

TEST_F(ContexMenuInputTest, UpAndDownMoveTheHotItem) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a = AddItem(menu, "a");
    menu->AddSeparator("");
    CMenuItemData* b = AddItem(menu, "b");
    b->SetDisable(TRUE);
    menu->TrackPopupMenu(10, 10, &listener);
    harness.PumpUntilIdle();

    // Nothing is hot after opening, so the first Down takes a. The next one skips the separator
    // and takes b although b is disabled, and the third wraps from the end back to a.
    harness.PressKey(VK_DOWN);
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), a);
    EXPECT_TRUE(a->m_bHot);
    harness.PressKey(VK_DOWN);
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), b);
    EXPECT_FALSE(a->m_bHot);
    harness.PressKey(VK_DOWN);
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), a);
    // Up from the first item wraps to the last one. Exactly one flag may be set after all these
    // moves.
    harness.PressKey(VK_UP);
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), b);
    EXPECT_EQ(HotFlags(menu), 1);

    // Return runs even a disabled item.
    harness.PressKey(VK_RETURN);
    harness.PumpUntilIdle();
    EXPECT_EQ(listener.lastItem, b);
    EXPECT_FALSE(Shown(menu));
    // Closing has to drop both the hot pointer and the item's flag, otherwise the next opening
    // would start with an item already hot.
    EXPECT_EQ(Hot(menu), nullptr);
    EXPECT_EQ(HotFlags(menu), 0);
}

TEST_F(ContexMenuInputTest, UpAndDownInAMenuOfSeparatorsFindNothing) {
    CContexMenuWnd* menu = MakeMenu();
    menu->AddSeparator("");
    menu->TrackPopupMenu(10, 10, &listener);
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_UP);
    harness.PressKey(VK_RETURN);  // without a hot item: nothing
    harness.PressKey(VK_LEFT);    // top-level menu: nothing
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), nullptr);
    EXPECT_TRUE(Shown(menu));
    // The only notice is the one from opening, so none of the four keys closed the menu or ran a
    // command.
    EXPECT_EQ(listener.events, Events{"init"});
}

TEST_F(ContexMenuInputTest, RightOpensTheSubMenuWithItsFirstItemHotAndLeftClosesIt) {
    CContexMenuWnd* menu = MakeMenu();
    AddItem(menu, "top");
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSeparator("first");  // hot even though it is a separator
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    menu->TrackPopupMenu(10, 10, &listener);
    // From no hot item, the first Down reaches "top" and the second "parent", which is the item
    // that Right then opens.
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_RIGHT);
    harness.PumpUntilIdle();
    ASSERT_TRUE(Shown(subMenu));
    EXPECT_EQ(Hot(subMenu), MenuProbe::First(subMenu));
    EXPECT_TRUE(MenuProbe::First(subMenu)->m_bHot);
    EXPECT_EQ(harness.Focus(), Hwnd(subMenu));
    // At the right edge and the top of the item.
    CPoint origin(parent->GetRect().right, parent->GetRect().top);
    // GetRect is relative to the menu's client area and WindowRect to the screen, so the corner is
    // converted before the two are compared.
    menu->ClientToScreen(&origin);
    EXPECT_EQ(CRect(harness.WindowRect(Hwnd(subMenu))).TopLeft(), origin);
    // Opening a sub-menu adds no second "init". Closing one does raise a "finish" of its own, so
    // the two notices do not come in pairs.
    EXPECT_EQ(listener.events, Events{"init"});

    // Down starts from the hot separator here, and the step from it leads to the first real item,
    // x.
    harness.PressKey(VK_DOWN);
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(subMenu)->GetID(), "x");
    // Left closes the sub-menu; the menu above keeps its hot item.
    harness.PressKey(VK_LEFT);
    harness.PumpUntilIdle();
    EXPECT_FALSE(Shown(subMenu));
    EXPECT_EQ(Hot(subMenu), nullptr);
    EXPECT_TRUE(Shown(menu));
    EXPECT_EQ(Hot(menu), parent);
    EXPECT_EQ(harness.Focus(), Hwnd(menu));
    EXPECT_EQ(listener.events, (Events{"init", "finish"}));

    // Return on an item whose sub-menu has items does nothing.
    harness.PressKey(VK_RETURN);
    harness.PumpUntilIdle();
    EXPECT_TRUE(Shown(menu));
    EXPECT_EQ(listener.events, (Events{"init", "finish"}));
}

TEST_F(ContexMenuInputTest, ReturnInASubMenuClosesTheTreeWithoutACancelNotice) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    menu->TrackPopupMenu(10, 10, &listener);
    harness.PressKey(VK_DOWN);
    // Right already makes x hot, as it is the first item of the sub-menu, so no Down is needed
    // before Return.
    harness.PressKey(VK_RIGHT);
    harness.PumpUntilIdle();
    ASSERT_EQ(harness.Focus(), Hwnd(subMenu));
    listener.events.clear();

    harness.PressKey(VK_RETURN);
    harness.PumpUntilIdle();
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(subMenu));
    // One "finish" for each of the two windows comes first and the command last, when both are
    // closed. There is no "cancel", because an item was chosen.
    EXPECT_EQ(listener.events, (Events{"finish", "finish", "cmd:x"}));
    EXPECT_EQ(harness.Focus(), host->GetSafeHwnd());
}

TEST_F(ContexMenuInputTest, RightOnAShownSubMenuDoesNothing) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    parent->AddSubMenu("y", "y", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    menu->TrackPopupMenu(10, 10, &listener);
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_RIGHT);
    harness.PressKey(VK_DOWN);  // in the sub-menu now: y
    harness.PumpUntilIdle();
    // y is hot on purpose. Opening the sub-menu anew would make its first item, x, hot, so y still
    // being hot at the end shows that Right left the open sub-menu alone.
    ASSERT_EQ(Hot(subMenu)->GetID(), "y");
    // The sub-menu took the focus when it opened. Without giving it back to the upper menu, the
    // next Right would go to the sub-menu and not to the item that owns it.
    menu->SetFocus();
    harness.PressKey(VK_RIGHT);
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(subMenu)->GetID(), "y");
}

TEST_F(ContexMenuInputTest, EscapeClosesTheWholeTreeAfterTheKeyIsHandled) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    menu->TrackPopupMenu(10, 10, &listener);
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_RIGHT);
    harness.PumpUntilIdle();
    listener.events.clear();
    // The spy is emptied so that the count below covers just what Escape caused, not messages from
    // opening the menus.
    harness.Spy().Clear();

    harness.PressKey(VK_ESCAPE);
    harness.PumpUntilIdle();
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(parent->m_pSubMenuWnd));
    EXPECT_EQ(listener.events, (Events{"finish", "finish", "cancel"}));
    // The key handler does not close the windows itself. It posts one WM_KILLFOCUS to the
    // sub-menu, which had the focus, and the tree closes when that message is taken from the
    // queue, after the key has been dealt with.
    EXPECT_EQ(harness.Spy().Count(MessageSpy::Kind::Posted, Hwnd(parent->m_pSubMenuWnd),
                                  WM_KILLFOCUS),
              1u);
}

TEST_F(ContexMenuInputTest, MouseMakesReachableItemsHotAndLeavingClearsThem) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a = AddItem(menu, "a");
    menu->AddSeparator("");
    CMenuItemData* off = AddItem(menu, "off");
    // The mouse does not make a disabled item hot, whereas Up and Down do.
    off->SetDisable(TRUE);
    CMenuItemData* b = AddItem(menu, "b");
    menu->TrackPopupMenu(300, 300, &listener);
    harness.PumpUntilIdle();

    harness.MoveMouse(AtItem(menu, a));
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), a);
    EXPECT_TRUE(MenuProbe::TrackingMouse(menu));
    // The menu has to ask Windows for the leave message. Without this request it would not learn
    // that the mouse has gone, and the item would stay hot.
    EXPECT_NE(harness.TrackingFlags(Hwnd(menu)) & TME_LEAVE, 0u);
    EXPECT_EQ(harness.CurrentCursorId(), 32649u);  // IDC_HAND

    // Separators, disabled items and the margins keep the hot item.
    for (POINT pt : {At(menu, 70, 28), AtItem(menu, off), At(menu, 1, 1)}) {
        // The three points are on the separator, on the disabled item and in the corner margin.
        // Each must leave a hot and the hand cursor in place.
        harness.MoveMouse(pt);
        harness.PumpUntilIdle();
        EXPECT_EQ(Hot(menu), a);
        EXPECT_EQ(harness.CurrentCursorId(), 32649u);
    }
    harness.MoveMouse(AtItem(menu, b));
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), b);
    EXPECT_EQ(HotFlags(menu), 1);

    harness.MoveMouse(CPoint(50, 50));  // off the menu, onto the host
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), nullptr);
    EXPECT_FALSE(b->m_bHot);
    // A leave request is used up once the leave message has been sent. The menu's own tracking
    // state must be reset with it, or the next move would not ask again.
    EXPECT_FALSE(MenuProbe::TrackingMouse(menu));
    EXPECT_TRUE(Shown(menu));

    // The next move arms the leave notice again.
    harness.MoveMouse(AtItem(menu, a));
    harness.PumpUntilIdle();
    EXPECT_TRUE(MenuProbe::TrackingMouse(menu));
    EXPECT_EQ(Hot(menu), a);
}

TEST_F(ContexMenuInputTest, HitTestSkipsHiddenItemsAndTheirOldRectangles) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* a = AddItem(menu, "a");
    CMenuItemData* b = AddItem(menu, "b");
    menu->TrackPopupMenu(300, 300, &listener);
    // Hidden while the menu is open, then closed and opened again, so that the new layout places b
    // without a.
    a->SetVisible(FALSE);
    menu->CancelPopupMenu();
    menu->TrackPopupMenu(300, 300, &listener);  // b moves up into a's old place
    // The hidden item keeps its old rectangle, and b now has the same one. A hit test by rectangle
    // alone could return a, so visibility has to be checked too.
    EXPECT_EQ(a->GetRect(), b->GetRect());
    EXPECT_EQ(MenuProbe::FromPoint(menu, CPoint(50, 10)), b);
    // y = 40 is below the one item still shown, and x = 1 on the next line is in the left margin.
    // Neither point belongs to an item.
    EXPECT_EQ(MenuProbe::FromPoint(menu, CPoint(50, 40)), nullptr);
    EXPECT_EQ(MenuProbe::FromPoint(menu, CPoint(1, 10)), nullptr);
}

TEST_F(ContexMenuInputTest, CursorFallsBackToTheDefaultWhenTheHandCannotBeLoaded) {
    CContexMenuWnd* menu = MakeMenu();
    AddItem(menu, "a");
    menu->TrackPopupMenu(300, 300, &listener);
    // Loading is made to fail after the menu has opened but before the first mouse move. The hand
    // must not appear, so the move has to cope with a load that fails at that moment.
    harness.FailLoadCursor(true);
    harness.MoveMouse(At(menu, 50, 10));
    harness.PumpUntilIdle();
    EXPECT_NE(harness.CurrentCursorId(), 32649u);
}

TEST_F(ContexMenuInputTest, HoverOpensSubMenusAndMovingOnClosesThem) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    CMenuItemData* other = AddItem(menu, "other");
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    menu->TrackPopupMenu(300, 300, &listener);
    harness.PumpUntilIdle();

    harness.MoveMouse(AtItem(menu, parent));
    harness.PumpUntilIdle();
    ASSERT_TRUE(Shown(subMenu));
    // Opening by hover leaves the sub-menu without a hot item, unlike opening it with Right, which
    // makes the first item hot.
    EXPECT_EQ(Hot(subMenu), nullptr);
    EXPECT_EQ(harness.Focus(), Hwnd(subMenu));
    // The menu opened at (300, 300). The sub-menu sits 140 to the right and 2 down, at the right
    // edge and the top of its item.
    EXPECT_EQ(CRect(harness.WindowRect(Hwnd(subMenu))).TopLeft(), CPoint(440, 302));

    // A 1-pixel move within the hot item keeps its sub-menu and the sub-menu's
    // hot item.
    harness.PressKey(VK_DOWN);
    harness.PumpUntilIdle();
    ASSERT_NE(Hot(subMenu), nullptr);
    // The pointer is still over parent from the hover. One pixel more gives a real move inside the
    // same item. If that closed and reopened the sub-menu, a "finish" would be logged and x would
    // no longer be hot.
    POINT nudged = AtItem(menu, parent);
    ++nudged.x;
    harness.MoveMouse(nudged);
    harness.PumpUntilIdle();
    EXPECT_TRUE(Shown(subMenu));
    EXPECT_EQ(Hot(menu), parent);
    ASSERT_NE(Hot(subMenu), nullptr);
    EXPECT_EQ(Hot(subMenu)->GetID(), "x");
    EXPECT_EQ(listener.events, (Events{"init"}));

    // Off the menu into the open sub-menu: the item stays hot.
    harness.MoveMouse(At(subMenu, 50, 10));
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), parent);
    EXPECT_EQ(Hot(subMenu)->GetID(), "x");

    // A new hot item closes the sub-menu of the former one. Only that window closes, hence the
    // single "finish", and the focus returns to the upper menu.
    harness.MoveMouse(AtItem(menu, other));
    harness.PumpUntilIdle();
    EXPECT_EQ(Hot(menu), other);
    EXPECT_FALSE(Shown(subMenu));
    EXPECT_TRUE(Shown(menu));
    EXPECT_EQ(harness.Focus(), Hwnd(menu));
    EXPECT_EQ(listener.events, (Events{"init", "finish"}));
}

TEST_F(ContexMenuInputTest, ClickOutsideTheTreeClosesItWithACancelNoticeWhenItActivatesAWindow) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    CWnd* other = harness.CreateHostWindow(CRect(1000, 100, 1200, 300));
    // A window that clicks do not activate (as the tool tip).
    CWnd quiet;
    ASSERT_TRUE(quiet.CreateEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST, AfxRegisterWndClass(0), "", WS_POPUP,
                               CRect(1000, 400, 1100, 500), nullptr, 0));
    // Shown without being activated, so that it does not take the activation while the test is
    // still setting up.
    quiet.ShowWindow(SW_SHOWNA);

    struct Case {
        const char* what;
        POINT at;
        HWND activated;  // null: the click activates nothing
    };
    // A click in the page activates the top-level window around it, so the second case expects the
    // host and not the child. The last case activates nothing, and the tree stays open: what
    // closes it is the change of activation, not the click as such.
    const Case cases[] = {
        {"host", TestHarness::ScreenPoint(host, 600, 500), host->GetSafeHwnd()},
        {"page background", TestHarness::ScreenPoint(child, 50, 50), host->GetSafeHwnd()},
        {"other top-level window", TestHarness::ScreenPoint(other, 100, 100), other->GetSafeHwnd()},
        {"non-activating window", TestHarness::ScreenPoint(&quiet, 50, 50), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->TrackPopupMenu(500, 300, &listener);
        // Each round opens the sub-menu by hover, so that the click meets a tree of two windows
        // with the focus in the lower one.
        harness.MoveMouse(AtItem(menu, parent));
        harness.PumpUntilIdle();
        ASSERT_TRUE(Shown(subMenu));
        ASSERT_EQ(harness.Focus(), Hwnd(subMenu));
        listener.events.clear();

        harness.Click(c.at);
        harness.PumpUntilIdle();
        if (c.activated) {
            EXPECT_FALSE(Shown(menu));
            EXPECT_FALSE(Shown(subMenu));
            EXPECT_EQ(listener.events, (Events{"finish", "finish", "cancel"}));
            EXPECT_EQ(harness.ActiveWindow(), c.activated);
            EXPECT_EQ(harness.Focus(), c.activated);
        } else {
            EXPECT_TRUE(Shown(menu));
            EXPECT_TRUE(Shown(subMenu));
            EXPECT_TRUE(listener.events.empty());
            EXPECT_EQ(harness.Focus(), Hwnd(subMenu));
            // This click left the tree open, so the test closes it itself.
            menu->CancelPopupMenu();
        }
    }
}

TEST_F(ContexMenuInputTest, ClicksThatDoNothing) {
    CContexMenuWnd* menu = MakeMenu();
    menu->AddSeparator("");
    CMenuItemData* off = AddItem(menu, "off");
    off->SetDisable(TRUE);
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    menu->TrackPopupMenu(300, 300, &listener);
    harness.PumpUntilIdle();
    // In order: the separator, the disabled item, the margin, and an item whose sub-menu has
    // items. None of them may close the menu.
    for (POINT pt : {At(menu, 70, 3), AtItem(menu, off), At(menu, 1, 1), AtItem(menu, parent)}) {
        harness.Click(pt);
        harness.PumpUntilIdle();
        EXPECT_TRUE(Shown(menu));
    }
    // rfind with position 0 matches at the start of the text alone, so this is a prefix test. It
    // rules out commands of any ID and leaves other notices aside.
    for (const std::string& e : listener.events) EXPECT_EQ(e.rfind("cmd", 0), std::string::npos);
}

TEST_F(ContexMenuInputTest, ItemWithAnEmptySubMenuIsChosenLikeAPlainItem) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
    parent->RemoveSubMenu("x", FALSE);
    // Removing the last item leaves the sub-menu window in place, only empty. Whether an item
    // opens or is chosen must therefore depend on the number of items in the sub-menu, not on the
    // pointer being null.
    ASSERT_NE(parent->m_pSubMenuWnd, nullptr);
    menu->TrackPopupMenu(300, 300, &listener);
    harness.Click(AtItem(menu, parent));
    harness.PumpUntilIdle();
    EXPECT_EQ(listener.lastItem, parent);
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(parent->m_pSubMenuWnd));
}

TEST_F(ContexMenuInputTest, CheckItemInASubMenuClosesTheTreeRepaintsAndThenDelivers) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    CMenuItemData* check = parent->AddSubMenu("check", "c", MENU_STYLE_CHECK, "", "", 0);
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    menu->TrackPopupMenu(300, 300, &listener);
    harness.MoveMouse(AtItem(menu, parent));
    harness.PumpUntilIdle();
    ASSERT_TRUE(Shown(subMenu));
    listener.events.clear();

    HWND hostWindow = host->GetSafeHwnd();
    size_t paintsAtCommand = 0;
    bool selectedAtCommand = false;
    // Both values are taken inside the notice, because afterwards it could not be told whether the
    // repaint and the new check state came before or after the command.
    listener.onCommand = [&](CMenuItemData* item) {
        paintsAtCommand = harness.Spy().CountReceived(hostWindow, WM_PAINT);
        selectedAtCommand = item->IsSelected();
    };
    // Emptied right before the click, so that a paint counted in the command was caused by closing
    // the menus.
    harness.Spy().Clear();
    harness.Click(AtItem(subMenu, check));
    harness.PumpUntilIdle();
    EXPECT_EQ(listener.events, (Events{"finish", "finish", "cmd:check"}));
    EXPECT_TRUE(selectedAtCommand);
    EXPECT_GE(paintsAtCommand, 1u);  // the window under the menu repainted first
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(subMenu));

    // A second time it toggles back.
    menu->TrackPopupMenu(300, 300, &listener);
    harness.MoveMouse(AtItem(menu, parent));
    harness.PumpUntilIdle();
    harness.Click(AtItem(subMenu, check));
    harness.PumpUntilIdle();
    EXPECT_FALSE(check->IsSelected());
}

TEST_F(ContexMenuInputTest, RadioItemsTakeOverTheirGroup) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* r1 = AddItem(menu, "r1", MENU_STYLE_RADIO, "g");
    CMenuItemData* r2 = AddItem(menu, "r2", MENU_STYLE_RADIO, "g");
    CMenuItemData* other = AddItem(menu, "o1", MENU_STYLE_RADIO, "h");
    CMenuItemData* both = AddItem(menu, "both", MENU_STYLE_RADIO | MENU_STYLE_CHECK, "g");
    menu->TrackPopupMenu(300, 300, &listener);
    harness.Click(AtItem(menu, r2));
    harness.PumpUntilIdle();
    EXPECT_FALSE(r1->IsSelected());
    EXPECT_TRUE(r2->IsSelected());
    // o1 is alone in group "h" and is selected without ever having been clicked. Choosing r2 in
    // group "g" must not clear it.
    EXPECT_TRUE(other->IsSelected());

    // Already selected: the menu closes and delivers, the group stays.
    menu->TrackPopupMenu(300, 300, &listener);
    listener.events.clear();
    harness.Click(AtItem(menu, r2));
    harness.PumpUntilIdle();
    EXPECT_EQ(listener.events, (Events{"finish", "cmd:r2"}));
    EXPECT_TRUE(r2->IsSelected());

    // Check and radio together: toggled as a check item, the group untouched.
    menu->TrackPopupMenu(300, 300, &listener);
    harness.Click(AtItem(menu, both));
    harness.PumpUntilIdle();
    // Two items of group "g" are now selected at once. The check style wins over the radio style,
    // so choosing "both" flips its own state and does not clear r2.
    EXPECT_TRUE(both->IsSelected());
    EXPECT_TRUE(r2->IsSelected());

    // Group names are compared with regard to case, so "G" does not match "g" and nothing is
    // cleared.
    menu->ClearAllMenuItemSelected("G");  // no such group
    EXPECT_TRUE(r2->IsSelected());
    // Clearing goes by group name and includes the item that is check and radio together. Group
    // "h" keeps its selection.
    menu->ClearAllMenuItemSelected("g");
    EXPECT_FALSE(r2->IsSelected());
    EXPECT_FALSE(both->IsSelected());
    EXPECT_TRUE(other->IsSelected());
}

TEST_F(ContexMenuInputTest, SelectingARadioItemClearsTheGroupOfItsOwnMenu) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* topRadio = AddItem(menu, "top", MENU_STYLE_RADIO, "g");
    CMenuItemData* parent = AddItem(menu, "parent");
    CMenuItemData* s1 = parent->AddSubMenu("s1", "s1", MENU_STYLE_RADIO, "", "g", 0);
    CMenuItemData* s2 = parent->AddSubMenu("s2", "s2", MENU_STYLE_RADIO, "", "g", 0);
    // Null is accepted and changes nothing that the checks below rely on.
    menu->SelectMenuItem(nullptr);
    // The call is made on the upper menu, but the group cleared is the one in the menu that owns
    // s2. So s1 loses its selection, while "top" keeps its own although its group is also called
    // "g".
    menu->SelectMenuItem(s2);  // the host calls it on the menu above
    EXPECT_FALSE(s1->IsSelected());
    EXPECT_TRUE(s2->IsSelected());
    EXPECT_TRUE(topRadio->IsSelected());  // a group of another menu window

    CMenuItemData loose;  // no owner: this menu's group of that name
    loose.m_dwStyle = MENU_STYLE_RADIO;
    loose.m_strGroupName = "g";
    // Without an owner, the menu on which the call is made decides. Its group "g" is cleared,
    // which hits "top", and s2 in the sub-menu is left alone.
    menu->SelectMenuItem(&loose);
    EXPECT_TRUE(loose.IsSelected());
    EXPECT_FALSE(topRadio->IsSelected());
    EXPECT_TRUE(s2->IsSelected());
}

TEST_F(ContexMenuInputTest, CommandOfAMenuWithoutParentStillReachesTheListener) {
    CContexMenuWnd menu;
    // Created with no parent window, so the command cannot depend on one and has to reach the
    // listener given to TrackPopupMenu.
    ASSERT_TRUE(menu.CreateContextMenu(nullptr));
    CMenuItemData* item = menu.AddSubMenu("a", "a", MENU_STYLE_PLAIN, "", "", 0);
    menu.TrackPopupMenu(300, 300, &listener);
    harness.Click(AtItem(&menu, item));
    harness.PumpUntilIdle();
    EXPECT_EQ(listener.events, (Events{"finish", "cmd:a"}));
}

TEST_F(ContexMenuInputTest, ClickOnADeletableItemTellsWhetherItHitTheDeleteArea) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* item = AddItem(menu, "d", MENU_STYLE_DELETABLE);
    bool needDel = false;
    listener.onCommand = [&](CMenuItemData* chosen) { needDel = chosen->IsNeedDel(); };
    struct Case { int x; bool inside; };
    // The delete area starts at x = 114, which is still inside, while 113 is outside. Hits and
    // misses alternate, so a flag left over from the previous click would give a wrong answer in
    // the next round.
    for (Case c : {Case{120, true}, Case{60, false}, Case{114, true}, Case{113, false}}) {
        menu->TrackPopupMenu(300, 300, &listener);
        harness.Click(At(menu, c.x, 10));
        harness.PumpUntilIdle();
        EXPECT_EQ(listener.lastItem, item);
        EXPECT_EQ(needDel, c.inside) << c.x;
    }
}

TEST_F(ContexMenuInputTest, ListenerMayRebuildTheMenuFromTheCommand) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* parent = AddItem(menu, "parent");
    CMenuItemData* leaf = parent->AddSubMenu("leaf", "leaf", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
    menu->TrackPopupMenu(300, 300, &listener);
    harness.MoveMouse(AtItem(menu, parent));
    harness.PumpUntilIdle();
    // Worked out while the sub-menu still exists, since the command deletes it.
    POINT leafPoint = AtItem(subMenu, leaf);
    // The command is delivered from the sub-menu's own click, so this passes only if nothing of
    // the sub-menu or its items is used once the listener returns.
    listener.onCommand = [&](CMenuItemData*) {
        menu->RemoveAllSubMenu();  // deletes the sub-menu whose click this is
        AddItem(menu, "fresh");
    };
    harness.Click(leafPoint);
    harness.PumpUntilIdle();
    EXPECT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(MenuProbe::Items(menu)[0]->GetID(), "fresh");
}

// The listener deletes the whole tree, root first, from one of the notices
// that closing it raises: the walk that raised the notice stops there, and
// nothing of the tree is touched again.
TEST_F(ContexMenuInputTest, ListenerMayDeleteTheMenuFromAnyNotice) {
    enum class Trigger { Escape, ClickOutside, ClickItem, Return };
    // deleteAt is the text of the notice that triggers the deletion and occurrence says which one
    // of that text, counted from 1. seen is the full list expected, and it ends with the notice
    // that deleted the tree.
    struct Case {
        const char* what;
        Trigger trigger;
        const char* deleteAt;
        int occurrence;
        Events seen;
    };
    // The sub-menu closes before the root, so the first "finish" is the sub-menu's and the second
    // the root's. Twelve cases, each run with and without destroying the window first, give 24
    // rounds.
    const Case cases[] = {
        {"Escape, the sub-menu's finish", Trigger::Escape, "finish", 1, {"finish"}},
        {"Escape, the root's finish", Trigger::Escape, "finish", 2, {"finish", "finish"}},
        {"Escape, cancel", Trigger::Escape, "cancel", 1, {"finish", "finish", "cancel"}},
        {"click outside, the sub-menu's finish", Trigger::ClickOutside, "finish", 1, {"finish"}},
        {"click outside, the root's finish", Trigger::ClickOutside, "finish", 2,
         {"finish", "finish"}},
        {"click outside, cancel", Trigger::ClickOutside, "cancel", 1,
         {"finish", "finish", "cancel"}},
        {"click, the sub-menu's finish", Trigger::ClickItem, "finish", 1, {"finish"}},
        {"click, the root's finish", Trigger::ClickItem, "finish", 2, {"finish", "finish"}},
        {"click, command", Trigger::ClickItem, "cmd:x", 1, {"finish", "finish", "cmd:x"}},
        {"Return, the sub-menu's finish", Trigger::Return, "finish", 1, {"finish"}},
        {"Return, the root's finish", Trigger::Return, "finish", 2, {"finish", "finish"}},
        {"Return, command", Trigger::Return, "cmd:x", 1, {"finish", "finish", "cmd:x"}},
    };
    // Deleted as it is, or with its window destroyed first, as pages and
    // blocks release their menus.
    for (bool windowFirst : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (windowFirst ? ", window first" : ""));
        auto root = std::make_unique<CContexMenuWnd>();
        ASSERT_TRUE(root->CreateContextMenu(child));
        CMenuItemData* parent = AddItem(root.get(), "parent");
        CMenuItemData* x = parent->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0);
        // Items after the one with the sub-menu keep the root's walk going.
        AddItem(root.get(), "after")->AddSubMenu("y", "y", MENU_STYLE_PLAIN, "", "", 0);
        CContexMenuWnd* subMenu = parent->m_pSubMenuWnd;
        // The handles are kept because the menu objects will be gone by the time the windows are
        // checked.
        const HWND rootWnd = Hwnd(root.get());
        const HWND subWnd = Hwnd(subMenu);
        root->TrackPopupMenu(300, 300, &listener);
        harness.MoveMouse(AtItem(root.get(), parent));
        harness.PumpUntilIdle();
        ASSERT_EQ(harness.Focus(), subWnd);
        const POINT itemPoint = AtItem(subMenu, x);
        // Hovering opened the sub-menu with no hot item, and Return does nothing without one, so
        // Down first makes x hot.
        if (c.trigger == Trigger::Return) harness.PressKey(VK_DOWN);
        harness.PumpUntilIdle();
        listener.events.clear();
        int count = 0;
        listener.onEvent = [&](const std::string& event) {
            // The counter goes up only when the text matches, as the right side of || is not
            // evaluated otherwise. For "finish" with occurrence 2, the first "finish" gives 1 and
            // returns, and the second gives 2 and goes on to delete the tree.
            if (event != c.deleteAt || ++count != c.occurrence) return;
            if (windowFirst) root->DestroyWindow();
            root.reset();
        };

        switch (c.trigger) {
        case Trigger::Escape: harness.PressKey(VK_ESCAPE); break;
        case Trigger::ClickOutside: harness.Click(TestHarness::ScreenPoint(host, 600, 500)); break;
        case Trigger::ClickItem: harness.Click(itemPoint); break;
        case Trigger::Return: harness.PressKey(VK_RETURN); break;
        }
        harness.PumpUntilIdle();
        // The callback holds references to root, count and other locals of this round, so it must
        // be removed before they go out of scope.
        listener.onEvent = nullptr;

        // A null root proves that the chosen notice really came. The list must then end with that
        // notice, since a walk that went on after the deletion would have added more.
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(listener.events, c.seen);
        EXPECT_FALSE(::IsWindow(rootWnd));
        EXPECT_FALSE(::IsWindow(subWnd));
    }
}

}  // namespace
