// A small host for the page tests: blocks, splitter lines, pages and a page
// factory that record what the library calls on them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pages/BlockWnd.h"
#include "pages/Context.h"
#include "pages/ItemSet.h"
#include "pages/Page.h"
#include "pages/PageFactory.h"
#include "pages/SplitterLine.h"
#include "tests/pages/XmlFixture.h"

// What the library called on the host's objects, in order.
class CallLog {
public:
    void Add(const std::string& entry) { m_entries.push_back(entry); }
    const std::vector<std::string>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    // The entries that begin with prefix.
    std::vector<std::string> With(const std::string& prefix) const {
        // An entry shorter than the prefix simply does not match. "Saved:Serialize" finds both the
        // TRUE and the FALSE entries, so callers can leave the argument out.
        std::vector<std::string> found;
        for (const std::string& entry : m_entries) {
            if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
        }
        return found;
    }

private:
    std::vector<std::string> m_entries;
};

// Overrides log first and then either pass the call to CBlockWnd or, for the data requests,
// Serialize and HandleKeyDown, stop there. Logging first keeps an outer call ahead of the calls it
// sets off.
class TestBlock : public CBlockWnd {
public:
    TestBlock(CPage* page, CPageItem* parent, CallLog* log) : CBlockWnd(page, parent), m_log(log) {}

    using CBlockWnd::_ChangeParameter;
    using CBlockWnd::_GetParameter;
    CString BackgroundColorName() const { return m_colorBg.m_strName; }
    DWORD GoodsID() const { return m_dwGoodsID; }
    CContext* Context() const { return m_pContext; }
    const ParamMap& Params() const { return m_mapParams; }
    CRect BorderFlags() const { return m_rcBorderFlag; }

    // The answer HandleKeyDown gives, so a test can decide whether a key counts as used by this
    // block.
    BOOL takesKeys = FALSE;
    // Normally set by the factory, since loading calls Serialize before a test could reach the
    // block.
    bool throwOnSerialize = false;

protected:
    void _RequestData() override { Log("_RequestData"); }
    // Both arguments go into the entry, so a test can check the values as well as the order.
    void _RequestDataEx(UINT nType, LONG lParam) override {
        Log("_RequestDataEx(" + std::to_string(nType) + "," + std::to_string(lParam) + ")");
    }
    void _DeleteSocketData() override { Log("_DeleteSocketData"); }
    void Serialize(BOOL bSave) override {
        Log(bSave ? "Serialize(TRUE)" : "Serialize(FALSE)");
        // Throws an int after logging, so the call is still counted. A handler for std::exception
        // alone would not catch it.
        if (throwOnSerialize) throw 7;
    }


public:
    BOOL SetGoods(DWORD goodsID) override {
        Log("SetGoods(" + std::to_string(goodsID) + ")");
        return CBlockWnd::SetGoods(goodsID);
    }
    void OnSkinChanged() override {
        Log("OnSkinChanged");
        CBlockWnd::OnSkinChanged();
    }
    void OnAfterLogin(BOOL bLogin) override {
        Log("OnAfterLogin");
        CBlockWnd::OnAfterLogin(bLogin);
    }
    // The base class is not asked, so the result depends on takesKeys alone.
    BOOL HandleKeyDown(int nKey) override {
        Log("HandleKeyDown(" + std::to_string(nKey) + ")");
        return takesKeys;
    }
    void SetVisible(BOOL bVisible) override {
        Log(bVisible ? "SetVisible(TRUE)" : "SetVisible(FALSE)");
        CBlockWnd::SetVisible(bVisible);
    }

protected:
    // Logs "<name>:<what>".
    void Log(const std::string& what) {
        // The name is read at the time of the call, and a block without a log stays silent.
        if (m_log) m_log->Add(std::string(GetName()) + ":" + what);
    }
    CallLog* m_log;
};

class TestLine : public CSplitterLine {
public:
    TestLine(CPage* page, CPageItem* parent, CallLog* log) : CSplitterLine(page, parent), m_log(log) {}
    using CSplitterLine::_ChangeParameter;
    using CSplitterLine::_GetParameter;
    const ParamMap& Params() const { return m_mapParams; }

    int LButtonDown(UINT nFlags, CPoint pt) override {
        if (m_log) m_log->Add(std::string(GetName()) + ":LButtonDown");
        // Gives the test's own answer instead of the base class's, so pressing on this line runs
        // none of the normal handling.
        return takesClicks;
    }
    // The point is written into the entry, which shows in what coordinates the page passed the
    // move on.
    int MouseMove(int nFlags, CPoint pt) override {
        if (m_log)
            m_log->Add(std::string(GetName()) + ":MouseMove(" + std::to_string(nFlags) + "," +
                       std::to_string(pt.x) + "," + std::to_string(pt.y) + ")");
        return CSplitterLine::MouseMove(nFlags, pt);
    }
    int LButtonUp(UINT nFlags, CPoint pt) override {
        if (m_log) m_log->Add(std::string(GetName()) + ":LButtonUp");
        return 0;
    }
    void SetVisible(BOOL bVisible) override {
        if (m_log) m_log->Add(std::string(GetName()) + (bVisible ? ":SetVisible(TRUE)" : ":SetVisible(FALSE)"));
        CSplitterLine::SetVisible(bVisible);
    }
    void OnSkinChanged() override {
        if (m_log) m_log->Add(std::string(GetName()) + ":OnSkinChanged");
    }

    // Zero by default. A test sets it to another value to see what the page does with that answer.
    int takesClicks = 0;

private:
    CallLog* m_log;
};

class TestPage : public CPage {
public:
    // Without a log the page works as usual and records nothing.
    explicit TestPage(CallLog* log = nullptr) : m_log(log) {}
    ~TestPage() override {
        // A derived destructor runs before that of its base, so this entry precedes whatever CPage
        // logs through its blocks while it cleans up.
        if (m_log) m_log->Add(std::string(GetPageName()) + ":~TestPage");
    }

    using CPage::_ChangeParameter;
    using CPage::_CreatePageItems;
    using CPage::_GetParameter;
    using CPage::GetMargins;
    using CPage::SetMargins;
    CItemSet* Root() { return m_pRootItemSet; }
    TiXmlDocument* Document() { return m_pXmlDoc; }
    const std::vector<CSplitterLine*>& Lines() { return m_vecSplitterLines; }
    CSplitterLine* DragSplitter() { return m_pDragSplitter; }
    BOOL Dragging() { return m_bDragging; }
    const ParamMap& Params() { return m_mapParams; }

    void OnChangeSkin() override {
        if (m_log) m_log->Add(std::string(GetPageName()) + ":OnChangeSkin");
        CPage::OnChangeSkin();
    }
    void SetParams(ParamMap params) override {
        if (m_log) m_log->Add(std::string(GetPageName()) + ":SetParams(" + std::to_string(params.size()) + ")");
        CPage::SetParams(params);
    }
    void SetRect(const CRect& rc) override {
        if (m_log) m_log->Add(std::string(GetPageName()) + ":SetRect");
        CPage::SetRect(rc);
    }
    void OnAfterLogin(BOOL bLogin) override {
        if (m_log) m_log->Add(std::string(GetPageName()) + ":OnAfterLogin");
        CPage::OnAfterLogin(bLogin);
    }
    void OnAfterLoginEx(UINT nType, LONG lParam) override {
        if (m_log)
            m_log->Add(std::string(GetPageName()) + ":OnAfterLoginEx(" + std::to_string(nType) + "," +
                       std::to_string(lParam) + ")");
        CPage::OnAfterLoginEx(nType, lParam);
    }
    void OnUserChanged(const char* oldUser, const char* newUser) override {
        if (m_log)
            m_log->Add(std::string(GetPageName()) + ":OnUserChanged(" + oldUser + "," + newUser + ")");
        CPage::OnUserChanged(oldUser, newUser);
    }
    void DoMessage(DWORD dwType, UINT nMessage, LONG lParam) override {
        if (m_log)
            m_log->Add(std::string(GetPageName()) + ":DoMessage(" + std::to_string(dwType) + "," +
                       std::to_string(nMessage) + "," + std::to_string(lParam) + ")");
        CPage::DoMessage(dwType, nMessage, lParam);
    }
    BOOL GoBack() override { return keepOnGoBack; }

    BOOL keepOnGoBack = FALSE;

protected:
    CallLog* m_log;
};

// Accepts any goods ID and keeps them all in the order received, repeats included.
class TestContext : public CContext {
public:
    const char* GetContextName() override { return "test"; }
    BOOL SetGoods(DWORD goodsID) override {
        goods.push_back(goodsID);
        return TRUE;
    }
    std::vector<DWORD> goods;
};

// Answers the class names it was told; pages by the template names it was
// told.
class TestPageFactory : public CPageFactory {
public:
    explicit TestPageFactory(CWnd* parent = nullptr, CallLog* log = nullptr)
        : CPageFactory(parent), m_log(log) {}
    // The pages have to go while this class is still whole. In the base destructor the overrides
    // and the members declared here would already be gone.
    ~TestPageFactory() override { ClearAllPages(); }

    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override {
        // The parent and the class name are recorded before the name is checked, so refused
        // classes leave a trace too.
        hookParents.push_back(parent);
        if (m_log) m_log->Add(std::string("hook:") + className);
        // A null result tells the library that the host has no such class. Add the name to
        // blockClasses to have it created.
        if (!blockClasses.count(className)) return nullptr;
        TestBlock* block = new TestBlock(page, parent, m_log);
        // Set right after construction, before the block is handed over and can be asked to load.
        block->throwOnSerialize = throwOnSerialize;
        return block;
    }
    // Works like the block hook but records neither the parent nor the class name.
    CSplitterLine* Name2SplitterLine(const char* className, CPage* page, CPageItem* parent) override {
        if (!lineClasses.count(className)) return nullptr;
        return new TestLine(page, parent, m_log);
    }

    std::set<std::string> blockClasses{"Block"};
    std::set<std::string> lineClasses{"Line"};
    std::map<std::string, std::string> templates;  // page name -> template file
    std::string homePage;
    bool throwOnSerialize = false;
    std::vector<std::string> newPageCalls;
    std::vector<CPageItem*> hookParents;

protected:
    // An exact comparison in which case matters, so homePage has to be spelled as the library
    // passes the name.
    BOOL _IsHomePage(const char* pageName) override { return homePage == pageName; }
    CPage* _NewPage(const char* pageName, CString& templateName) override {
        // Recorded before the lookup, so requests for unknown pages appear in the list as well.
        newPageCalls.push_back(pageName);
        auto found = templates.find(pageName);
        // No entry in templates means no page, and templateName is left as it was.
        if (found == templates.end()) return nullptr;
        TestPage* page = NewTestPage();
        // Done before the page is returned, since creating its items already needs the factory.
        page->SetPageFactory(this);
        templateName = found->second.c_str();
        return page;
    }
    // The kind of page the factory makes; the tests' own factories make
    // their own kinds.
    virtual TestPage* NewTestPage() { return new TestPage(m_log); }

    CallLog* m_log;
};

// An item tree read from a template snippet for a page without a window.
class WindowlessTree {
public:
    // The page has no window, but reading an item set still asks its factory for blocks and lines.
    WindowlessTree() { page.SetPageFactory(&factory); }

    // Reads the root's own attributes first and then creates the items below it. The returned set
    // belongs to root, so it must not be deleted and lasts until the next Build.
    CItemSet* Build(const std::string& xml) {
        TiXmlElement* element = m_xml.Parse(xml);
        rootElement = element;
        root = std::make_unique<CItemSet>(&page, nullptr);
        root->ReadProperty(element);
        root->CreateSetItems(element);
        return root.get();
    }
    CPageItem* Item(const char* name) {
        CPageItem* item = root->GetPageItemByName(name);
        // Reports a missing name but does not end the test, so callers get the null pointer and
        // have to handle it.
        EXPECT_NE(nullptr, item) << name;
        return item;
    }
    CRect RectOf(const char* name) {
        CPageItem* item = Item(name);
        // The rectangle of -1 values stands for an item that was not found, so a comparison fails
        // instead of crashing.
        return item ? item->GetRect() : CRect(-1, -1, -1, -1);
    }

    // The template outlives the tree: splitter lines write into it as they go.
    XmlFixture m_xml;
    CallLog log;
    // Takes the address of log, which is declared above it and therefore outlives both the factory
    // and the page.
    TestPageFactory factory{nullptr, &log};
    TestPage page{&log};
    // Declared after the page, the factory and the XML, so it is destroyed before them and its
    // items can still reach all three.
    std::unique_ptr<CItemSet> root;
    TiXmlElement* rootElement = nullptr;
};
