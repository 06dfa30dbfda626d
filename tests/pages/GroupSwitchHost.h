// Pages for the group-switch tests: a page that logs each paint, and blocks
// that draw a pattern from which the tests can tell every pixel of either
// picture.
#pragma once

#include "pages/ItemGroup.h"
#include "pages/PageListener.h"
#include "platform/pixelkit/RasterBitmap.h"
#include "tests/pages/PageWindowFixture.h"

// The pattern of a block: red from its "red" parameter, green and blue its
// client x and y.
inline COLORREF PatternColor(int red, int x, int y) { return RGB(red, x & 0xFF, y & 0xFF); }

class PatternBlock : public TestBlock {
public:
    using TestBlock::TestBlock;
    void Draw(CDC* pDC) override;
};

class SwitchPage : public TestPage {
public:
    // Without a skin the page's background keeps the colour of a name not
    // found, top and bottom: the frames lie on that one colour.
    static constexpr COLORREF kSurface = SKIN_COLOR_NOT_FOUND;

    using TestPage::TestPage;
    using CPage::DrawAnimate;
    using CPage::SetMargins;

    int AnimateStep() const { return m_nAnimateStep; }
    BOOL Animating() const { return m_bAnimating; }
    CRect AnimateRect() const { return m_rcAnimate; }
    ANIMATE_TYPE AnimateType() const { return m_eAnimateType; }
    int TotalAnimateStep() const { return m_nTotalAnimateStep; }
    const CImage& OldImage() const { return m_imgOldItem; }
    const CImage& NewImage() const { return m_imgNewItem; }
    RasterBitmap* OldItemBitmap() const { return m_pOldItemBitmap; }
    RasterBitmap* NewItemBitmap() const { return m_pNewItemBitmap; }
    RasterBitmap* AnimateBuffer() const { return m_pAnimateBuffer; }
    // The flip's buffer gone, as when it could not be made.
    void DropAnimateBuffer();

protected:
    // Paints as every page does and logs "<page>:paint", with the progress
    // in brackets while an animation runs.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class SwitchPageFactory : public TestPageFactory {
public:
    using TestPageFactory::TestPageFactory;
    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override;

protected:
    TestPage* NewTestPage() override { return new SwitchPage(m_log); }
};

class LoggingPageListener : public IPageListener {
public:
    explicit LoggingPageListener(CallLog* log) : m_log(log) {}
    void OnShowPage(const char* pageName) override {}
    void OnActivePageGroup(const char* pageName, DWORD groupID) override;

    HWND focusAtNotice = nullptr;

private:
    CallLog* m_log;
};

// The "switch" template on a 200 x 120 page: a header block (group id 7,
// in no group) over the item group "Tabs" at (0, 20, 200, 120), whose item
// sets "One" (group id 1, block "A", red 100) and "Two" (group id 2, block
// "B", red 200, the default focus) take turns; "One" is selected and the
// group slides to the right in 10 steps of 1.
class GroupSwitchTest : public PageWindowTest {
protected:
    static constexpr int kRedA = 100;
    static constexpr int kRedB = 200;
    static constexpr int kGroupTop = 20;

    GroupSwitchTest();

    // The page shown at rc; the group's animation set as given.
    SwitchPage* ShowSwitchPage(ANIMATE_TYPE type, int total, int step,
                               CRect rc = CRect(0, 0, 200, 120));
    CItemGroup* Tabs() { return Item<CItemGroup>(page, "Tabs"); }
    CBlockWnd* Block(const char* name) { return Item<CBlockWnd>(page, name); }
    // One timer tick of the page, with the paint it causes.
    void Tick() { ASSERT_TRUE(harness.FireTimer(page->m_hWnd, ANIMATE_TIMER_ID)); }
    COLORREF At(int x, int y) { return harness.WindowColor(page->m_hWnd, x, y); }
    // The colour that the block of red shows at page point (x, y) of the
    // group's rectangle.
    static COLORREF Picture(int red, int x, int y) { return PatternColor(red, x, y - kGroupTop); }
    // The progress of every paint logged while an animation ran.
    std::vector<std::string> Paints() { return log.With("main:paint"); }

    SwitchPage* page = nullptr;
    LoggingPageListener listener{&log};
};
