// The demo's tabs page: two views in an item group, switched from the page's
// context menu with the effect chosen there.
#pragma once

#include "pages/Page.h"

class TestHarness;
class CPageController;

class DemoTabsPage : public CPage {
public:
    // "summary" and "history" switch the views (their user data is the
    // group id); the radio items of "effect" choose the animation.
    BOOL OnMenuCommand(CMenuItemData* pItem) override;

    BOOL IsSwitching() const { return m_bAnimating; }
    int SwitchProgress() const { return m_nAnimateStep; }
};

// Goes to the tabs page, chooses the flip and then the history view from
// the page menu, lets the switch run (saving a picture half way, beside
// picture) and goes back.
void ShowTabsPage(TestHarness& screen, CPageController& controller, const char* picture);
