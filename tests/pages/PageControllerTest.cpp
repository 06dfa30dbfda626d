// The page controller over a factory of real page windows.
#include "pages/PageController.h"

#include <functional>
#include <map>

#include "tests/pages/PageWindowFixture.h"

namespace {

// Drives a page controller through visits, going back, relayouts, skin changes, logins,
// broadcasts, keys and clearing, and checks what reaches which page. The subclass logs each
// OnShowPage and can run a callback from inside it, which lets a test navigate while a navigation
// is still under way. Controller, pages and blocks write to one shared log, so their order can be
// compared. Tests clear that log after their preparing steps and then look at the entries, at
// window visibility and at window rectangles.
class TestController : public CPageController {
public:
    TestController(CPageFactory* factory, CContext* context, CallLog* log)
        : CPageController(factory, context), m_log(log) {}
    BOOL Initialize() override { return TRUE; }
    void Uninitialize() override {}
    void Refresh() override {}
    void OnShowPage(const char* pageName) override {
        m_log->Add(std::string("controller:OnShowPage(") + pageName + ")");
        // Logged before the callback runs, so the entry of an outer navigation precedes those of
        // the navigations nested in it. The test for empty is needed because calling an empty
        // std::function throws.
        if (onShowPage) onShowPage(pageName);
    }
    std::function<void(const std::string&)> onShowPage;
    // Gives tests the rectangle the controller has kept, even when there is no page window to
    // measure.
    CRect PageRect() const { return m_rcPage; }

private:
    // Borrowed from the fixture, and not deleted here.
    CallLog* m_log;
};

// The destructor body runs before the members are destroyed, so resetting the factory there takes
// the pages down while the controller they listen to still exists.
class PageControllerTest : public PageWindowTest {
protected:
    // Writes one template under three names, so pages a, b and c have the same blocks and their
    // log entries differ by page name alone. The data is written as .xdat while the factory is
    // given the .xml name.
    void SetUp() override {
        Template("page");
        for (std::string name : {"a", "b", "c"}) {
            dir.Write(name + ".xdat", dir.Read("page.xdat"));
            factory->templates[name] = dir.File(name + ".xml");
        }
    }
    // The pages are the controller's listeners: they go first.
    ~PageControllerTest() override { factory.reset(); }

    // The page-level entries of what, in order ("a:OnAfterLogin", ...).
    std::vector<std::string> PageEntries(const std::string& what) {
        // Matches by length as well as text, which relies on page names of one character:
        // OnAfterLogin has 12 characters, so a:OnAfterLogin with 14 is taken and
        // Quote:OnAfterLogin with 18, a block's entry, is not.
        std::vector<std::string> found;
        for (const std::string& entry : log.Entries())
            if (entry.size() == what.size() + 2 && entry.substr(1) == ":" + what) found.push_back(entry);
        return found;
    }
    bool Shown(CPage* page) { return harness.IsVisible(page->m_hWnd); }

    TestContext context;
    TestController controller{factory.get(), &context, &log};
};

TEST_F(PageControllerTest, FirstVisitShowsTheSkinnedPageInTheControllersRectangle) {
    // Set before any page exists: the controller has to keep the rectangle and apply it when the
    // first page is shown.
    controller.CalcRelayout(CRect(10, 10, 410, 310));
    log.Clear();
    CPage* page = controller.GotoPage("a", ParamMap());
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Shown(page));
    EXPECT_EQ(CRect(10, 10, 410, 310), WindowRectIn(page, host));
    EXPECT_EQ(&context, page->GetContext());
    // Skin (creation, then showing), shown and listened to, then laid out.
    auto entries = log.Entries();
    // An entry that is not found gets the index one past the last, so the order check below fails
    // if the controller's entry is absent.
    auto at = [&](const std::string& e) {
        return std::find(entries.begin(), entries.end(), e) - entries.begin();
    };
    EXPECT_EQ(2u, log.With("a:OnChangeSkin").size());
    EXPECT_LT(at("controller:OnShowPage(a)"), at("a:SetRect"));
    // Painted at once: nothing left to paint.
    EXPECT_TRUE(harness.UpdateRegion(page->m_hWnd).IsEmpty());
}

TEST_F(PageControllerTest, WithoutARectangleThePageIsLaidOutInAnEmptyOne) {
    CPage* page = controller.GotoPage("a", ParamMap());
    EXPECT_EQ(CRect(0, 0, 0, 0), WindowRectIn(page, host));
}

// Page names compare without regard to case. An empty map leaves the current page alone, and a
// filled one is passed on without showing or laying out the page again.
TEST_F(PageControllerTest, CurrentNameInOtherLettersOnlyHandsOverParameters) {
    CPage* a = controller.GotoPage("a", ParamMap());
    log.Clear();
    EXPECT_EQ(a, controller.GotoPage("A", ParamMap()));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(a, controller.GotoPage("A", ParamMap{{"k", "v"}}));
    EXPECT_EQ((std::vector<std::string>{"a:SetParams(1)"}), log.Entries());
}

// The same pointer comes back, so the window is reused, and the page is skinned once, for the
// showing, instead of twice as on a first visit.
TEST_F(PageControllerTest, KnownPageIsShownAgainAndThePreviousHidden) {
    CPage* a = controller.GotoPage("a", ParamMap());
    CPage* b = controller.GotoPage("b", ParamMap());
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(b));
    log.Clear();
    EXPECT_EQ(a, controller.GotoPage("a", ParamMap()));
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_EQ(1u, log.With("a:OnChangeSkin").size());
    EXPECT_EQ(a, controller.GetCurrentPage());
}

TEST_F(PageControllerTest, GoingBackShowsThePreviousPage) {
    CPage* a = controller.GotoPage("a", ParamMap());
    CPage* b = controller.GotoPage("b", ParamMap());
    // Arrives while b is current and a is hidden; a must still get this rectangle when it is shown
    // again.
    controller.CalcRelayout(CRect(0, 0, 300, 200));
    EXPECT_EQ(a, controller.GoBack());
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_EQ(CRect(0, 0, 300, 200), WindowRectIn(a, host));
}

TEST_F(PageControllerTest, PageThatHandlesGoingBackStaysCurrent) {
    controller.GotoPage("a", ParamMap());
    TestPage* b = static_cast<TestPage*>(controller.GotoPage("b", ParamMap()));
    b->keepOnGoBack = TRUE;
    EXPECT_EQ(b, controller.GoBack());
    EXPECT_EQ(b, controller.GetCurrentPage());
    EXPECT_TRUE(Shown(b));
}

TEST_F(PageControllerTest, RelayoutOnlyOnANewRectangleAndItShowsAHiddenPage) {
    CPage* page = controller.GotoPage("a", ParamMap());
    controller.CalcRelayout(CRect(0, 0, 200, 200));
    log.Clear();
    controller.CalcRelayout(CRect(0, 0, 200, 200));
    EXPECT_TRUE(log.With("a:SetRect").empty());
    // Hides the window behind the controller's back, so that being visible afterwards can come
    // only from the relayout.
    page->ShowWindow(SW_HIDE);
    controller.CalcRelayout(CRect(0, 0, 300, 200));
    EXPECT_EQ(1u, log.With("a:SetRect").size());
    EXPECT_TRUE(Shown(page));
    EXPECT_EQ(CRect(0, 0, 300, 200), WindowRectIn(page, host));
}

// Skin names also compare without regard to case, so BLUE after Blue is no change. Page a is
// hidden and hears nothing of Red at this point.
TEST_F(PageControllerTest, SkinChangeReachesOnlyTheCurrentPage) {
    controller.GotoPage("a", ParamMap());
    controller.GotoPage("b", ParamMap());
    controller.ChangeSkin("Blue");
    log.Clear();
    controller.ChangeSkin("BLUE");
    EXPECT_TRUE(log.Entries().empty());
    controller.ChangeSkin("Red");
    EXPECT_EQ((std::vector<std::string>{"b:OnChangeSkin"}), PageEntries("OnChangeSkin"));
}

// The visits end on c, which therefore comes first. The other two follow as a, b, which is not the
// order c, b, a in which they were created.
TEST_F(PageControllerTest, LoginsReachEveryPageCurrentFirst) {
    controller.GotoPage("c", ParamMap());
    controller.GotoPage("b", ParamMap());
    controller.GotoPage("a", ParamMap());
    controller.GotoPage("c", ParamMap());
    log.Clear();
    controller.AfterLogin(TRUE);
    EXPECT_EQ((std::vector<std::string>{"c:OnAfterLogin", "a:OnAfterLogin", "b:OnAfterLogin"}),
              PageEntries("OnAfterLogin"));
    // Every block hears of it; only the shown page's blocks request data.
    EXPECT_EQ(3u, log.With("Quote:OnAfterLogin").size());
    EXPECT_EQ((std::vector<std::string>{"Quote:_RequestData"}), log.With("Quote:_Request"));
}

// The log is not cleared between the broadcasts: the arguments are part of the text searched for,
// so each check finds its own entries.
TEST_F(PageControllerTest, BroadcastsReachEveryPageCurrentFirstAndMessagesTheCurrentPageAlone) {
    controller.GotoPage("c", ParamMap());
    controller.GotoPage("b", ParamMap());
    controller.GotoPage("a", ParamMap());
    controller.GotoPage("c", ParamMap());
    using Entries = std::vector<std::string>;
    log.Clear();
    controller.AfterLoginEx(4, -5);
    EXPECT_EQ((Entries{"c:OnAfterLoginEx(4,-5)", "a:OnAfterLoginEx(4,-5)", "b:OnAfterLoginEx(4,-5)"}),
              PageEntries("OnAfterLoginEx(4,-5)"));
    controller.UserChanged("old", "new");
    EXPECT_EQ((Entries{"c:OnUserChanged(old,new)", "a:OnUserChanged(old,new)", "b:OnUserChanged(old,new)"}),
              PageEntries("OnUserChanged(old,new)"));
    controller.DoMessage_To_AllPages(1, 2, 3);
    EXPECT_EQ((Entries{"c:DoMessage(1,2,3)", "a:DoMessage(1,2,3)", "b:DoMessage(1,2,3)"}),
              PageEntries("DoMessage(1,2,3)"));
    controller.DoMessage_To_CurPage(6, 7, -8);
    EXPECT_EQ((Entries{"c:DoMessage(6,7,-8)"}), PageEntries("DoMessage(6,7,-8)"));
    // Only the current page's shown blocks request data on a login.
    EXPECT_EQ((Entries{"Quote:_RequestDataEx(4,-5)"}), log.With("Quote:_RequestDataEx"));
}

TEST_F(PageControllerTest, KeysGoToTheCurrentPage) {
    // No page is current yet, so nobody can take the key; the second call has a page, but none of
    // its blocks takes keys.
    EXPECT_FALSE(controller.HandleKeyDown(13));
    CPage* page = controller.GotoPage("a", ParamMap());
    EXPECT_FALSE(controller.HandleKeyDown(13));
    static_cast<TestBlock*>(Item<CBlockWnd>(page, "Chart"))->takesKeys = TRUE;
    log.Clear();
    EXPECT_TRUE(controller.HandleKeyDown(13));
    // The focused block (the default one) is asked first, and takes it.
    EXPECT_EQ((std::vector<std::string>{"Chart:HandleKeyDown(13)"}), log.With("Chart:Handle"));
    EXPECT_TRUE(log.With("Quote:Handle").empty());
}

// Without a factory even the rectangle is not kept, which is why PageRect stays null after the
// relayout. The log is shared with the fixture, so its being empty also shows that OnShowPage was
// not called.
TEST_F(PageControllerTest, WithoutAFactoryNothingHappens) {
    TestController lonely(nullptr, &context, &log);
    EXPECT_EQ(nullptr, lonely.GotoPage("a", ParamMap()));
    EXPECT_EQ(nullptr, lonely.GoBack());
    EXPECT_EQ(nullptr, lonely.GetCurrentPage());
    lonely.CalcRelayout(CRect(0, 0, 10, 10));
    EXPECT_TRUE(lonely.PageRect().IsRectNull());
    lonely.AfterLogin(TRUE);
    lonely.AfterLoginEx(1, 2);
    lonely.UserChanged("old", "new");
    lonely.DoMessage_To_AllPages(1, 2, 3);
    lonely.DoMessage_To_CurPage(1, 2, 3);
    lonely.ClearAllPages();
    EXPECT_FALSE(lonely.HandleKeyUp(1));
    EXPECT_TRUE(log.Entries().empty());
}

// A listener that navigates from OnShowPage, as a host redirecting to a login
// page does, once per page shown: afterwards only the current page shows.
TEST_F(PageControllerTest, NavigationFromOnShowPageLeavesOnlyTheCurrentPageShown) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> redirects;  // page shown -> "back" or a page
        const char* target;
        const char* current;
    };
    const Case cases[] = {
        {"to a new page", {{"b", "c"}}, "b", "c"},
        {"to the page just left", {{"b", "a"}}, "b", "a"},
        {"twice over", {{"b", "c"}, {"c", "a"}}, "b", "a"},
        {"on, then back", {{"b", "c"}, {"c", "back"}}, "b", "b"},
        {"from going back", {{"a", "c"}}, "back", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without pages, so that what an earlier case left current or hidden
        // cannot affect it.
        controller.ClearAllPages();
        controller.onShowPage = nullptr;
        controller.GotoPage("a", ParamMap());
        if (std::string(c.target) == "back") controller.GotoPage("b", ParamMap());
        // A copy, because the callback erases entries and the table is const.
        std::map<std::string, std::string> redirects = c.redirects;
        controller.onShowPage = [&](const std::string& name) {
            auto redirect = redirects.find(name);
            if (redirect == redirects.end()) return;
            // Copied because the erase below destroys the map entry. Erasing has to come before
            // navigating, since the navigation calls this callback again: with b to c and c to
            // back, b is shown a second time, finds no redirect left and stays current. Left in
            // place, the two would send each other round without end.
            const std::string to = redirect->second;
            redirects.erase(redirect);
            if (to == "back") controller.GoBack();
            else controller.GotoPage(to.c_str(), ParamMap());
        };
        if (std::string(c.target) == "back") controller.GoBack();
        else controller.GotoPage(c.target, ParamMap());
        // The callback refers to this iteration's redirects, so it must not outlive them.
        controller.onShowPage = nullptr;

        ASSERT_NE(nullptr, controller.GetCurrentPage());
        EXPECT_STREQ(c.current, controller.GetCurrentPage()->GetPageName());
        std::vector<CPage*> pages;
        factory->GetAllPages(pages);
        // Compares both ways: the current page has to be visible and each other page hidden.
        for (CPage* page : pages)
            EXPECT_EQ(page == controller.GetCurrentPage(), Shown(page)) << page->GetPageName();
    }
}

TEST_F(PageControllerTest, ClearingDeletesThePages) {
    controller.GotoPage("a", ParamMap());
    // Deletes the page objects, so pointers from earlier GotoPage calls must not be used after
    // this.
    controller.ClearAllPages();
    EXPECT_EQ(nullptr, controller.GetCurrentPage());
    EXPECT_EQ(1u, log.With("a:~TestPage").size());
}

}  // namespace
