/*
 * Checks a menu item both alone and inside a menu window: its defaults, which setters cause a
 * repaint, how its sub-menu window is made on demand and torn down, its delete area and what a
 * copy carries over. Tests that need an owner take a menu from MakeMenu and an item from AddItem;
 * the others build an item on the stack, which starts with no menu window. Item state is read
 * straight from the object, while update regions and window owners are asked from the harness.
 */
#include "MenuTesting.h"

namespace {

using MenuItemDataTest = MenuTest;

TEST_F(MenuItemDataTest, NewItemHasTheDefaults) {
    CMenuItemData item;
    EXPECT_EQ(item.GetMenuWnd(), nullptr);
    EXPECT_EQ(item.m_pSubMenuWnd, nullptr);
    EXPECT_TRUE(item.GetID().IsEmpty());
    EXPECT_TRUE(item.GetText().IsEmpty());
    EXPECT_TRUE(item.GetGroupName().IsEmpty());
    EXPECT_TRUE(item.m_strIconName.IsEmpty());
    EXPECT_EQ(item.m_pIcon, nullptr);
    EXPECT_TRUE(item.GetRect().IsRectEmpty());
    EXPECT_EQ(item.m_dwStyle, MENU_STYLE_PLAIN);
    EXPECT_EQ(item.GetUserData(), 0u);
    // Of the states checked here, visibility is the one that starts out true.
    EXPECT_FALSE(item.IsSeparator());
    EXPECT_FALSE(item.m_bHot);
    EXPECT_FALSE(item.IsSelected());
    EXPECT_FALSE(item.IsDisable());
    EXPECT_TRUE(item.IsVisible());
    EXPECT_FALSE(item.IsNeedDel());
}

TEST_F(MenuItemDataTest, SettersThatRepaintInvalidateTheOwnerMenu) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* item = AddItem(menu, "a");
    menu->TrackPopupMenu(0, 0, nullptr);
    // Showing the menu can leave paint work behind, which must be drained before an update region
    // can be blamed on a setter.
    harness.PumpUntilIdle();
    using Setter = std::function<void(CMenuItemData*)>;
    // The flag tells whether the setter alone must leave an update region. Hiding an item expects
    // none, so a caller of SetVisible gets no repaint from it.
    const std::vector<std::pair<Setter, bool>> cases = {
        {[](CMenuItemData* i) { i->SetText("new"); }, true},
        {[](CMenuItemData* i) { i->SetSelected(TRUE); }, true},
        {[](CMenuItemData* i) { i->SetDisable(TRUE); }, true},
        {[](CMenuItemData* i) { i->SetVisible(FALSE); }, false},
        {[](CMenuItemData* i) { i->SetUserData(7); }, false},
        {[](CMenuItemData* i) { i->SetNeedDel(TRUE); }, false},
        {[](CMenuItemData* i) { i->SetIcon(nullptr); }, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Draining again clears what the previous setter invalidated. Without this, case 3
        // (SetVisible) would still see the region left by case 2 (SetDisable).
        harness.PumpUntilIdle();
        cases[i].first(item);
        CRect update = harness.UpdateRect(Hwnd(menu));
        EXPECT_EQ(!update.IsRectEmpty(), cases[i].second) << "case " << i;
        EXPECT_FALSE(harness.ErasePending(Hwnd(menu))) << "case " << i;
    }
    // One item went through all the cases, so it now holds every value, including those stored
    // without a repaint.
    EXPECT_EQ(item->GetText(), "new");
    EXPECT_TRUE(item->IsSelected());
    EXPECT_TRUE(item->IsDisable());
    EXPECT_FALSE(item->IsVisible());
    EXPECT_EQ(item->GetUserData(), 7u);
    EXPECT_TRUE(item->IsNeedDel());
}

TEST_F(MenuItemDataTest, ItemWithoutOwnerStoresAndMakesAParentlessSubMenu) {
    CMenuItemData item;
    item.SetText("t");
    item.SetSelected(TRUE);
    item.SetDisable(TRUE);
    EXPECT_EQ(item.GetText(), "t");
    EXPECT_TRUE(item.IsSelected());
    EXPECT_TRUE(item.IsDisable());

    // The call returns the new sub-item, not the window. The window is created along the way, with
    // no owner because the item has no menu to offer.
    CMenuItemData* sub = item.AddSubMenu("s", "S", MENU_STYLE_PLAIN, "", "", 3);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(item.m_pSubMenuWnd, nullptr);
    EXPECT_TRUE(::IsWindow(Hwnd(item.m_pSubMenuWnd)));
    EXPECT_EQ(harness.Owner(Hwnd(item.m_pSubMenuWnd)), nullptr);
    EXPECT_EQ(sub->GetMenuWnd(), item.m_pSubMenuWnd);
    EXPECT_EQ(sub->GetUserData(), 3u);
}

TEST_F(MenuItemDataTest, SubMenuWindowHasTheOwnerMenuWindowAsParent) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* item = AddItem(menu, "parent");
    CMenuItemData* sub = item->AddSubMenu("child", "Child", MENU_STYLE_CHECK, "", "", 0);
    ASSERT_NE(sub, nullptr);
    CContexMenuWnd* subMenu = item->m_pSubMenuWnd;
    EXPECT_EQ(harness.Owner(Hwnd(subMenu)), Hwnd(menu));
    EXPECT_EQ(subMenu->GetParent(), menu);
    EXPECT_TRUE(MenuProbe::IsSubMenu(subMenu));
    EXPECT_EQ(subMenu->GetRootMenuItem(), menu);

    // The sub-menu window already exists, so the separator joins it as the second entry.
    item->AddSeparator("sep");
    ASSERT_EQ(subMenu->GetMenuItemCount(), 2u);
    EXPECT_TRUE(MenuProbe::Items(subMenu)[1]->IsSeparator());
    EXPECT_EQ(MenuProbe::Items(subMenu)[1]->GetID(), "sep");
    EXPECT_EQ(item->m_pSubMenuWnd, subMenu);
}

TEST_F(MenuItemDataTest, FailedSubMenuWindowAddsNothingAndIsRetried) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* item = AddItem(menu, "parent");
    // Two failures are used up by the AddSubMenu and AddSeparator calls below, so the third
    // attempt, for "y", succeeds.
    harness.FailWindowCreations(2);
    EXPECT_EQ(item->AddSubMenu("x", "x", MENU_STYLE_PLAIN, "", "", 0), nullptr);
    // The menu object stays even though its window could not be created, so a non-null pointer
    // does not prove there is a window.
    ASSERT_NE(item->m_pSubMenuWnd, nullptr);
    EXPECT_FALSE(::IsWindow(Hwnd(item->m_pSubMenuWnd)));
    item->AddSeparator("s");
    EXPECT_EQ(item->m_pSubMenuWnd->GetMenuItemCount(), 0u);

    CContexMenuWnd* kept = item->m_pSubMenuWnd;
    // The retry creates the window on the kept object. The count of 1 shows that "x" and "s" left
    // nothing behind.
    EXPECT_NE(item->AddSubMenu("y", "y", MENU_STYLE_PLAIN, "", "", 0), nullptr);
    EXPECT_EQ(item->m_pSubMenuWnd, kept);
    EXPECT_TRUE(::IsWindow(Hwnd(kept)));
    EXPECT_EQ(kept->GetMenuItemCount(), 1u);
}

TEST_F(MenuItemDataTest, RemovingSubItems) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* item = AddItem(menu, "parent");
    item->RemoveSubMenu("nothing", TRUE);  // no sub-menu: nothing happens
    EXPECT_EQ(item->m_pSubMenuWnd, nullptr);

    // The tree is now item with "a" and "c", and "b" below "a".
    CMenuItemData* deep = item->AddSubMenu("a", "a", MENU_STYLE_PLAIN, "", "", 0);
    deep->AddSubMenu("b", "b", MENU_STYLE_PLAIN, "", "", 0);
    item->AddSubMenu("c", "c", MENU_STYLE_PLAIN, "", "", 0);
    // FALSE looks only at direct sub-items, so "b", one level further down, stays. TRUE searches
    // the deeper levels too.
    item->RemoveSubMenu("b", FALSE);
    EXPECT_EQ(deep->m_pSubMenuWnd->GetMenuItemCount(), 1u);
    item->RemoveSubMenu("b", TRUE);
    EXPECT_EQ(deep->m_pSubMenuWnd->GetMenuItemCount(), 0u);
    item->RemoveSubMenu("c", FALSE);
    EXPECT_EQ(item->m_pSubMenuWnd->GetMenuItemCount(), 1u);

    // Handles are saved first because m_pSubMenuWnd is null after the removal. Both levels of
    // windows must be gone.
    HWND subWindow = Hwnd(item->m_pSubMenuWnd);
    HWND deepWindow = Hwnd(deep->m_pSubMenuWnd);
    item->RemoveAllSubItem();
    EXPECT_EQ(item->m_pSubMenuWnd, nullptr);
    EXPECT_FALSE(::IsWindow(subWindow));
    EXPECT_FALSE(::IsWindow(deepWindow));
}

TEST_F(MenuItemDataTest, DeleteAreaIsTheRight26PixelsOfDeletableItems) {
    CMenuItemData item;
    item.m_rcItem.SetRect(2, 2, 140, 27);
    EXPECT_TRUE(item.GetDelRect().IsRectEmpty());
    item.m_dwStyle = MENU_STYLE_PLAIN | MENU_STYLE_DELETABLE;
    // The right edge stays at 140 and the left becomes 140 - 26 = 114; top and bottom are those of
    // the item.
    EXPECT_EQ(item.GetDelRect(), CRect(114, 2, 140, 27));
}

TEST_F(MenuItemDataTest, CopiesTakeEverythingButTheSubMenu) {
    CContexMenuWnd* menu = MakeMenu();
    CMenuItemData* item = AddItem(menu, "orig", MENU_STYLE_CHECK);
    item->AddSubMenu("s", "s", MENU_STYLE_PLAIN, "", "", 0);
    item->SetUserData(9);
    item->m_rcItem.SetRect(1, 2, 3, 4);

    CMenuItemData copy(*item);
    EXPECT_EQ(copy.GetID(), "orig");
    EXPECT_EQ(copy.GetMenuWnd(), menu);
    EXPECT_EQ(copy.m_dwStyle, MENU_STYLE_CHECK);
    EXPECT_EQ(copy.GetUserData(), 9u);
    EXPECT_EQ(copy.GetRect(), CRect(1, 2, 3, 4));
    // The copy keeps the owner menu but not the sub-menu, so two items never point at the same
    // sub-menu window.
    EXPECT_EQ(copy.m_pSubMenuWnd, nullptr);

    CMenuItemData assigned;
    CMenuItemData* own = assigned.AddSubMenu("own", "own", MENU_STYLE_PLAIN, "", "", 0);
    CContexMenuWnd* ownSubMenu = own->GetMenuWnd();
    // Assignment replaces the ID but leaves the target's existing sub-menu in place, neither
    // dropping it nor taking the source's.
    assigned = *item;
    EXPECT_EQ(assigned.GetID(), "orig");
    EXPECT_EQ(assigned.m_pSubMenuWnd, ownSubMenu);
    EXPECT_NE(item->m_pSubMenuWnd, ownSubMenu);
}

}  // namespace
