// Pages on real windows: creation, the template's top level, showing and
// hiding, layout, and what the page leaves behind when it goes.
#include <functional>
#include <type_traits>

#include "datafiles/DataFile.h"
#include "pages/PageListener.h"
#include "popups/ContexMenuWnd.h"
#include "platform/files/FileFaults.h"
#include "platform/pixelkit/RasterBitmap.h"
#include "tests/pages/PageWindowFixture.h"

namespace {

// Writes into the same log as the page and its blocks, so a test can check where the call to the
// listener falls among the visibility changes.
class RecordingListener : public IPageListener {
public:
    explicit RecordingListener(CallLog* log) : m_log(log) {}
    void OnShowPage(const char* pageName) override {
        m_log->Add(std::string("listener:OnShowPage(") + pageName + ")");
    }
    // Leaves no entry, so changes of the active group do not disturb the expected lists.
    void OnActivePageGroup(const char* pageName, DWORD groupID) override {}

private:
    // Borrowed from the fixture, which must outlive the listener.
    CallLog* m_log;
};

class PageTest : public PageWindowTest {
protected:
    // Registers the template under the page's name and has the factory create the page. The page
    // is neither shown nor sized yet; a test that needs that calls ShowWindow and SetRect itself.
    TestPage* Make(const std::string& pageName, const std::string& templateName) {
        factory->templates[pageName] = Template(templateName);
        return static_cast<TestPage*>(factory->GotoPage(pageName.c_str(), ParamMap(), nullptr));
    }
    // The visibility changes and listener calls logged, in order.
    std::vector<std::string> Showing() {
        std::vector<std::string> found;
        for (const std::string& entry : log.Entries())
            if (entry.find(":SetVisible") != std::string::npos || entry.find("listener") == 0)
                found.push_back(entry);
        return found;
    }
    // Gives the first match. A missing entry fails the test but still returns a usable number, one
    // past the last index, so the comparison in the caller can run.
    size_t IndexOf(const std::string& entry) {
        const auto& entries = log.Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return i;
        ADD_FAILURE() << entry << " not logged";
        return entries.size();
    }
};

TEST_F(PageTest, WindowIsAHiddenChildNamedAfterThePage) {
    factory->templates["main"] = Template("page");
    // Asked for as "Main" but registered as "main": the factory finds it, and both the page name
    // and the window text are in lower case.
    TestPage* page = static_cast<TestPage*>(factory->GotoPage("Main", ParamMap(), nullptr));
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(::IsWindow(page->m_hWnd));
    // These are the bits WS_CHILD, WS_CLIPSIBLINGS and WS_CLIPCHILDREN. WS_VISIBLE is missing, so
    // the page stays hidden until someone shows it.
    EXPECT_EQ(0x46000000u, harness.Style(page->m_hWnd));
    EXPECT_EQ(host->m_hWnd, harness.Parent(page->m_hWnd));
    CString text;
    page->GetWindowText(text);
    EXPECT_STREQ("main", text);
    EXPECT_STREQ("main", page->GetPageName());
}

// A host page that reads its template again gets a new tree in place of the
// old one: the old blocks' windows are gone, nothing points into the old
// tree or the old document, and the new items write into the new one.
TEST_F(PageTest, ReadingTheTemplateAgainReplacesTheTree) {
    TestPage* page = Show("main", "page");
    ASSERT_NE(nullptr, page);
    const HWND oldQuote = page->GetBlockByName("Quote")->m_hWnd;
    const HWND oldMenu = page->GetContextMenuWnd()->m_hWnd;
    // Together with the button press on a splitter line below, this leaves the page with an active
    // block, a dragged line and the mouse capture, all tied to the tree about to be replaced.
    page->SetActiveBlock(page->GetBlockByName("Quote"));
    harness.ButtonDown(At(page, 200, 202));
    harness.PumpUntilIdle();
    ASSERT_NE(nullptr, page->DragSplitter());
    log.Clear();

    EXPECT_TRUE(page->_CreatePageItems(factory->templates["main"].c_str()));

    EXPECT_FALSE(::IsWindow(oldQuote));
    EXPECT_FALSE(::IsWindow(oldMenu));
    std::vector<CBlockWnd*> blocks;
    page->GetBlocks(blocks);
    EXPECT_EQ(2u, blocks.size());
    EXPECT_EQ(2u, page->Lines().size());
    EXPECT_EQ(nullptr, page->GetActiveBlock());
    EXPECT_EQ(nullptr, page->DragSplitter());
    EXPECT_FALSE(page->Dragging());
    EXPECT_EQ(nullptr, harness.Capture());
    ASSERT_NE(nullptr, page->GetContextMenuWnd());
    // The menu is rebuilt and not extended: still one item, where adding to the old menu would
    // give two.
    EXPECT_EQ(1, page->GetContextMenuWnd()->GetMenuItemCount());
    CBlockWnd* quote = page->GetBlockByName("Quote");
    ASSERT_NE(nullptr, quote);
    EXPECT_TRUE(::IsWindow(quote->m_hWnd));
    // Writes through the new item's element, which has to belong to the new document because the
    // old one is gone.
    quote->HideAnyway(TRUE, TRUE);
    // The release belongs to a drag that was already called off, so it must not reach for the old
    // line.
    harness.ButtonUp(At(page, 200, 202));
    harness.PumpUntilIdle();
}

TEST_F(PageTest, SkinChangeRunsAtCreationBeforeTheTemplateIsRead) {
    Make("main", "page");
    // The first "hook:Block" entry marks the creation of a block from the template, so colours are
    // already in place when blocks come to exist.
    EXPECT_LT(IndexOf("main:OnChangeSkin"), IndexOf("hook:Block"));
    EXPECT_EQ(1u, log.With("main:OnChangeSkin").size());
}

TEST_F(PageTest, TemplateTopLevelGivesMarginsParametersAndTheTree) {
    TestPage* page = Make("main", "page");
    EXPECT_EQ(CRect(4, 5, 0, 0), page->GetMargins());
    EXPECT_STREQ("color_custom_dark", page->_GetParameter("border_color_dark"));
    EXPECT_STREQ("color_blockborder_light", page->_GetParameter("border_color_light"));
    EXPECT_STREQ("Main", page->_GetParameter("title"));
    // Looks into the map directly, because _GetParameter answers with an empty text for a missing
    // name and could not tell the two apart.
    EXPECT_EQ(0u, page->Params().count("empty"));
    EXPECT_EQ(0u, page->Params().count("MENU"));
    ASSERT_NE(nullptr, page->Root());
    std::vector<CBlockWnd*> blocks;
    page->GetBlocks(blocks);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_STREQ("Quote", blocks[0]->GetName());
    EXPECT_STREQ("Chart", blocks[1]->GetName());
    ASSERT_EQ(2u, page->Lines().size());
}

TEST_F(PageTest, LayoutInsideTheMargins) {
    TestPage* page = Make("main", "page");
    page->ShowWindow(SW_SHOW);
    page->SetRect(CRect(10, 20, 410, 420));
    EXPECT_EQ(CRect(10, 20, 410, 420), WindowRectIn(page, host));
    // The rectangle given to SetRect is in the host's coordinates, the tree's in the page's own.
    // The client area is 400 by 400, and the margins take 4 from the left and 5 from the top,
    // nothing from the other sides.
    EXPECT_EQ(CRect(4, 5, 400, 400), page->Root()->GetRect());
    EXPECT_EQ(CRect(4, 5, 400, 200), Item(page, "Quote")->GetRect());
    // New margins lay the page out again.
    page->SetMargins(CRect(0, 0, 0, 0));
    EXPECT_EQ(CRect(0, 0, 400, 400), page->Root()->GetRect());
}

TEST_F(PageTest, SetRectBeforeTheWindowExistsDoesNothing) {
    // Built without CreatePage, so there is no window handle; both calls have to return without
    // making one.
    TestPage page;
    page.SetRect(CRect(0, 0, 100, 100));
    page.ReSize();
    EXPECT_FALSE(::IsWindow(page.m_hWnd));
}

TEST_F(PageTest, TemplateWithoutItemSetGivesAnEmptyPage) {
    TestPage* page = Make("empty", "noitemset");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->Root());
    // One skin change more than the page with a tree gets. Margins and parameters are still read,
    // although there is nothing to lay out.
    EXPECT_EQ(2u, log.With("empty:OnChangeSkin").size());
    EXPECT_EQ(CRect(1, 2, 3, 4), page->GetMargins());
    EXPECT_STREQ("Empty", page->_GetParameter("title"));
    EXPECT_TRUE(log.With("hook:").empty());
}

TEST_F(PageTest, RootElementMustBeNamedPageExactly) {
    TestPage* page = Make("wrong", "wrongroot");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->Root());
    // The page itself is still made and handed out, with just the skin change of its creation and
    // no tree.
    EXPECT_EQ(1u, log.With("wrong:OnChangeSkin").size());
}

TEST_F(PageTest, MissingTemplateTellsTheUserOnlyWhenThePlainFileExists) {
    // Neither the plain nor the stored file exists, so the page comes up empty without a message.
    factory->templates["gone"] = dir.File("gone.xml");
    TestPage* page = static_cast<TestPage*>(factory->GotoPage("gone", ParamMap(), nullptr));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->Root());
    EXPECT_EQ(0u, boxes.Count());

    // Here the plain file is present but its stored .xdat counterpart is not. That is worth a
    // message, and it names the plain file.
    dir.Write("plain.xml", "<?xml version=\"1.0\"?><page/>");
    factory->templates["plain"] = dir.File("plain.xml");
    factory->GotoPage("plain", ParamMap(), nullptr);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find(dir.File("plain.xml")));
    EXPECT_TRUE(boxes.Last().type & MB_ICONERROR);
}

TEST_F(PageTest, DamagedTemplateIsReportedAndGivesAnEmptyPage) {
    std::string name = Template("page");
    std::string bytes = dir.Read("page.xdat");
    size_t title = bytes.find("Main");
    ASSERT_NE(std::string::npos, title);
    // The replacement has the same length, so neither the file's size nor the place of its other
    // bytes changes; the load has to notice the altered content itself.
    bytes.replace(title, 4, "Evil");
    dir.Write("page.xdat", bytes);
    factory->templates["main"] = name;
    TestPage* page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->Root());
    // Nothing from the damaged file gets through, not even the altered title.
    EXPECT_STREQ("", page->_GetParameter("title"));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find(dir.File("page.xdat")));
    EXPECT_NE(std::string::npos, boxes.Last().text.find(kPageApplicationName));
}

TEST_F(PageTest, ShowingMakesBlocksThenLinesVisibleThenFocusesThenTellsTheListener) {
    TestPage* page = Make("main", "page");
    RecordingListener listener(&log);
    page->SetPageListener(&listener);
    // Drops the entries from creation, so the lists below hold just what showing and hiding cause.
    log.Clear();
    page->ShowWindow(SW_SHOW);
    std::vector<std::string> expected{"Quote:SetVisible(TRUE)", "Chart:SetVisible(TRUE)",
                                      "Middle:SetVisible(TRUE)", "Last:SetVisible(TRUE)",
                                      "listener:OnShowPage(main)"};
    EXPECT_EQ(expected, Showing());
    // Chart is the second block of the tree, so this is not the fallback to the first visible
    // block.
    EXPECT_EQ(Item<CBlockWnd>(page, "Chart")->m_hWnd, harness.Focus());

    log.Clear();
    page->ShowWindow(SW_HIDE);
    // Hiding runs in the same order as showing, blocks before lines, and the listener is not told.
    EXPECT_EQ((std::vector<std::string>{"Quote:SetVisible(FALSE)", "Chart:SetVisible(FALSE)",
                                        "Middle:SetVisible(FALSE)", "Last:SetVisible(FALSE)"}),
              Showing());
}

TEST_F(PageTest, DefaultFocusFallsBackToTheFirstVisibleBlock) {
    TestPage* page = Make("drag", "drag");
    page->ShowWindow(SW_SHOW);
    EXPECT_EQ(Item<CBlockWnd>(page, "Top")->m_hWnd, harness.Focus());
}

TEST_F(PageTest, FirstPageSetsTheApplicationNameOnlyWhenItIsEmpty) {
    // The name is global to the process. Each page below is built just for what its constructor
    // does to it, and the last line puts back the value that other tests expect.
    g_strApplicationName.Empty();
    { TestPage page; }
    EXPECT_STREQ(kPageApplicationName, g_strApplicationName);
    g_strApplicationName = "Host";
    { TestPage page; }
    EXPECT_STREQ("Host", g_strApplicationName);
    g_strApplicationName = kPageApplicationName;
}

TEST_F(PageTest, ChangedParameterIsSavedAndReadAgain) {
    TestPage* page = Make("main", "page");
    page->_ChangeParameter("title", "Changed", TRUE);
    page->_ChangeParameter("added", "New", TRUE);
    // FALSE keeps the change in the page's map, so it ends with the page, while the two changes
    // above also go into the document.
    page->_ChangeParameter("unsaved", "Gone", FALSE);
    // Destroying the pages is what saves their templates; the next GotoPage then has to build the
    // page from the stored file.
    factory->ClearAllPages();
    page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    EXPECT_STREQ("Changed", page->_GetParameter("title"));
    EXPECT_STREQ("New", page->_GetParameter("added"));
    EXPECT_EQ(0u, page->Params().count("unsaved"));
}

// A page parameter whose name is no XML name lives in the map only; the
// template keeps its layout and its parameters for the next run.
TEST_F(PageTest, ParameterNamedOtherThanAnXmlNameIsNotSaved) {
    TestPage* page = Make("main", "page");
    // A blank, an empty name, a "<" and a leading digit are each ruled out in an XML element name.
    for (const char* name : {"two words", "", "a<b", "1st"}) {
        page->_ChangeParameter(name, "v", TRUE);
        EXPECT_STREQ("v", page->_GetParameter(name)) << name;
    }
    factory->ClearAllPages();
    page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    // One element with such a name would make the whole file unreadable, so the intact tree and
    // title show that none was written.
    ASSERT_NE(nullptr, page->Root());
    EXPECT_STREQ("Main", page->_GetParameter("title"));
    EXPECT_EQ(0u, page->Params().count("1st"));
    std::vector<CBlockWnd*> blocks;
    page->GetBlocks(blocks);
    EXPECT_EQ(2u, blocks.size());
    EXPECT_EQ(0u, boxes.Count());
}

// Whatever the document holds at the end, the stored file is replaced only
// by a text that reads back as a page.
TEST_F(PageTest, SaveNeverStoresATemplateThatDoesNotReadBackAsAPage) {
    struct Case {
        const char* what;
        // Damages the live document in memory just before the page goes and saves it.
        std::function<void(TiXmlDocument*)> spoil;
    };
    const Case cases[] = {
        {"root renamed", [](TiXmlDocument* doc) { doc->RootElement()->SetValue("Page"); }},
        {"root emptied of its name", [](TiXmlDocument* doc) { doc->RootElement()->SetValue(""); }},
        {"an element no parser reads",
         [](TiXmlDocument* doc) { doc->RootElement()->LinkEndChild(new TiXmlElement("two words")); }},
        {"another element first",
         [](TiXmlDocument* doc) { doc->InsertBeforeChild(doc->RootElement(), TiXmlElement("other")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPage* page = Make("main", "drag");
        ASSERT_NE(nullptr, page->Document());
        // Gives the save a real change to write. Without it the file could stay the same simply
        // because nothing had changed, and the test would prove nothing.
        Item<CSplitterLine>(page, "Line")->SetOffset(0.25);
        const std::string before = dir.Read("drag.xdat");
        c.spoil(page->Document());
        factory->ClearAllPages();
        // The old file must be intact byte for byte, with no temporary file left beside it, and it
        // must still load.
        EXPECT_EQ(before, dir.Read("drag.xdat"));
        EXPECT_FALSE(dir.Exists("drag.xdat.temp"));
        TiXmlDocument doc;
        EXPECT_TRUE(LoadDataFile(&doc, dir.File("drag.xml").c_str()));
    }
}

// A damaged template gives an empty document: the stored file stays for the
// user to repair.
TEST_F(PageTest, DamagedTemplateIsNotOverwrittenByTheEmptyDocument) {
    std::string name = Template("page");
    std::string bytes = dir.Read("page.xdat");
    bytes.replace(bytes.find("Main"), 4, "Evil");
    dir.Write("page.xdat", bytes);
    factory->templates["main"] = name;
    factory->GotoPage("main", ParamMap(), nullptr);
    factory->ClearAllPages();
    // The comparison includes the altered bytes: neither an empty page nor a corrected text takes
    // their place.
    EXPECT_EQ(bytes, dir.Read("page.xdat"));
    EXPECT_FALSE(dir.Exists("page.xdat.temp"));
}

TEST_F(PageTest, UnchangedTemplateStaysAsItWasAndLeavesNoTemporaryFile) {
    factory->templates["main"] = Template("columns");
    factory->GotoPage("main", ParamMap(), nullptr);
    std::string before = dir.Read("columns.xdat");
    factory->ClearAllPages();
    // The lines gain their offsets once: the first save changes the file.
    factory->GotoPage("main", ParamMap(), nullptr);
    factory->ClearAllPages();
    // Three rounds are needed: the first may change the file, the second gives the reference, and
    // the third must reproduce it byte for byte. Reading and saving then add nothing more.
    std::string once = dir.Read("columns.xdat");
    EXPECT_NE(before, once);
    factory->GotoPage("main", ParamMap(), nullptr);
    factory->ClearAllPages();
    EXPECT_EQ(once, dir.Read("columns.xdat"));
    EXPECT_FALSE(dir.Exists("columns.xdat.temp"));
}

TEST_F(PageTest, TemplateNameInCapitalsIsSavedToTheFileItWasReadFrom) {
    Template("drag");
    // The capitals in the extension must lead to the same drag.xdat that the lower-case name uses,
    // for reading as well as for saving.
    factory->templates["main"] = dir.File("drag.XML");
    TestPage* page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    ASSERT_NE(nullptr, page->Root());
    std::string before = dir.Read("drag.xdat");
    // Not marked for saving, so the new offset below is the change that alters the file.
    page->_ChangeParameter("x", "1", FALSE);
    Item<CSplitterLine>(page, "Line")->SetOffset(0.25);
    factory->ClearAllPages();
    EXPECT_NE(before, dir.Read("drag.xdat"));
    EXPECT_FALSE(dir.Exists("drag.xdat.temp"));
}

TEST_F(PageTest, RemovedStoredFileIsNotCreatedAgain) {
    factory->templates["main"] = Template("drag");
    factory->GotoPage("main", ParamMap(), nullptr);
    // The file goes while the page is alive. The save at the end replaces an existing file but
    // does not bring a removed one back.
    std::remove(dir.File("drag.xdat").c_str());
    factory->ClearAllPages();
    EXPECT_FALSE(dir.Exists("drag.xdat"));
    EXPECT_FALSE(dir.Exists("drag.xdat.temp"));
}

TEST_F(PageTest, FailedSaveLeavesTheStoredFileEvenBesideAStaleTemporaryFile) {
    factory->templates["main"] = Template("drag");
    TestPage* page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    Item<CSplitterLine>(page, "Line")->SetOffset(0.25);
    std::string before = dir.Read("drag.xdat");
    // A leftover from an earlier run, longer than the old text. It must neither block the save nor
    // survive its failure.
    dir.Write("drag.xdat.temp", before + "<!-- left by an earlier run -->");
    {
        // Hides the fixture's recorder of the same name, so the count covers this block alone.
        MessageBoxRecorder boxes;
        ScopedFileFault fault({FileOperation::Write, ".temp", EIO, 0, FileFault::kFailForever});
        factory->ClearAllPages();
        EXPECT_EQ(1, boxes.Count());
    }
    EXPECT_EQ(before, dir.Read("drag.xdat"));
    EXPECT_FALSE(dir.Exists("drag.xdat.temp"));
}

// The move that puts the saved text in place fails: nothing is reported, the
// stored file stays, and the next page's save starts afresh.
TEST_F(PageTest, FailedFinalRenameLeavesTheStoredFile) {
    factory->templates["main"] = Template("drag");
    TestPage* page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    Item<CSplitterLine>(page, "Line")->SetOffset(0.25);
    const std::string before = dir.Read("drag.xdat");
    {
        // The exact path limits the fault to the move that involves drag.xdat; writing the
        // temporary file beforehand succeeds.
        ScopedFileFault fault({.operation = FileOperation::Rename, .path = dir.File("drag.xdat"),
                               .match = FileFault::kExactPath});
        factory->ClearAllPages();
        EXPECT_EQ(1, fault.Hits());
    }
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(before, dir.Read("drag.xdat"));
    page = static_cast<TestPage*>(factory->GotoPage("main", ParamMap(), nullptr));
    // The page built again reads the old offset of 0.1, so the 0.25 was lost with the failed move.
    EXPECT_EQ(CString("0.1"), CString(FindElementNamed(page->Document()->RootElement(), "Line")->Attribute("offset")));
    // The fault ended with its scope, so the same change goes through this time.
    Item<CSplitterLine>(page, "Line")->SetOffset(0.25);
    factory->ClearAllPages();
    EXPECT_NE(before, dir.Read("drag.xdat"));
    EXPECT_FALSE(dir.Exists("drag.xdat.temp"));
}

// The save at the end of a page's life can open a message box whose loop
// delivers messages to the page window, which still exists then.
TEST_F(PageTest, DestroyedTreeIsOutOfReachWhileTheSaveShowsItsMessage) {
    const int bitmaps = GetLiveRasterBitmapCount();
    // Made and deleted by the test itself and not by the factory, so that the save runs at a known
    // point, inside the delete below.
    TestPage* page = new TestPage(&log);
    page->SetPageFactory(factory.get());
    ASSERT_TRUE(page->CreatePage("solo", host, nullptr, Template("drag").c_str()));
    page->ShowWindow(SW_SHOW);
    page->SetRect(CRect(0, 0, 400, 400));
    // The running timer and the drag begun below are what the page must give up before it saves.
    page->SetTimer(ANIMATE_TIMER_ID, 10, nullptr);
    harness.ButtonDown(At(page, 200, 240));
    harness.PumpUntilIdle();
    ASSERT_TRUE(page->Dragging());
    HWND hwnd = page->m_hWnd;

    bool shown = false;
    boxes.OnShow([&](const MessageBoxRecorder::Box&) {
        shown = true;
        // By the time the message appears, the capture, the cursor clip and the timers must be
        // gone already, or the box would open with the mouse still held by the page.
        EXPECT_EQ(nullptr, harness.Capture());
        EXPECT_FALSE(harness.CursorClip(nullptr));
        EXPECT_TRUE(harness.Timers(hwnd).empty());
        ::SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 250));
        ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 240));
        ::SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 240));
        ::SendMessage(hwnd, WM_MOUSELEAVE, 0, 0);
        ::SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        ::SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 500));
        ::PostMessage(hwnd, WM_TIMER, ANIMATE_TIMER_ID, 0);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        // Delivers the posted timer message and the paint while the box is open. With the tree
        // gone, each handler has to find nothing to work on.
        harness.PumpUntilIdle();
        return IDOK;
    });
    {
        // The temporary file cannot be opened, which makes the save show its message.
        ScopedFileFault fault({FileOperation::Open, ".temp", EIO});
        delete page;
    }
    // The checks in the handler count only if it ran, which this makes sure of.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(bitmaps, GetLiveRasterBitmapCount()) << "the animation buffer went with the page";
}

TEST_F(PageTest, BlocksSaveTheirStateWhenThePagesGo) {
    factory->templates["main"] = Template("serialize");
    factory->GotoPage("main", ParamMap(), nullptr);
    // Reading passes FALSE and saving passes TRUE. The block named Plain is never asked for
    // either.
    EXPECT_EQ((std::vector<std::string>{"Saved:Serialize(FALSE)"}), log.With("Saved:Serialize"));
    EXPECT_TRUE(log.With("Plain:Serialize").empty());
    log.Clear();
    factory->ClearAllPages();
    EXPECT_EQ((std::vector<std::string>{"Saved:Serialize(TRUE)"}), log.With("Saved:Serialize"));
    EXPECT_TRUE(log.With("Plain:Serialize").empty());

    factory->GotoPage("main", ParamMap(), nullptr);
    log.Clear();
    // Destroying the factory takes its pages along, so the blocks save just as they do after
    // ClearAllPages.
    factory.reset();
    EXPECT_EQ((std::vector<std::string>{"Saved:Serialize(TRUE)"}), log.With("Saved:Serialize"));
}

TEST_F(PageTest, ThrowingSerializeIsSwallowed) {
    // Set before the page is made, so that the read at creation throws as well as the save at the
    // end.
    factory->throwOnSerialize = true;
    factory->templates["main"] = Template("serialize");
    CPage* page = factory->GotoPage("main", ParamMap(), nullptr);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(::IsWindow(Item<CBlockWnd>(page, "Saved")->m_hWnd));
    factory->ClearAllPages();
    // Two entries, one for reading and one for saving: the first exception does not stop the later
    // save from being tried.
    EXPECT_EQ(2u, log.With("Saved:Serialize").size());
}

// Both conditions are checked when the test is compiled; at run time the body does nothing.
TEST(PageFactoryCopyTest, FactoriesCannotBeCopied) {
    static_assert(!std::is_copy_constructible_v<CPageFactory>);
    static_assert(!std::is_copy_assignable_v<CPageFactory>);
}

}  // namespace
