// The page template: the input, signed, is the template of a real page on
// the headless window system. The page is made, takes up a skin, is shown
// and laid out, has its splitter lines dragged, switches every group id its
// template names (running the animations), is laid out at another size,
// changes its skin and goes (saving what the drags changed).
#include <tinyxml.h>

#include <cstdlib>
#include <set>

#include "FuzzSupport.h"
#include "datafiles/ApplicationName.h"
#include "datafiles/DataFile.h"
#include "datafiles/IntegrityKey.h"
#include "pages/BlockWnd.h"
#include "pages/Context.h"
#include "pages/Page.h"
#include "pages/PageFactory.h"
#include "pages/SplitterLine.h"
#include "platform/window/TestHarness.h"
#include "popups/ContexMenuWnd.h"
#include "popups/XSystemTip.h"
#include "skins/ResourceManager.h"

namespace {

// Two skins, so that a change of skin changes every colour the pages use.
const char kColorTable[] = R"(<?xml version="1.0" encoding="GBK"?>
<colortable>
    <light><standard>
        <c name="color_page_bgcolor" rgb="240,200,160"/>
        <c name="color_page_bgcolor2" rgb="40,20,10"/>
        <c name="color_blockborder_light" rgb="255,255,0"/>
        <c name="color_blockborder_dark" rgb="0,0,255"/>
        <c name="border_line_light" rgb="0,255,255"/>
        <c name="border_line_dark" rgb="128,0,128"/>
        <c name="color_block_bgcolor" rgb="10,120,30"/>
    </standard></light>
    <dark><standard>
        <c name="color_page_bgcolor" rgb="#101010"/>
        <c name="color_blockborder_light" rgb="#FFFFFF"/>
        <c name="color_block_bgcolor" rgb="1,2,3"/>
    </standard></dark>
</colortable>
)";

// Group ids switched and splitter lines dragged at most, in the order of
// the template.
const size_t kMaxGroupIds = 8;
const size_t kMaxDrags = 4;

class FuzzPage : public CPage {
public:
    const std::vector<CSplitterLine*>& Lines() const { return m_vecSplitterLines; }
};

class FuzzContext : public CContext {
public:
    const char* GetContextName() override { return "fuzz"; }
    BOOL SetGoods(DWORD) override { return TRUE; }
};

// Every class name makes a plain block; splitter lines are the library's.
class FuzzPageFactory : public CPageFactory {
public:
    explicit FuzzPageFactory(CWnd* parent) : CPageFactory(parent) {}
    ~FuzzPageFactory() override { ClearAllPages(); }

    CBlockWnd* Name2BlockWnd(const char*, CPage* page, CPageItem* parent) override {
        return new CBlockWnd(page, parent);
    }
    CSplitterLine* Name2SplitterLine(const char*, CPage*, CPageItem*) override { return nullptr; }

protected:
    BOOL _IsHomePage(const char*) override { return FALSE; }
    CPage* _NewPage(const char*, CString& templateName) override {
        CPage* page = new FuzzPage;
        page->SetPageFactory(this);
        templateName = FuzzFile("page.xml").c_str();
        return page;
    }
};

void WriteSkins() {
    TiXmlDocument table;
    table.Parse(kColorTable);
    SaveDataFile(&table, FuzzFile("colortable.xml").c_str());
}

void CollectGroupIds(const TiXmlElement* element, std::vector<DWORD>& ids) {
    for (; element && ids.size() < kMaxGroupIds; element = element->NextSiblingElement()) {
        if (const char* id = element->Attribute("groupid"))
            ids.push_back(static_cast<DWORD>(std::strtoul(id, nullptr, 10)));
        CollectGroupIds(element->FirstChildElement(), ids);
    }
}

// The group ids the template names, then one that none names.
std::vector<DWORD> GroupIds(const std::string& text) {
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    std::vector<DWORD> ids;
    CollectGroupIds(doc.RootElement(), ids);
    ids.push_back(ids.empty() ? 1 : ids.front() + 1);
    return ids;
}

// Presses each visible line in its middle and lets go of it further on.
void DragLines(TestHarness& harness, FuzzPage* page) {
    const std::vector<CSplitterLine*> lines = page->Lines();
    for (size_t i = 0; i < lines.size() && i < kMaxDrags; ++i) {
        if (!lines[i]->IsVisible()) continue;
        const CPoint middle = lines[i]->GetRect().CenterPoint();
        harness.ButtonDown(TestHarness::ScreenPoint(page, middle.x, middle.y));
        harness.MoveMouse(TestHarness::ScreenPoint(page, middle.x + 9, middle.y + 7));
        harness.ButtonUp(TestHarness::ScreenPoint(page, middle.x + 23, middle.y + 17));
        harness.PumpUntilIdle();
    }
}

void RunPage(TestHarness& harness, FuzzPage* page, CResourceManager& resources,
             const std::vector<DWORD>& groupIds) {
    page->OnChangeSkin();
    page->ShowWindow(SW_SHOW);
    page->SetRect(CRect(0, 0, 300, 200));
    harness.PumpUntilIdle();
    DragLines(harness, page);
    for (DWORD id : groupIds) {
        page->SetGroupActive(id);
        harness.AdvanceTime(400);
    }
    page->SetRect(CRect(10, 10, 170, 90));
    harness.PumpUntilIdle();
    resources.ChangeTemplate("dark");
    page->OnChangeSkin();
    harness.PumpUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzProcess();
    WriteSkins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = XmlFileText(std::string(reinterpret_cast<const char*>(data), size));
    _tagProtectContext context;
    WriteFuzzFile(FuzzFile("page.xdat"), SignXmlText(GetApplicationName(), text, context).str());
    {
        TestHarness harness;
        CWnd* host = harness.CreateHostWindow(RECT{0, 0, 320, 240});
        CResourceManager resources;
        resources.SetResourcePath((FuzzFolder() + "/").c_str());
        resources.ChangeTemplate("light");
        FuzzContext pageContext;
        FuzzPageFactory factory(host);
        factory.SetResourceManager(&resources);
        if (CPage* page = factory.GotoPage("main", ParamMap(), &pageContext))
            RunPage(harness, static_cast<FuzzPage*>(page), resources, GroupIds(XmlText(text)));
    }
    CContexMenuWnd::m_pListener = nullptr;
    CXSystemTip::DestroyXSystemTip();
    return 0;
}
