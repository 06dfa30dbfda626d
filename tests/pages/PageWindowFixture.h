// Pages on real windows: a visible host window on the virtual screen, a page
// factory over it, and copies of the protected test templates in a folder
// of their own (pages write their templates back when they go).
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "datafiles/ApplicationName.h"
#include "platform/window/TestHarness.h"
#include "tests/pages/PageTestHost.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDirectory.h"

class PageWindowTest : public testing::Test {
protected:
    static constexpr RECT kHostRect{100, 50, 740, 530};

    PageWindowTest() {
        g_strApplicationName = kPageApplicationName;
        host = harness.CreateHostWindow(kHostRect);
        factory = std::make_unique<TestPageFactory>(host, &log);
    }
    ~PageWindowTest() override { factory.reset(); }

    // The protected template name.xdat, copied; returns the name pages use.
    std::string Template(const std::string& name) {
        std::ifstream in(std::string(ZARN_PAGE_TEMPLATES) + "/" + name + ".xdat", std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        dir.Write(name + ".xdat", std::string(std::istreambuf_iterator<char>(in), {}));
        return dir.File(name + ".xml");
    }

    // A page made by the factory from a template, shown and laid out at rc.
    TestPage* Show(const std::string& pageName, const std::string& templateName,
                   CRect rc = CRect(0, 0, 400, 400)) {
        factory->templates[pageName] = Template(templateName);
        TestPage* page = static_cast<TestPage*>(factory->GotoPage(pageName.c_str(), ParamMap(), nullptr));
        if (!page) return nullptr;
        page->ShowWindow(SW_SHOW);
        page->SetRect(rc);
        harness.PumpUntilIdle();
        return page;
    }

    POINT At(CWnd* wnd, int x, int y) { return TestHarness::ScreenPoint(wnd, x, y); }
    CRect WindowRectIn(CWnd* wnd, CWnd* parent) {
        CRect rc = harness.WindowRect(wnd->m_hWnd);
        parent->ScreenToClient(&rc);
        return rc;
    }
    template <typename T = CPageItem>
    T* Item(CPage* page, const char* name) {
        return dynamic_cast<T*>(page->GetPageItemByName(name));
    }

    TestHarness harness;
    TempDirectory dir;
    MessageBoxRecorder boxes;
    CallLog log;
    CWnd* host = nullptr;
    std::unique_ptr<TestPageFactory> factory;
};
