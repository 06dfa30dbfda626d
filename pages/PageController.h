// The host's front door to the pages of one window: it goes to a page by
// name with parameters, goes back, keeps the rectangle and the skin name
// every shown page receives, and passes logins, user changes, keys and
// application messages on. It works over a page factory, which owns the
// pages, and is the pages' listener.
#pragma once

#include "pages/PageListener.h"
#include "platform/base/Collections.h"
#include "platform/base/Geometry.h"

class CContext;
class CPage;
class CPageFactory;

class ZARNFRAME_API CPageController : public IPageListener {
public:
    CPageController(CPageFactory* pFactory, CContext* pContext);
    CPageController(const CPageController&) = default;
    CPageController& operator=(const CPageController&) = default;
    ~CPageController() override;

    void OnShowPage(const char* pageName) override;
    void OnActivePageGroup(const char* pageName, DWORD groupID) override;

    // The host's own entry points into its controller; the library never
    // calls them.
    virtual BOOL Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual void Refresh() = 0;

    // The page of that name, shown and laid out in the controller's
    // rectangle; null when no such page can be made.
    virtual CPage* GotoPage(const char* pageName, const ParamMap& params);
    // The page before the current one, shown; null without pages.
    virtual CPage* GoBack();

    CPage* GetCurrentPage();
    // Gives the current page a new rectangle (the parent's client coordinates).
    void CalcRelayout(const CRect& rc);
    void ChangeSkin(const CString& skinName);
    void AfterLogin(BOOL bLogin);
    void AfterLoginEx(UINT nType, LONG lParam);
    void UserChanged(const char* oldUser, const char* newUser);
    void DoMessage_To_AllPages(DWORD dwType, UINT nMessage, LONG lParam);
    BOOL HandleKeyDown(int nKey);
    BOOL HandleKeyUp(int nKey);
    void DoMessage_To_CurPage(DWORD dwType, UINT nMessage, LONG lParam);
    void ClearAllPages();

protected:
    CContext* m_pContext;
    CPageFactory* m_pPageFactory;
    CString m_strSkinName;
    CRect m_rcPage;

private:
    // Shows a page that became current: the skin, the window, the layout.
    void _ShowPage(CPage* page);
    // Hides every page window but the current page's.
    void _HideAllButCurrent();
    template <typename Call>
    void _ToAllPages(Call call);
};
