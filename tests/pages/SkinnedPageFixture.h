// Pages on real windows with a skin: a resource manager over a colour table
// written for the test and handed to the page factory, and pages and blocks
// that log what the library asks of them and show their protected state.
#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "datafiles/DataFile.h"
#include "popups/ContexMenuWnd.h"
#include "popups/XSystemTip.h"
#include "skins/ResourceManager.h"
#include "tests/pages/PageWindowFixture.h"

// The colours of the test skin "test".
namespace skin {
inline constexpr COLORREF kPageTop = RGB(240, 200, 160);
inline constexpr COLORREF kPageBottom = RGB(40, 20, 10);
inline constexpr COLORREF kBlockBorderLight = RGB(255, 255, 0);
inline constexpr COLORREF kBlockBorderDark = RGB(0, 0, 255);
inline constexpr COLORREF kLineLight = RGB(0, 255, 255);
inline constexpr COLORREF kLineDark = RGB(128, 0, 128);
inline constexpr COLORREF kBlockBackground = RGB(10, 120, 30);
inline constexpr COLORREF kQuoteBackground = RGB(200, 10, 10);
inline constexpr COLORREF kCustomTop = RGB(1, 2, 3);
inline constexpr COLORREF kCustomDark = RGB(90, 90, 90);

inline constexpr char kColorTable[] = R"(<?xml version="1.0" encoding="GBK"?>
<colortable>
    <test>
        <standard>
            <c name="color_page_bgcolor" rgb="240,200,160"/>
            <c name="color_page_bgcolor2" rgb="40,20,10"/>
            <c name="color_blockborder_light" rgb="255,255,0"/>
            <c name="color_blockborder_dark" rgb="0,0,255"/>
            <c name="border_line_light" rgb="0,255,255"/>
            <c name="border_line_dark" rgb="128,0,128"/>
            <c name="color_block_bgcolor" rgb="10,120,30"/>
            <c name="color_quote_bg" rgb="200,10,10"/>
            <c name="color_custom_top" rgb="1,2,3"/>
            <c name="color_custom_dark" rgb="90,90,90"/>
        </standard>
    </test>
</colortable>
)";
}  // namespace skin

// A block that logs its hooks as "<name>:<hook>" and keeps what it was
// last given.
class ProbeBlock : public TestBlock {
public:
    ProbeBlock(CPage* page, CPageItem* parent, CallLog* log)
        : TestBlock(page, parent, log) {}

    COLORREF BackgroundColor() const { return m_colorBg.m_clrColor; }
    void ShowPageMenu(BOOL show) { m_bShowPageMenu = show; }
    // A menu of its own with one item "block_cmd", read from a description
    // as the block's window creation reads its template's; showpagemenu as
    // given.
    CContexMenuWnd* BuildMenu(const char* showPageMenu = "false") {
        TiXmlElement* menu = m_menuXml.Parse(std::string("<menu showpagemenu=\"") + showPageMenu +
                                             "\"><menuitem id=\"block_cmd\" text=\"Block command\"/></menu>");
        SetMenuXmlElement(menu);
        _CreateMenu(menu);
        return m_pContextMenuWnd;
    }

    BOOL HandleKeyUp(int nKey) override {
        Log("HandleKeyUp(" + std::to_string(nKey) + ")");
        return takesKeys;
    }
    BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override {
        Log("HandleMouseWheel(" + std::to_string(nFlags) + "," + std::to_string(zDelta) + "," +
            std::to_string(pt.x) + "," + std::to_string(pt.y) + ")");
        return takesWheel;
    }
    BOOL SetGoods(DWORD goodsID) override {
        TestBlock::SetGoods(goodsID);
        return takesGoods;
    }
    void DoMessage(DWORD dwType, UINT nMessage, LONG lParam) override {
        Log("DoMessage(" + std::to_string(dwType) + "," + std::to_string(nMessage) + "," +
            std::to_string(lParam) + ")");
    }
    void OnUserChanged(const char* oldUser, const char* newUser) override {
        Log(std::string("OnUserChanged(") + oldUser + "," + newUser + ")");
    }
    void OnAfterLoginEx(UINT nType, LONG lParam) override {
        Log("OnAfterLoginEx(" + std::to_string(nType) + "," + std::to_string(lParam) + ")");
        TestBlock::OnAfterLoginEx(nType, lParam);
    }
    BOOL OnMenuCommand(CMenuItemData* pItem) override {
        Log("OnMenuCommand(" + std::string(pItem->GetID()) + ")");
        return takesCommands;
    }
    void Draw(CDC* pDC) override {
        pDC->GetClipBox(&lastClipBox);
        ++draws;
        TestBlock::Draw(pDC);
    }

    BOOL takesWheel = FALSE;
    BOOL takesGoods = FALSE;
    BOOL takesCommands = FALSE;
    CRect lastClipBox;
    int draws = 0;
    // The window's place in the page when Serialize ran.
    CRect placeAtSerialize{-1, -1, -1, -1};

protected:
    void Serialize(BOOL bSave) override {
        if (::IsWindow(m_hWnd) && m_pPage) {
            GetWindowRect(&placeAtSerialize);
            m_pPage->ScreenToClient(&placeAtSerialize);
        }
        TestBlock::Serialize(bSave);
    }
    void MouseMove(UINT nFlags, CPoint pt) override { LogPoint("MouseMove", nFlags, pt); }
    void MouseHover(UINT nFlags, CPoint pt) override { LogPoint("MouseHover", nFlags, pt); }
    void LButtonDown(UINT nFlags, CPoint pt) override { LogPoint("LButtonDown", nFlags, pt); }
    void LButtonUp(UINT nFlags, CPoint pt) override { LogPoint("LButtonUp", nFlags, pt); }
    void MouseLeave() override { Log("MouseLeave"); }

private:
    void LogPoint(const char* hook, UINT nFlags, CPoint pt) {
        Log(std::string(hook) + "(" + std::to_string(nFlags) + "," + std::to_string(pt.x) + "," +
            std::to_string(pt.y) + ")");
    }
    XmlFixture m_menuXml;
};

// A page that shows its protected state and logs its menu commands as
// "page:OnMenuCommand(<id>)".
class ProbePage : public TestPage {
public:
    using TestPage::TestPage;

    using CPage::_GetBlockGroup;
    RasterBitmap* AnimateBuffer() { return m_pAnimateBuffer; }
    const CBorder& Border() const { return m_border; }
    const _tagColorItem& TopColor() const { return m_colorBg; }
    const _tagColorItem& BottomColor() const { return m_colorBg2; }
    // A page menu with one item "page_cmd", read from a description as the
    // page's template reader reads one.
    CContexMenuWnd* BuildMenu() {
        _CreateMenu(m_menuXml.Parse(R"(<menu><menuitem id="page_cmd" text="Page command"/></menu>)"));
        return m_pContextMenuWnd;
    }

    BOOL OnMenuCommand(CMenuItemData* pItem) override {
        if (m_log) m_log->Add("page:OnMenuCommand(" + std::string(pItem->GetID()) + ")");
        return FALSE;
    }

private:
    XmlFixture m_menuXml;
};

// Makes ProbePages and, for the class names "Block" and "Other", ProbeBlocks.
class ProbeFactory : public TestPageFactory {
public:
    ProbeFactory(CWnd* parent, CallLog* log) : TestPageFactory(parent, log) {
        blockClasses.insert("Other");
    }

    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override {
        if (!blockClasses.count(className)) return nullptr;
        return new ProbeBlock(page, parent, m_log);
    }

protected:
    TestPage* NewTestPage() override { return new ProbePage(m_log); }
};

class LoggingContext : public CContext {
public:
    explicit LoggingContext(CallLog* log) : m_log(log) {}
    const char* GetContextName() override { return "logging"; }
    BOOL SetGoods(DWORD goodsID) override {
        m_log->Add("context:SetGoods(" + std::to_string(goodsID) + ")");
        return TRUE;
    }

private:
    CallLog* m_log;
};

class SkinnedPageTest : public PageWindowTest {
protected:
    SkinnedPageTest() : context(&log) {
        factory = std::make_unique<ProbeFactory>(host, &log);
        TiXmlDocument table;
        table.Parse(skin::kColorTable);
        EXPECT_TRUE(SaveDataFile(&table, dir.File("colortable.xml").c_str()));
        resources.SetResourcePath((dir.Path() + "/").c_str());
        resources.ChangeTemplate("test");
        factory->SetResourceManager(&resources);
    }
    ~SkinnedPageTest() override {
        factory.reset();
        CContexMenuWnd::m_pListener = nullptr;
        CXSystemTip::DestroyXSystemTip();
    }

    // A page made from a template, shown and laid out at rc, with the
    // waiting paints done; the controller's road without the controller.
    ProbePage* ShowPage(const std::string& templateName, CRect rc = CRect(0, 0, 400, 400)) {
        factory->templates[templateName] = Template(templateName);
        auto* page = static_cast<ProbePage*>(
            factory->GotoPage(templateName.c_str(), ParamMap(), &context));
        if (!page) return nullptr;
        page->OnChangeSkin();
        page->ShowWindow(SW_SHOW);
        page->SetRect(rc);
        harness.PumpUntilIdle();
        return page;
    }
    ProbeBlock* BlockOf(CPage* page, const char* name) {
        return dynamic_cast<ProbeBlock*>(page->GetBlockByName(name));
    }
    // A window's rectangle in its parent's client coordinates.
    CRect PlaceOf(CWnd* wnd) { return WindowRectIn(wnd, wnd->GetParent()); }
    COLORREF PageColor(CWnd* page, int x, int y) { return harness.WindowColor(page->m_hWnd, x, y); }

    CResourceManager resources;
    LoggingContext context;
};

// Blocks made straight on a page that has no template, each shown at a
// rectangle of the page.
class SkinnedBlockTest : public SkinnedPageTest {
protected:
    SkinnedBlockTest() : page(&log) {
        page.SetPageFactory(factory.get());
        EXPECT_TRUE(page.CreatePage("blocks", host, nullptr, ""));
        page.ShowWindow(SW_SHOW);
        page.SetRect(CRect(0, 0, 300, 200));
    }

    ProbeBlock* Block(const std::string& element, CRect rc = CRect(10, 10, 110, 60)) {
        blocks.push_back(std::make_unique<ProbeBlock>(&page, nullptr, &log));
        ProbeBlock* block = blocks.back().get();
        block->ReadProperty(m_xml.Parse(element));
        block->SetRect(rc);
        block->SetVisible(TRUE);
        harness.PumpUntilIdle();
        return block;
    }
    POINT ScreenOf(CWnd* wnd, CPoint pt) { return TestHarness::ScreenPoint(wnd, pt.x, pt.y); }

    XmlFixture m_xml;
    ProbePage page;
    std::vector<std::unique_ptr<ProbeBlock>> blocks;
};
