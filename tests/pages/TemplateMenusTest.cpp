// Context menus built from the menu descriptions of page templates, for the
// page and for its blocks, and the way their commands travel.
#include <map>

#include "popups/ContexMenuWnd.h"
#include "skins/ResourceManager.h"
#include "tests/pages/PageWindowFixture.h"

namespace {

// The items and radio groups of any menu window.
struct MenuContents : CContexMenuWnd {
    static const std::vector<CMenuItemData*>& Items(CContexMenuWnd* menu) {
        return menu->*(&MenuContents::m_vecMenuItems);
    }
    static const std::map<CString, std::vector<CMenuItemData*>>& Groups(CContexMenuWnd* menu) {
        return menu->*(&MenuContents::m_mapRadioGroups);
    }
};

std::vector<std::string> IdsOf(CContexMenuWnd* menu) {
    std::vector<std::string> ids;
    for (CMenuItemData* item : MenuContents::Items(menu))
        ids.push_back(item->IsSeparator() ? "-" + std::string(item->GetID()) : std::string(item->GetID()));
    return ids;
}

// The first item with the id in the menu or its sub-menus.
CMenuItemData* ItemOf(CContexMenuWnd* menu, const char* id) {
    CMenuItemData* item = menu ? menu->GetSubMenu(id, TRUE) : nullptr;
    EXPECT_NE(nullptr, item) << id;
    return item;
}

CString PointerGroup(const void* owner) {
    CString name;
    name.Format("%p_grp_0", owner);
    return name;
}

class MenuBlock : public TestBlock {
public:
    using TestBlock::TestBlock;
    using CBlockWnd::_CreateMenu;
    using CBlockWnd::_CreateSubMenuItem;
    BOOL ShowsPageMenu() const { return m_bShowPageMenu; }

    BOOL OnMenuCommand(CMenuItemData* pItem) override {
        Log("OnMenuCommand(" + std::string(pItem->GetID()) + ")");
        return handles;
    }
    BOOL handles = FALSE;
};

class MenuPage : public TestPage {
public:
    using TestPage::TestPage;
    using CPage::_CreateMenu;
    using CPage::_CreateSubMenuItem;

    BOOL OnMenuCommand(CMenuItemData* pItem) override {
        m_log->Add(std::string(GetPageName()) + ":OnMenuCommand(" + std::string(pItem->GetID()) + ")");
        return TRUE;
    }
};

class MenuPageFactory : public TestPageFactory {
public:
    using TestPageFactory::TestPageFactory;
    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override {
        if (std::string(className) == "MenuBlock") return new MenuBlock(page, parent, m_log);
        return TestPageFactory::Name2BlockWnd(className, page, parent);
    }

protected:
    TestPage* NewTestPage() override { return new MenuPage(m_log); }
};

class TemplateMenusTest : public PageWindowTest {
protected:
    TemplateMenusTest() { factory = std::make_unique<MenuPageFactory>(host, &log); }
    ~TemplateMenusTest() override { CContexMenuWnd::m_pListener = nullptr; }

    MenuPage* ShowMenus(const char* templateName = "menus") {
        page = static_cast<MenuPage*>(Show("main", templateName, CRect(0, 0, 500, 300)));
        return page;
    }
    MenuBlock* Block(const char* name) { return Item<MenuBlock>(page, name); }
    // Opens the menu for the listener as a right click does, and clicks the item.
    void Choose(CContexMenuWnd* menu, IMenuListener* listener, const char* id) {
        menu->TrackPopupMenu(300, 300, listener);
        harness.PumpUntilIdle();
        CRect rc = ItemOf(menu, id)->GetRect();
        harness.Click(TestHarness::ScreenPoint(menu, rc.CenterPoint().x, rc.CenterPoint().y));
        harness.PumpUntilIdle();
    }

    std::vector<std::string> Commands() {
        std::vector<std::string> commands;
        for (const std::string& entry : log.Entries())
            if (entry.find(":OnMenuCommand(") != std::string::npos) commands.push_back(entry);
        return commands;
    }

    MenuPage* page = nullptr;
};

TEST_F(TemplateMenusTest, PageMenuFollowsTheDescription) {
    ShowMenus();
    CContexMenuWnd* menu = page->GetContextMenuWnd();
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(::IsWindow(menu->m_hWnd));
    EXPECT_EQ(host->m_hWnd, harness.Owner(menu->m_hWnd));
    EXPECT_FALSE(harness.IsVisible(menu->m_hWnd));
    EXPECT_EQ(CString("Menus"), page->_GetParameter("title"));
    // Unknown tags go with everything inside them; separators have no id.
    EXPECT_EQ((std::vector<std::string>{"refresh", "pagecheck", "pageselect", "-", "p1", "p2", "sort", "",
                                        "logo", "odd", "named", "checkparent"}),
              IdsOf(menu));

    CMenuItemData* refresh = ItemOf(menu, "refresh");
    EXPECT_EQ(MENU_STYLE_PLAIN, refresh->m_dwStyle);
    EXPECT_EQ(CString("Refresh"), refresh->GetText());
    EXPECT_EQ(42u, refresh->GetUserData());
    // The page reads "check", not "select".
    EXPECT_EQ(MENU_STYLE_CHECK, ItemOf(menu, "pagecheck")->m_dwStyle);
    EXPECT_TRUE(ItemOf(menu, "pagecheck")->IsSelected());
    EXPECT_FALSE(ItemOf(menu, "pageselect")->IsSelected());
    // Style names are exact; a userdata that is no number gives 0.
    EXPECT_EQ(MENU_STYLE_PLAIN, ItemOf(menu, "odd")->m_dwStyle);
    EXPECT_FALSE(ItemOf(menu, "odd")->IsSelected());
    EXPECT_EQ(0u, ItemOf(menu, "odd")->GetUserData());
    EXPECT_EQ(MENU_STYLE_ICON, ItemOf(menu, "logo")->m_dwStyle);
    EXPECT_EQ(CString("Logo"), ItemOf(menu, "logo")->m_strIconName);
    EXPECT_EQ(nullptr, ItemOf(menu, "logo")->m_pIcon) << "no resource manager";
}

// Sub-menus to any depth; ungrouped radio items form one group per parent
// item and one for the top level; a group's first item starts selected.
TEST_F(TemplateMenusTest, SubMenusAndRadioGroups) {
    ShowMenus();
    CContexMenuWnd* menu = page->GetContextMenuWnd();
    ASSERT_NE(nullptr, menu);
    CMenuItemData* sort = ItemOf(menu, "sort");
    ASSERT_NE(nullptr, sort->m_pSubMenuWnd);
    EXPECT_EQ((std::vector<std::string>{"asc", "-", "desc"}), IdsOf(sort->m_pSubMenuWnd));
    EXPECT_EQ(CString("sort_grp_0"), ItemOf(menu, "asc")->GetGroupName());
    EXPECT_TRUE(ItemOf(menu, "asc")->IsSelected());
    EXPECT_FALSE(ItemOf(menu, "desc")->IsSelected());

    CMenuItemData* noId = MenuContents::Items(menu)[7];
    ASSERT_NE(nullptr, noId->m_pSubMenuWnd);
    EXPECT_EQ(PointerGroup(noId), ItemOf(menu, "u1")->GetGroupName());
    EXPECT_EQ(PointerGroup(noId), ItemOf(menu, "u2")->GetGroupName());

    EXPECT_EQ(PointerGroup(menu), ItemOf(menu, "p1")->GetGroupName());
    EXPECT_EQ(2u, MenuContents::Groups(menu).at(PointerGroup(menu)).size());
    EXPECT_TRUE(ItemOf(menu, "p1")->IsSelected());
    EXPECT_FALSE(ItemOf(menu, "p2")->IsSelected());
    EXPECT_EQ(CString("views"), ItemOf(menu, "named")->GetGroupName());
    EXPECT_TRUE(ItemOf(menu, "named")->IsSelected());

    // A check item with children still gets its sub-menu.
    CMenuItemData* checkParent = ItemOf(menu, "checkparent");
    ASSERT_NE(nullptr, checkParent->m_pSubMenuWnd);
    EXPECT_EQ((std::vector<std::string>{"child"}), IdsOf(checkParent->m_pSubMenuWnd));
}

// A block's menu built at its window's creation: the page's items first
// when it asks for them, read by the block's rules ("select", separator
// ids), sharing the top level's radio group with the block's own items.
TEST_F(TemplateMenusTest, BlockMenuWithThePageItems) {
    ShowMenus();
    MenuBlock* own = Block("Own");
    CContexMenuWnd* menu = own->GetContextMenuWnd();
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(::IsWindow(menu->m_hWnd));
    EXPECT_EQ(host->m_hWnd, harness.Owner(menu->m_hWnd));
    EXPECT_TRUE(own->ShowsPageMenu());
    EXPECT_EQ((std::vector<std::string>{"refresh", "pagecheck", "pageselect", "-line", "p1", "p2", "sort",
                                        "", "logo", "odd", "named", "checkparent", "blockselect",
                                        "blockcheck", "-blockline", "b1", "blocklogo"}),
              IdsOf(menu));
    EXPECT_FALSE(ItemOf(menu, "pagecheck")->IsSelected());
    EXPECT_TRUE(ItemOf(menu, "pageselect")->IsSelected());
    EXPECT_TRUE(ItemOf(menu, "blockselect")->IsSelected());
    EXPECT_FALSE(ItemOf(menu, "blockcheck")->IsSelected());
    EXPECT_EQ((std::vector<std::string>{"asc", "-sortline", "desc"}),
              IdsOf(ItemOf(menu, "sort")->m_pSubMenuWnd));
    EXPECT_EQ(PointerGroup(menu), ItemOf(menu, "b1")->GetGroupName());
    EXPECT_EQ(3u, MenuContents::Groups(menu).at(PointerGroup(menu)).size());
    EXPECT_FALSE(ItemOf(menu, "b1")->IsSelected());
    EXPECT_NE(page->GetContextMenuWnd(), menu);

    // "showpagemenu" other than true: only the block's own items.
    EXPECT_FALSE(Block("Plain")->ShowsPageMenu());
    EXPECT_EQ((std::vector<std::string>{"only"}), IdsOf(Block("Plain")->GetContextMenuWnd()));
    // No description, no menu, whatever the page has.
    EXPECT_EQ(nullptr, Block("None")->GetContextMenuWnd());
}

TEST_F(TemplateMenusTest, BlockAskingForAMissingPageMenuHasItsOwnItems) {
    ShowMenus("blockmenu");
    EXPECT_EQ(nullptr, page->GetContextMenuWnd());
    EXPECT_EQ(nullptr, page->GetMenuXmlElement());
    ASSERT_NE(nullptr, Block("Own")->GetContextMenuWnd());
    EXPECT_TRUE(Block("Own")->ShowsPageMenu());
    EXPECT_EQ((std::vector<std::string>{"mine"}), IdsOf(Block("Own")->GetContextMenuWnd()));
}

// Icons come from the page's resource manager: the page's own, and the
// block's through its page.
TEST_F(TemplateMenusTest, IconItemsTakeTheSkinImage) {
    CResourceManager resources;
    resources.ChangeTemplate("plain");
    factory->SetResourceManager(&resources);
    ShowMenus();
    ATL::CImage* logo = resources.GetAppImage("logo");
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(logo, ItemOf(page->GetContextMenuWnd(), "logo")->m_pIcon);
    EXPECT_EQ(logo, ItemOf(Block("Own")->GetContextMenuWnd(), "logo")->m_pIcon);
    EXPECT_EQ(logo, ItemOf(Block("Own")->GetContextMenuWnd(), "blocklogo")->m_pIcon);
    EXPECT_EQ(nullptr, ItemOf(page->GetContextMenuWnd(), "refresh")->m_pIcon) << "only icon items";
    factory.reset();
}

// A later description replaces the whole menu; none changes nothing.
TEST_F(TemplateMenusTest, NewDescriptionReplacesThePageMenu) {
    ShowMenus();
    CContexMenuWnd* first = page->GetContextMenuWnd();
    HWND firstWindow = first->m_hWnd;
    EXPECT_FALSE(page->_CreateMenu(nullptr));
    EXPECT_EQ(first, page->GetContextMenuWnd());

    XmlFixture xml;
    TiXmlElement* other = xml.Parse(R"(<menu><menuitem id="again" style="check" check="TRUE"/>
                                       <separator id="gone"/></menu>)");
    EXPECT_TRUE(page->_CreateMenu(other));
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_EQ(other, page->GetMenuXmlElement());
    EXPECT_EQ((std::vector<std::string>{"again", "-"}), IdsOf(page->GetContextMenuWnd()));
    EXPECT_TRUE(ItemOf(page->GetContextMenuWnd(), "again")->IsSelected());

    // Adding under an item reads into its sub-menu.
    CMenuItemData* again = ItemOf(page->GetContextMenuWnd(), "again");
    TiXmlElement* more = xml.Parse(R"(<m><menuitem id="below"/></m>)");
    EXPECT_TRUE(page->_CreateSubMenuItem(more, again));
    EXPECT_EQ((std::vector<std::string>{"below"}), IdsOf(again->m_pSubMenuWnd));
    EXPECT_FALSE(page->_CreateSubMenuItem(nullptr, nullptr));
    factory.reset();
}

// A menu window that cannot be made leaves the menu empty; an item whose
// sub-menu window cannot be made sends its children to the top level.
TEST_F(TemplateMenusTest, WindowsThatCannotBeMadeLoseTheirItems) {
    ShowMenus();
    MenuBlock* own = Block("Own");
    XmlFixture xml;
    TiXmlElement* description = xml.Parse(
        R"(<menu><menuitem id="outer"><menuitem id="inner"><menuitem id="deep"/></menuitem>
           <menuitem id="next"/></menuitem></menu>)");
    own->SetMenuXmlElement(description);

    harness.FailWindowCreations(1);
    EXPECT_FALSE(own->_CreateMenu(description));
    ASSERT_NE(nullptr, own->GetContextMenuWnd());
    EXPECT_FALSE(::IsWindow(own->GetContextMenuWnd()->m_hWnd));
    EXPECT_EQ(0u, own->GetContextMenuWnd()->GetMenuItemCount());
    EXPECT_FALSE(own->_CreateSubMenuItem(description, nullptr));

    // The menu window is made, the sub-menu window of "outer" is not (once).
    harness.FailWindowCreations(1, 1);
    EXPECT_TRUE(own->_CreateMenu(description));
    CContexMenuWnd* menu = own->GetContextMenuWnd();
    EXPECT_EQ((std::vector<std::string>{"outer", "deep"}), IdsOf(menu));
    ASSERT_NE(nullptr, ItemOf(menu, "outer")->m_pSubMenuWnd);
    EXPECT_EQ((std::vector<std::string>{"next"}), IdsOf(ItemOf(menu, "outer")->m_pSubMenuWnd));
    own->SetMenuXmlElement(nullptr);
    factory.reset();
}

// A block hands a command it leaves unhandled to its page; the page menu's
// commands reach the page.
TEST_F(TemplateMenusTest, CommandsReachTheBlockAndThenThePage) {
    ShowMenus();
    MenuBlock* own = Block("Own");
    CContexMenuWnd* menu = own->GetContextMenuWnd();
    log.Clear();
    Choose(menu, own, "blockselect");
    EXPECT_EQ((std::vector<std::string>{"Own:OnMenuCommand(blockselect)",
                                        "main:OnMenuCommand(blockselect)"}),
              Commands());
    EXPECT_FALSE(ItemOf(menu, "blockselect")->IsSelected()) << "the check item was toggled";
    EXPECT_FALSE(harness.IsVisible(menu->m_hWnd));

    own->handles = TRUE;
    log.Clear();
    Choose(menu, own, "p2");
    EXPECT_EQ((std::vector<std::string>{"Own:OnMenuCommand(p2)"}), Commands());
    EXPECT_TRUE(ItemOf(menu, "p2")->IsSelected());

    log.Clear();
    Choose(page->GetContextMenuWnd(), page, "refresh");
    EXPECT_EQ((std::vector<std::string>{"main:OnMenuCommand(refresh)"}), Commands());
}

}  // namespace
