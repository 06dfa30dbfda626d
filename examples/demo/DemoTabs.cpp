/*
 * Switches the views of the tabs page from its context menu and plays that through with simulated
 * mouse input. A menu command either sets the animation of the "Views" group or activates one of
 * its views. The scripted run picks the effect first, so that the following switch uses it, then
 * advances the harness's time until the animation ends.
 */
#include "DemoTabs.h"

#include <cstdio>
#include <string>

#include "pages/ItemGroup.h"
#include "pages/PageController.h"
#include "platform/window/TestHarness.h"
#include "popups/ContexMenuWnd.h"

BOOL DemoTabsPage::OnMenuCommand(CMenuItemData* pItem) {
    auto* views = dynamic_cast<CItemGroup*>(GetPageItemByName("Views"));
    if (!views) return FALSE;
    // User data has two meanings: a group id on ordinary items, an animation type on radio items.
    if (!(pItem->m_dwStyle & MENU_STYLE_RADIO)) {
        SetGroupActive(pItem->GetUserData());
        return TRUE;
    }
    // The flip's progress is its angle: a half turn and back in steps of 30
    // degrees; the other effects take ten steps.
    const auto effect = static_cast<ANIMATE_TYPE>(pItem->GetUserData());
    views->SetAnimateType(effect);
    // The flip thus takes 360 / 30 = 12 steps, the others 10 / 1 = 10.
    views->SetTotalAnimateStep(effect == ANIMATE_FLIP ? 360 : 10);
    views->SetStepPerAnimate(effect == ANIMATE_FLIP ? 30 : 1);
    return TRUE;
}

namespace {

POINT CentreOf(CContexMenuWnd* menu, const char* id) {
    CPoint centre = menu->GetSubMenu(id, TRUE)->GetRect().CenterPoint();
    return TestHarness::ScreenPoint(menu, centre.x, centre.y);
}

// Opens the page menu where the page was right-clicked and clicks the item
// with the id, through the sub-menu of parentId when there is one.
void ChooseFromPageMenu(TestHarness& screen, CPage* page, const char* id,
                        const char* parentId = nullptr) {
    CContexMenuWnd* menu = page->GetContextMenuWnd();
    POINT click = TestHarness::ScreenPoint(page, 4, 60);
    menu->TrackPopupMenu(click.x, click.y, page);
    screen.PumpUntilIdle();
    CContexMenuWnd* itemMenu = menu;
    if (parentId) {
        // The pointer has to rest on the parent item, and the events have to run, before the
        // sub-menu's window is read and clicked.
        screen.MoveMouse(CentreOf(menu, parentId));
        screen.PumpUntilIdle();
        itemMenu = menu->GetSubMenu(parentId, FALSE)->m_pSubMenuWnd;
    }
    screen.Click(CentreOf(itemMenu, id));
    screen.PumpUntilIdle();
    std::printf("page menu: %s%s%s\n", parentId ? parentId : "", parentId ? " > " : "", id);
}

}  // namespace

void ShowTabsPage(TestHarness& screen, CPageController& controller, const char* picture) {
    // The cast relies on the page factory making a DemoTabsPage for "tabs".
    auto* page = static_cast<DemoTabsPage*>(controller.GotoPage("tabs", ParamMap()));
    screen.PumpUntilIdle();

    ChooseFromPageMenu(screen, page, "flip", "effect");
    ChooseFromPageMenu(screen, page, "history");
    std::printf("flipping to the history view, angles:");
    const std::string path(picture);
    // "out/demo.png" becomes "out/demo_flip.png"; a name without a dot is kept whole before the
    // suffix.
    const std::string halfWay = path.substr(0, path.rfind('.')) + "_flip.png";
    while (page->IsSwitching()) {
        std::printf(" %d", page->SwitchProgress());
        // The test is for equality, so it needs a step size that lands on 60, as two steps of 30
        // do.
        if (page->SwitchProgress() == 60) screen.SaveScreenPng(halfWay.c_str());
        screen.AdvanceTime(10);
    }
    std::printf("\nshown: view %d; a frame saved to %s\n", page->GetCurrentGroupID(), halfWay.c_str());

    controller.GoBack();
    screen.PumpUntilIdle();
}
