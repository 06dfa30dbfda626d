/*
 * Turns the names that the library passes in into the demo's own objects: class names into content
 * views, page names into pages with a template path. Only "home", "detail" and "tabs" are known
 * pages, and "tabs" alone gets a page class of its own.
 */
#include "DemoHost.h"

#include <cstdio>
#include <cstring>

#include "DemoBlocks.h"
#include "DemoTabs.h"
#include "pages/Page.h"

DemoPageFactory::DemoPageFactory(CWnd* parent, const CString& folder)
    : CPageFactory(parent), m_strFolder(folder) {}

// Once the base destructor runs, virtual calls no longer reach this class and m_strFolder is gone.
DemoPageFactory::~DemoPageFactory() { ClearAllPages(); }

CBlockWnd* DemoPageFactory::Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) {
    if (std::strcmp(className, "LabelBlock") == 0) return new LabelBlock(page, parent);
    if (std::strcmp(className, "ListBlock") == 0) return new ListBlock(page, parent);
    if (std::strcmp(className, "ChartBlock") == 0) return new ChartBlock(page, parent);
    return nullptr;
}

// The library's own splitter lines serve every class name.
CSplitterLine* DemoPageFactory::Name2SplitterLine(const char* className, CPage* page,
                                                  CPageItem* parent) {
    return nullptr;
}

BOOL DemoPageFactory::_IsHomePage(const char* pageName) {
    return std::strcmp(pageName, "home") == 0;
}

CPage* DemoPageFactory::_NewPage(const char* pageName, CString& templateName) {
    const bool tabs = std::strcmp(pageName, "tabs") == 0;
    if (std::strcmp(pageName, "home") != 0 && std::strcmp(pageName, "detail") != 0 && !tabs)
        return nullptr;
    CPage* page = tabs ? new DemoTabsPage : new CPage;
    page->SetPageFactory(this);
    // The folder must bring its own trailing separator: "demo/" and "home" give
    // "demo/pages/home.xml".
    templateName = m_strFolder + "pages/" + pageName + ".xml";
    return page;
}

void DemoController::OnShowPage(const char* pageName) { std::printf("shown: %s\n", pageName); }
