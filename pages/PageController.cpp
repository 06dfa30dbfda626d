/*
 * Keeps one page of the factory on screen and passes host events to the pages. Navigation asks the
 * factory for the page, then gives it the current skin, window state and rectangle. The controller
 * stores only the last rectangle and skin name; which page is current is asked of the factory each
 * time, so a navigation made inside a callback is seen at once. Layout, skin and key calls reach
 * the current page, while login and user changes go to all pages.
 */
#include "PageController.h"

#include "Page.h"
#include "PageFactory.h"

CPageController::CPageController(CPageFactory* pFactory, CContext* pContext)
    : m_pContext(pContext), m_pPageFactory(pFactory) {}

CPageController::~CPageController() = default;

void CPageController::OnShowPage(const char* pageName) {}

void CPageController::OnActivePageGroup(const char* pageName, DWORD groupID) {}

CPage* CPageController::GetCurrentPage() {
    return m_pPageFactory ? m_pPageFactory->GetCurrentPage() : nullptr;
}

// The listener may navigate from OnShowPage while the page is being shown:
// a page that is no longer current then stays hidden, and the navigation
// that made another page current has shown that one.
void CPageController::_ShowPage(CPage* page) {
    // Skin changes reach only the page current at the time, so a page that was hidden then catches
    // up here before it appears.
    page->OnChangeSkin();
    page->ShowWindow(SW_SHOW);
    if (page != GetCurrentPage()) {
        _HideAllButCurrent();
        return;
    }
    // The rectangle may have changed while the page was hidden, since CalcRelayout moves only the
    // current page.
    page->SetRect(m_rcPage);
    page->UpdateWindow();
}

// Uses the factory unchecked: callers come through _ShowPage, after their own null test. With no
// current page, every visible page is hidden.
void CPageController::_HideAllButCurrent() {
    std::vector<CPage*> pages;
    m_pPageFactory->GetAllPages(pages);
    CPage* current = GetCurrentPage();
    for (CPage* page : pages) {
        if (page != current && ::IsWindow(page->m_hWnd) && page->IsWindowVisible())
            page->ShowWindow(SW_HIDE);
    }
}

CPage* CPageController::GotoPage(const char* pageName, const ParamMap& params) {
    if (!m_pPageFactory) return nullptr;
    CPage* current = m_pPageFactory->GetCurrentPage();
    // Going to "HOME" while "Home" is current returns that page without showing it again, and
    // empty params leave its parameters as they were.
    if (current && CString(current->GetPageName()).CompareNoCase(pageName) == 0) {
        if (!params.empty()) current->SetParams(params);
        return current;
    }
    CPage* page = m_pPageFactory->GotoPage(pageName, params, m_pContext);
    if (!page || page == current) return page;
    // Set before the page is shown, so that group switches during the showing are already
    // reported.
    page->SetPageListener(this);
    if (current && ::IsWindow(current->m_hWnd)) current->ShowWindow(SW_HIDE);
    _ShowPage(page);
    return page;
}

CPage* CPageController::GoBack() {
    if (!m_pPageFactory) return nullptr;
    CPage* current = m_pPageFactory->GetCurrentPage();
    // TRUE means the page dealt with the step itself, so the factory is not asked.
    if (current && current->GoBack()) return current;
    CPage* page = m_pPageFactory->GoBack();
    if (page && page != current) _ShowPage(page);
    return page;
}

void CPageController::CalcRelayout(const CRect& rc) {
    if (m_rcPage.EqualRect(&rc) || !m_pPageFactory) return;
    // Stored even when no page exists yet, because _ShowPage lays the next one out with it.
    m_rcPage = rc;
    CPage* page = m_pPageFactory->GetCurrentPage();
    if (!page || !::IsWindow(page->m_hWnd)) return;
    page->SetRect(rc);
    if (!page->IsWindowVisible()) page->ShowWindow(SW_SHOWNORMAL);
}

void CPageController::ChangeSkin(const CString& skinName) {
    if (m_strSkinName.CompareNoCase(skinName) == 0) return;
    m_strSkinName = skinName;
    if (CPage* page = GetCurrentPage()) page->OnChangeSkin();
}

// The calls walk a copy of the page list taken at the start, so a page made
// by one of the called pages does not join the walk.
template <typename Call>
void CPageController::_ToAllPages(Call call) {
    if (!m_pPageFactory) return;
    std::vector<CPage*> pages;
    m_pPageFactory->GetAllPages(pages);
    for (CPage* page : pages) call(page);
}

void CPageController::AfterLogin(BOOL bLogin) {
    _ToAllPages([&](CPage* page) { page->OnAfterLogin(bLogin); });
}

void CPageController::AfterLoginEx(UINT nType, LONG lParam) {
    _ToAllPages([&](CPage* page) { page->OnAfterLoginEx(nType, lParam); });
}

void CPageController::UserChanged(const char* oldUser, const char* newUser) {
    _ToAllPages([&](CPage* page) { page->OnUserChanged(oldUser, newUser); });
}

void CPageController::DoMessage_To_AllPages(DWORD dwType, UINT nMessage, LONG lParam) {
    _ToAllPages([&](CPage* page) { page->DoMessage(dwType, nMessage, lParam); });
}

BOOL CPageController::HandleKeyDown(int nKey) {
    CPage* page = GetCurrentPage();
    return page ? page->HandleKeyDown(nKey) : FALSE;
}

BOOL CPageController::HandleKeyUp(int nKey) {
    CPage* page = GetCurrentPage();
    return page ? page->HandleKeyUp(nKey) : FALSE;
}

void CPageController::DoMessage_To_CurPage(DWORD dwType, UINT nMessage, LONG lParam) {
    if (CPage* page = GetCurrentPage()) page->DoMessage(dwType, nMessage, lParam);
}

void CPageController::ClearAllPages() {
    // The stored rectangle and skin name stay, so a page opened afterwards is laid out in the same
    // place.
    if (m_pPageFactory) m_pPageFactory->ClearAllPages();
}
