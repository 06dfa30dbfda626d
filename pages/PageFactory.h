// The page factory owns the pages of one host window: it keeps them most
// recently shown first, finds a page by name, makes one that does not exist
// yet, moves pages to the front or the back, and deletes them. The host
// derives its own factory and supplies the class-name hooks, the making of
// a page object with its template name, and the test for the home page.
#pragma once

#include <vector>

#include "pages/PageItemFactory.h"
#include "platform/base/Collections.h"

class CContext;
class CResourceManager;
class CWnd;

class ZARNFRAME_API CPageFactory : public IPageItemName2Object {
public:
    explicit CPageFactory(CWnd* pParent = nullptr);
    // Destroys every page's window, then deletes the pages.
    virtual ~CPageFactory();
    // A factory owns its pages and its default page-item factory: copies
    // would delete them twice.
    CPageFactory(const CPageFactory&) = delete;
    CPageFactory& operator=(const CPageFactory&) = delete;

    // The page of that name at the front, made when needed; null when there
    // is no such page.
    CPage* GotoPage(const char* pageName, const ParamMap& params, CContext* pContext);
    // Moves the current page to the back unless it is the home page; the
    // page then at the front, or null without pages.
    CPage* GoBack();
    CPage* GetCurrentPage();
    void GetAllPages(std::vector<CPage*>& pages);
    void ClearAllPages();
    CPageItemFactory* GetPageItemFactory() { return m_pPageItemFactory; }
    void GetOtherPageItemFactory(std::vector<CPageItemFactory*>& factories);
    void AddOtherPageItemFactory(CPageItemFactory* pFactory);
    void SetParentWnd(CWnd* pParent) { m_pParentWnd = pParent; }
    CResourceManager* GetResourceManager() { return m_pResourceManager; }
    void SetResourceManager(CResourceManager* pManager) { m_pResourceManager = pManager; }

protected:
    virtual BOOL _IsMyPage(const char* pageName);
    // TRUE for the (lower-case) name of the home page.
    virtual BOOL _IsHomePage(const char* pageName) = 0;
    // A new page object of the host's class for the lower-case name, given
    // this factory (CPage::SetPageFactory), with its template's file name in
    // templateName; null for a name the host does not know.
    virtual CPage* _NewPage(const char* pageName, CString& templateName) = 0;

    CPage* _CreatePage(const char* pageName, CWnd* pParent, const ParamMap& params,
                       CContext* pContext);

    std::vector<CPage*> m_vecPages;
    CWnd* m_pParentWnd;
    CPage* m_pHomePage;
    CPageItemFactory* m_pPageItemFactory;
    std::vector<CPageItemFactory*> m_vecOtherPageItemFactories;
    CResourceManager* m_pResourceManager;

private:
    static void _HideWindowOf(CPage* page);
};
