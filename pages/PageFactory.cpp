#include "PageFactory.h"

#include <algorithm>

#include "Page.h"

CPageFactory::CPageFactory(CWnd* pParent)
    : m_pParentWnd(pParent),
      m_pHomePage(nullptr),
      m_pPageItemFactory(new CPageItemFactory),
      m_pResourceManager(nullptr) {
    m_pPageItemFactory->SetName2Object(this);
}

CPageFactory::~CPageFactory() {
    m_pPageItemFactory->SetName2Object(nullptr);
    delete m_pPageItemFactory;
    m_pPageItemFactory = nullptr;
    ClearAllPages();
}

void CPageFactory::_HideWindowOf(CPage* page) {
    if (page && ::IsWindow(page->m_hWnd)) page->ShowWindow(SW_HIDE);
}

CPage* CPageFactory::GotoPage(const char* pageName, const ParamMap& params, CContext* pContext) {
    if (!pageName) return nullptr;
    CPage* previous = m_vecPages.empty() ? nullptr : m_vecPages.front();
    CString name(pageName);
    name.MakeLower();

    auto found = std::find_if(m_vecPages.begin(), m_vecPages.end(), [&](CPage* page) {
        return name.CompareNoCase(page->GetPageName()) == 0;
    });
    if (found != m_vecPages.end()) {
        CPage* page = *found;
        if (page != previous) {
            m_vecPages.erase(found);
            m_vecPages.insert(m_vecPages.begin(), page);
            _HideWindowOf(previous);
        }
        page->SetParams(params);
        return page;
    }

    // A page that cannot be made leaves the current page current and shown.
    CPage* page = _CreatePage(name, m_pParentWnd, params, pContext);
    if (!page) return nullptr;
    m_vecPages.insert(m_vecPages.begin(), page);
    _HideWindowOf(previous);
    return page;
}

CPage* CPageFactory::_CreatePage(const char* pageName, CWnd* pParent, const ParamMap& params,
                                 CContext* pContext) {
    if (!pageName || !pParent) return nullptr;
    CString name(pageName);
    name.MakeLower();
    CString templateName;
    CPage* page = _NewPage(name, templateName);
    if (!page) return nullptr;
    BOOL home = _IsHomePage(name);
    if (!page->CreatePage(name, pParent, pContext, templateName)) {
        delete page;
        return nullptr;
    }
    if (home) m_pHomePage = page;
    page->SetParams(params);
    return page;
}

// A single page stays where it is, and shown: there is nothing to go back to.
CPage* CPageFactory::GoBack() {
    if (m_vecPages.empty()) return nullptr;
    CPage* current = m_vecPages.front();
    if (current == m_pHomePage || m_vecPages.size() == 1) return current;
    m_vecPages.erase(m_vecPages.begin());
    m_vecPages.push_back(current);
    _HideWindowOf(current);
    return m_vecPages.front();
}

CPage* CPageFactory::GetCurrentPage() { return m_vecPages.empty() ? nullptr : m_vecPages.front(); }

void CPageFactory::GetAllPages(std::vector<CPage*>& pages) {
    pages.insert(pages.end(), m_vecPages.begin(), m_vecPages.end());
}

// Each page's window is destroyed while the page is whole, so that every
// block sees its own destruction (and saves its state) before the page
// deletes its items. The list is emptied first: while a page saves its
// template, a message box may run a loop that reaches the factory.
void CPageFactory::ClearAllPages() {
    m_pHomePage = nullptr;
    std::vector<CPage*> pages;
    pages.swap(m_vecPages);
    for (CPage* page : pages) {
        if (::IsWindow(page->m_hWnd)) page->DestroyWindow();
        delete page;
    }
}

void CPageFactory::GetOtherPageItemFactory(std::vector<CPageItemFactory*>& factories) {
    factories.insert(factories.end(), m_vecOtherPageItemFactories.begin(),
                     m_vecOtherPageItemFactories.end());
}

void CPageFactory::AddOtherPageItemFactory(CPageItemFactory* pFactory) {
    if (!pFactory) return;
    if (std::find(m_vecOtherPageItemFactories.begin(), m_vecOtherPageItemFactories.end(),
                  pFactory) == m_vecOtherPageItemFactories.end())
        m_vecOtherPageItemFactories.push_back(pFactory);
}

BOOL CPageFactory::_IsMyPage(const char* pageName) { return FALSE; }
