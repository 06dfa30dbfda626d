// What a host supplies the library: its page factory (pages and blocks by
// name), its context, and its page controller.
#pragma once

#include "pages/Context.h"
#include "pages/PageController.h"
#include "pages/PageFactory.h"

class DemoPageFactory : public CPageFactory {
public:
    // Page templates are read from folder + "pages/" + name + ".xml".
    DemoPageFactory(CWnd* parent, const CString& folder);
    // The pages go while this factory is still whole: their blocks may ask
    // it for things as they are destroyed.
    ~DemoPageFactory() override;

    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override;
    CSplitterLine* Name2SplitterLine(const char* className, CPage* page, CPageItem* parent) override;

protected:
    BOOL _IsHomePage(const char* pageName) override;
    CPage* _NewPage(const char* pageName, CString& templateName) override;

private:
    CString m_strFolder;
};

class DemoContext : public CContext {
public:
    const char* GetContextName() override { return "demo"; }
    BOOL SetGoods(DWORD goodsID) override { return TRUE; }
};

class DemoController : public CPageController {
public:
    using CPageController::CPageController;

    BOOL Initialize() override { return TRUE; }
    void Uninitialize() override {}
    void Refresh() override {}
    void OnShowPage(const char* pageName) override;
};
