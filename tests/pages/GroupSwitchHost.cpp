/*
 * Gives the group-switch tests a page, blocks and a listener that write to one shared log, so that
 * paints and notices can be compared in order. The fixture's factory hands that log to what it
 * creates. ShowSwitchPage then shows the page, configures its tab group and empties the log last,
 * leaving only what the test itself causes.
 */
#include "tests/pages/GroupSwitchHost.h"

#include <cstdlib>
#include <string>

#include "platform/graphics/CDC.h"
#include "skins/AnimationBitmap.h"

void PatternBlock::Draw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const int red = std::atoi(_GetParameter("red"));
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) pDC->SetPixel(x, y, PatternColor(red, x, y));
}

BEGIN_MESSAGE_MAP(SwitchPage, TestPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The page's own painting, then an entry with the progress of a running
// animation.
void SwitchPage::OnPaint() {
    CPage::OnPaint();
    std::string entry = std::string(GetPageName()) + ":paint";
    // Progress 3 logs "main:paint(3)"; a paint outside an animation logs plain "main:paint".
    if (m_bAnimating) entry += "(" + std::to_string(m_nAnimateStep) + ")";
    if (m_log) m_log->Add(entry);
}

void SwitchPage::DropAnimateBuffer() {
    DestroyDibBitmap(m_pAnimateBuffer);
    // Cleared so that the page neither draws into the freed bitmap nor frees it again.
    m_pAnimateBuffer = nullptr;
}

CBlockWnd* SwitchPageFactory::Name2BlockWnd(const char* className, CPage* page,
                                             CPageItem* parent) {
    if (std::string(className) == "Pattern") return new PatternBlock(page, parent, m_log);
    return TestPageFactory::Name2BlockWnd(className, page, parent);
}

void LoggingPageListener::OnActivePageGroup(const char* pageName, DWORD groupID) {
    // Read during the notice, which lets a test see whether the focus had already moved by then.
    focusAtNotice = ::GetFocus();
    m_log->Add(std::string("listener:OnActivePageGroup(") + pageName + "," + std::to_string(groupID) +
               ")");
}

GroupSwitchTest::GroupSwitchTest() {
    factory = std::make_unique<SwitchPageFactory>(host, &log);
}

SwitchPage* GroupSwitchTest::ShowSwitchPage(ANIMATE_TYPE type, int total, int step, CRect rc) {
    page = static_cast<SwitchPage*>(Show("main", "switch", rc));
    if (!page) return nullptr;
    page->SetPageListener(&listener);
    CItemGroup* tabs = Tabs();
    tabs->SetAnimateType(type);
    tabs->SetTotalAnimateStep(total);
    tabs->SetStepPerAnimate(step);
    log.Clear();
    return page;
}
