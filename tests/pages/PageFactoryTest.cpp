// The page factory's list of pages: most recently shown first, going back,
// the home page and clearing, on real page windows.
#include "tests/pages/PageWindowFixture.h"

namespace {

// SetUp gives the factory four templates, Go visits pages as a caller would, and Order and Shown
// read back the list and the window state that a visit leaves.
class PageFactoryTest : public PageWindowTest {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "home"}) factory->templates[name] = Template("drag");
        // Each page its own copy of the template.
        for (const char* name : {"a", "b", "c", "home"}) {
            // For "a" the template data goes to a-page.xdat while the factory entry becomes the
            // path of a-page.xml, replacing the entry from the loop above.
            std::string copy = std::string(name) + "-page";
            dir.Write(copy + ".xdat", dir.Read("drag.xdat"));
            factory->templates[name] = dir.File(copy + ".xml");
        }
    }

    // GotoPage can refuse and return null, so the page is shown only when there is one; the null
    // goes back to the test to check.
    CPage* Go(const char* name, const ParamMap& params = ParamMap()) {
        CPage* page = factory->GotoPage(name, params, nullptr);
        if (page) page->ShowWindow(SW_SHOW);
        return page;
    }
    std::vector<std::string> Order() {
        std::vector<CPage*> pages;
        factory->GetAllPages(pages);
        std::vector<std::string> names;
        for (CPage* page : pages) names.push_back(page->GetPageName());
        return names;
    }
    // Reads the style bit of the page's own window, so the answer does not depend on whether a
    // parent window is shown.
    bool Shown(CPage* page) { return harness.Style(page->m_hWnd) & WS_VISIBLE; }
};

TEST_F(PageFactoryTest, NamesAreLowerCasedAndFoundWithoutCase) {
    CPage* page = Go("A");
    ASSERT_NE(nullptr, page);
    EXPECT_STREQ("a", page->GetPageName());
    EXPECT_EQ(page, factory->GotoPage("a", ParamMap(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"a"}), factory->newPageCalls);
}

TEST_F(PageFactoryTest, CurrentPageOnlyReceivesTheParameters) {
    CPage* a = Go("a");
    // Drops what the first visit logged, so the one SetParams entry below must come from the
    // second request.
    log.Clear();
    EXPECT_EQ(a, factory->GotoPage("A", ParamMap(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"a:SetParams(0)"}), log.With("a:SetParams"));
    EXPECT_TRUE(Shown(a));
}

TEST_F(PageFactoryTest, KnownPageComesToTheFrontAndThePreviousOneIsHidden) {
    // Visiting c, b, a in this order leaves the list a, b, c, with c at the far end for the move
    // below.
    CPage* c = Go("c");
    Go("b");
    CPage* a = Go("a");
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Order());
    log.Clear();
    // c is taken from the end and put in front while a and b keep their order: a, b, c becomes c,
    // a, b. The number in the logged SetParams is the count of parameters, here 1.
    EXPECT_EQ(c, factory->GotoPage("c", ParamMap{{"k", "v"}}, nullptr));
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), Order());
    EXPECT_FALSE(Shown(a));
    EXPECT_EQ((std::vector<std::string>{"c:SetParams(1)"}), log.With("c:SetParams"));
    EXPECT_EQ(c, factory->GetCurrentPage());
}

TEST_F(PageFactoryTest, UnknownNameChangesNothing) {
    CPage* a = Go("a");
    EXPECT_EQ(nullptr, factory->GotoPage("nowhere", ParamMap(), nullptr));
    EXPECT_EQ(nullptr, factory->GotoPage(nullptr, ParamMap(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"a"}), Order());
    EXPECT_TRUE(Shown(a));
}

TEST_F(PageFactoryTest, PageWhoseWindowFailsIsDeletedAndNeverTheHomePage) {
    factory->homePage = "home";
    harness.FailWindowCreations(1);
    EXPECT_EQ(nullptr, factory->GotoPage("home", ParamMap(), nullptr));
    EXPECT_TRUE(Order().empty());
    // The logged destructor shows that the page object was deleted, not merely left out of the
    // list.
    EXPECT_EQ(1u, log.With("home:~TestPage").size());
    // Going back without pages gives nothing; with the home page made now,
    // it stays in front.
    EXPECT_EQ(nullptr, factory->GoBack());
    CPage* home = Go("home");
    Go("b");
    EXPECT_EQ(home, factory->GotoPage("home", ParamMap(), nullptr));
    // The home page is in front with b behind it, and going back still returns home and leaves the
    // order as it was.
    EXPECT_EQ(home, factory->GoBack());
    EXPECT_EQ((std::vector<std::string>{"home", "b"}), Order());
}

TEST_F(PageFactoryTest, GoingBackCyclesWithoutAHomePage) {
    Go("c");
    Go("b");
    CPage* a = Go("a");
    // Without a home page the front page goes to the end: a, b, c becomes b, c, a. The next step
    // back therefore brings c to the front.
    CPage* b = factory->GoBack();
    EXPECT_STREQ("b", b->GetPageName());
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), Order());
    EXPECT_FALSE(Shown(a));
    EXPECT_STREQ("c", factory->GoBack()->GetPageName());
}

TEST_F(PageFactoryTest, SinglePageStaysCurrentAndShownOnGoingBack) {
    CPage* a = Go("a");
    EXPECT_EQ(a, factory->GoBack());
    EXPECT_TRUE(Shown(a));
}

TEST_F(PageFactoryTest, ClearingForgetsPagesAndTheHomePage) {
    factory->homePage = "home";
    Go("home");
    Go("a");
    factory->ClearAllPages();
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(nullptr, factory->GetCurrentPage());
    // Emptied so that the entry checked below proves a was made anew after the clearing and not
    // found in an old list.
    factory->newPageCalls.clear();
    Go("a");
    EXPECT_EQ((std::vector<std::string>{"a"}), factory->newPageCalls);
    // The list is now b, a, so going back returns a.
    Go("b");
    // The home page was forgotten: going back moves a away from the front.
    EXPECT_STREQ("a", factory->GoBack()->GetPageName());
}

TEST_F(PageFactoryTest, PagesWithoutAParentWindowAreNotMade) {
    TestPageFactory orphan(nullptr, &log);
    // The orphan gets a working template path, so the refusal below comes from the missing parent
    // window. The empty newPageCalls shows that it comes before the factory's hook is asked for a
    // page.
    orphan.templates["a"] = factory->templates["a"];
    EXPECT_EQ(nullptr, orphan.GotoPage("a", ParamMap(), nullptr));
    EXPECT_TRUE(orphan.newPageCalls.empty());
    orphan.SetParentWnd(host);
    EXPECT_NE(nullptr, orphan.GotoPage("a", ParamMap(), nullptr));
}

}  // namespace
