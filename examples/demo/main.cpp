// The demo host: goes to a page, resizes it, drags its splitter line with
// injected mouse input, goes to a second page and back, switches the views
// of a third page from its context menu with an animation, changes the skin,
// prints what it did, and saves a picture of the screen.
//
//   zarn_demo [picture.png]   (default: zarn_demo.png beside the program)
//
// The windows live on the platform's virtual screen; nothing needs a display.
#include <cstdio>
#include <vector>

#include "DemoHost.h"
#include "DemoTabs.h"
#include "datafiles/ApplicationName.h"
#include "pages/BlockWnd.h"
#include "pages/Page.h"
#include "pages/SplitterLine.h"
#include "platform/window/TestHarness.h"
#include "skins/ResourceManager.h"

namespace {

void PrintRect(const char* name, const CRect& rc) {
    std::printf("    %-14s (%d, %d, %d, %d)\n", name, rc.left, rc.top, rc.right, rc.bottom);
}

// The page list, most recent first, and the current page's items: the
// named sets, lines and groups, then the blocks that are shown.
void PrintPages(const char* when, CPageFactory& factory, std::vector<const char*> otherItems) {
    std::printf("\n== %s\npages:", when);
    std::vector<CPage*> pages;
    factory.GetAllPages(pages);
    for (CPage* page : pages) std::printf(" %s", page->GetPageName());
    CPage* current = factory.GetCurrentPage();
    std::printf("\ncurrent page %s:\n", current->GetPageName());
    for (const char* name : otherItems) PrintRect(name, current->GetPageItemByName(name)->GetRect());
    std::vector<CBlockWnd*> blocks;
    current->GetBlocks(blocks);
    for (CBlockWnd* block : blocks)
        if (block->IsVisible()) PrintRect(block->GetName(), block->GetRect());
}

// Presses the line in its middle, moves the pointer to x (page client
// coordinates) and lets go.
void DragSplitter(TestHarness& screen, CPage* page, CSplitterLine* line, int x) {
    CPoint middle = line->GetRect().CenterPoint();
    screen.ButtonDown(TestHarness::ScreenPoint(page, middle.x, middle.y));
    screen.MoveMouse(TestHarness::ScreenPoint(page, x, middle.y));
    screen.ButtonUp(TestHarness::ScreenPoint(page, x, middle.y));
    screen.PumpUntilIdle();
}

}  // namespace

int main(int argc, char** argv) {
    const char* picture = argc > 1 ? argv[1] : DEMO_PICTURE;

    // The screen, the pointer and the clock of the headless platform.
    TestHarness screen;
    CWnd* hostWindow = screen.CreateHostWindow(CRect(40, 40, 1000, 640), true, RGB(52, 56, 64));
    CRect client(0, 0, 960, 600);

    // The name the build protected the resource files under; it must be set
    // before the first file is read, which here is a skin table.
    g_strApplicationName = kPageApplicationName;

    // The skins: the resource folder's font and colour tables, the skin
    // "classic" to start with. The manager outlives the factory's pages.
    CResourceManager resources;
    resources.SetResourcePath(DEMO_RESOURCE_FOLDER);
    resources.ChangeTemplate("classic");

    DemoPageFactory factory(hostWindow, DEMO_RESOURCE_FOLDER);
    factory.SetResourceManager(&resources);
    DemoContext context;
    DemoController controller(&factory, &context);
    controller.ChangeSkin("classic");

    controller.CalcRelayout(client);
    CPage* home = controller.GotoPage("Home", ParamMap());
    screen.PumpUntilIdle();
    PrintPages("the home page", factory, {"Body", "BodySplitter"});

    hostWindow->MoveWindow(40, 40, 1200, 700);
    controller.CalcRelayout(CRect(0, 0, 1200, 700));
    screen.PumpUntilIdle();
    PrintPages("the host window made larger", factory, {"Body", "BodySplitter"});

    auto* splitter = static_cast<CSplitterLine*>(home->GetPageItemByName("BodySplitter"));
    DragSplitter(screen, home, splitter, 600);
    PrintPages("the splitter line dragged to x = 600", factory, {"Body", "BodySplitter"});

    controller.GotoPage("detail", ParamMap());
    screen.PumpUntilIdle();
    PrintPages("the detail page", factory, {"Tabs"});

    controller.GoBack();
    screen.PumpUntilIdle();
    PrintPages("back to the home page", factory, {"Body", "BodySplitter"});

    std::printf("\n== the tabs page\n");
    ShowTabsPage(screen, controller, picture);
    PrintPages("back from the tabs page", factory, {"Body", "BodySplitter"});

    // A skin change: the new template's colours, then the current page
    // and its blocks take them up and repaint.
    resources.ChangeTemplate("night");
    controller.ChangeSkin("night");
    screen.PumpUntilIdle();
    std::printf("\nskin changed to %s\n", resources.GetTemplateName().GetString());

    bool saved = screen.SaveScreenPng(picture);
    std::printf("\nscreen saved to %s%s\n", picture, saved ? "" : " (failed)");
    // The pages go with the factory, and the home page writes the dragged
    // position into its template: the next run starts from it.
    std::printf("splitter line offset: %d pixels\n", splitter->GetOffset());
    return saved ? 0 : 1;
}
