// What the menu tests share: a harness with a host window, a listener that
// logs what it is told, access to the menu's protected members, and shared
// menu settings put back between tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/TestHarness.h"
#include "popups/ContexMenuWnd.h"

// Reaches the protected members of any menu window, sub-menus included.
struct MenuProbe : CContexMenuWnd {
    static CMenuItemData* HotItem(CContexMenuWnd* menu) { return menu->*(&MenuProbe::m_pHotItem); }
    static CRect MenuRect(CContexMenuWnd* menu) { return menu->*(&MenuProbe::m_rcMenu); }
    static BOOL TrackingMouse(CContexMenuWnd* menu) {
        return menu->*(&MenuProbe::m_bTrackingMouse);
    }
    static CDibMgr& Buffer(CContexMenuWnd* menu) { return menu->*(&MenuProbe::m_dibBuffer); }
    static CFont* OwnFont(CContexMenuWnd* menu) { return menu->*(&MenuProbe::m_pMenuFont); }
    static const std::vector<CMenuItemData*>& Items(CContexMenuWnd* menu) {
        return menu->*(&MenuProbe::m_vecMenuItems);
    }
    static const std::map<CString, std::vector<CMenuItemData*>>& Groups(CContexMenuWnd* menu) {
        return menu->*(&MenuProbe::m_mapRadioGroups);
    }
    static CSize CalcSize(CContexMenuWnd* menu) { return (menu->*(&MenuProbe::_CalcMenuWndSize))(); }
    static bool IsSubMenu(CContexMenuWnd* menu) {
        return (menu->*(&MenuProbe::_IsChildContextMenuWnd))();
    }
    static CMenuItemData* FromPoint(CContexMenuWnd* menu, CPoint pt) {
        return (menu->*(&MenuProbe::_GetFromPoint))(pt);
    }
    static CMenuItemData* First(CContexMenuWnd* menu) { return (menu->*(&MenuProbe::_GetFirst))(); }
    static CMenuItemData* Next(CContexMenuWnd* menu, CMenuItemData* item) {
        return (menu->*(&MenuProbe::_GetNext))(item);
    }
    static CMenuItemData* Prev(CContexMenuWnd* menu, CMenuItemData* item) {
        return (menu->*(&MenuProbe::_GetPrev))(item);
    }
};

// Logs every call in order: "init", "finish", "cancel", "cmd:<id>".
class RecordingListener : public IMenuListener {
public:
    void OnMenuCmd(CMenuItemData* pItem) override {
        lastItem = pItem;
        Record("cmd:" + std::string(pItem->GetID()));
        if (onCommand) onCommand(pItem);
    }
    void OnInitPopMenu() override { Record("init"); }
    void OnFinishPopMenu() override { Record("finish"); }
    void OnCancelPopMenu() override { Record("cancel"); }

    std::vector<std::string> events;
    CMenuItemData* lastItem = nullptr;
    std::function<void(CMenuItemData*)> onCommand;
    // Called with each event once it is logged.
    std::function<void(const std::string&)> onEvent;

private:
    void Record(const std::string& event) {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
};

class MenuTest : public testing::Test {
protected:
    MenuTest() {
        host = harness.CreateHostWindow(CRect(100, 100, 900, 700));
        child = harness.CreateChildWindow(host, CRect(10, 10, 300, 300));
        harness.PumpUntilIdle();
    }
    ~MenuTest() override {
        CContexMenuWnd::SetDefaultMenuColor(0, 0, 0, 0, 0, 0, 0);
        CContexMenuWnd::SetDefaultMenuFont(nullptr, nullptr);
        CContexMenuWnd::m_pListener = nullptr;
    }

    // A menu made under the child window (as a block's or a page's menu).
    CContexMenuWnd* MakeMenu() {
        menus.push_back(std::make_unique<CContexMenuWnd>());
        EXPECT_TRUE(menus.back()->CreateContextMenu(child));
        return menus.back().get();
    }
    CMenuItemData* AddItem(CContexMenuWnd* menu, const char* id, DWORD style = MENU_STYLE_PLAIN,
                           const char* group = "") {
        return menu->AddSubMenu(id, id, style, "", group, 0);
    }
    static HWND Hwnd(CContexMenuWnd* menu) { return menu->GetSafeHwnd(); }
    bool Shown(CContexMenuWnd* menu) const { return harness.IsVisible(Hwnd(menu)); }
    // A screen point of a menu's client area.
    static POINT At(CContexMenuWnd* menu, int x, int y) {
        return TestHarness::ScreenPoint(Hwnd(menu), x, y);
    }
    // The centre of an item, in screen coordinates.
    static POINT AtItem(CContexMenuWnd* menu, CMenuItemData* item) {
        CRect rc = item->GetRect();
        return At(menu, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }

    TestHarness harness;
    CWnd* host = nullptr;
    CWnd* child = nullptr;
    RecordingListener listener;
    // Destroyed before the harness.
    std::vector<std::unique_ptr<CContexMenuWnd>> menus;
};
