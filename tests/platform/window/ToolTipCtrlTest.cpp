// The tool-tip control: tools, showing after the pointer rests, hiding on
// leaving, clicking, deactivation and the automatic pop, and wrapping.
#include <gmock/gmock.h>

#include "platform/graphics/Gdi.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/TestHarness.h"
#include "platform/window/ToolTipControl.h"

using ::testing::ElementsAre;

namespace {

// Relays the mouse messages that the blocks relay to the shared tip.
class RelayingWnd : public CWnd {
public:
    // Stays null until the fixture has created both windows, so relaying has to check it.
    CToolTipCtrl* m_tip = nullptr;
    BOOL PreTranslateMessage(MSG* msg) override {
        switch (msg->message) {
        case WM_MOUSEMOVE:
        case WM_MOUSEHOVER:
        case WM_LBUTTONUP:
        case WM_LBUTTONDOWN:
            // The message passes the address of the caller's MSG. That works because SendMessage
            // returns only after the tip has handled it.
            if (m_tip) m_tip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
            break;
        default:
            break;
        }
        // Relaying does not consume the message: the base class still decides, and the block
        // receives its mouse input as usual.
        return CWnd::PreTranslateMessage(msg);
    }
};

class ToolTipCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window has to be set before the tip is created, because the tip is given that
        // window as its parent.
        harness.SetMainWindow(host);
        CWnd* main = AfxGetThread()->GetMainWnd();
        ASSERT_TRUE(tip->CreateEx(main, TTS_ALWAYSTIP, WS_EX_NOACTIVATE | WS_EX_TOPMOST));
        tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 300);
        ASSERT_TRUE(block.Create(AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_VISIBLE,
                                 CRect(100, 100, 300, 200), host, 0));
        block.m_tip = tip.get();
        // The rectangle is in the block's client coordinates. It covers only part of the 200 by
        // 100 block, which lets tests leave the tool without leaving the window.
        ASSERT_TRUE(tip->AddTool(&block, "Price of the day", CRect(10, 10, 110, 40), 1));
        tip->SendMessage(TTM_ACTIVATE, TRUE);
        harness.PumpUntilIdle();
    }

    // (20, 20) lies inside the tool, whose right edge is at 110, so the small offsets used by the
    // tests stay inside too. A changed offset makes a real pointer move.
    POINT InTool(int dx = 0) { return harness.ScreenPoint(&block, 20 + dx, 20); }
    bool Shown() { return harness.IsVisible(tip->m_hWnd); }

    TestHarness harness;
    CWnd* host = harness.CreateHostWindow(CRect(0, 0, 800, 600));
    // Held by pointer so that a test can destroy the control early and look at what is left.
    std::unique_ptr<CToolTipCtrl> tip = std::make_unique<CToolTipCtrl>();
    RelayingWnd block;
};

TEST_F(ToolTipCtrlTest, IsATopmostPopupOwnedByTheMainWindow) {
    EXPECT_TRUE(harness.Style(tip->m_hWnd) & WS_POPUP);
    EXPECT_TRUE(harness.Style(tip->m_hWnd) & TTS_ALWAYSTIP);
    EXPECT_TRUE(harness.ExStyle(tip->m_hWnd) & WS_EX_TOPMOST);
    EXPECT_EQ(harness.Owner(tip->m_hWnd), host->m_hWnd);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tip->GetMaxTipWidth(), 300);
    HWND handle = tip->m_hWnd;
    tip.reset();
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(ToolTipCtrlTest, KeepsOneToolPerWindowAndId) {
    // The window and id pair is the key. This call overwrites the text and rectangle of the
    // fixture's tool, so after the next two calls there are three tools and not four.
    tip->AddTool(&block, "Second text", CRect(0, 0, 5, 5), 1);
    CWnd other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), host, 0));
    tip->AddTool(&other, "Other", CRect(0, 0, 10, 10), 1);
    // A null window is a key of its own and does not clash with id 1 of the other windows.
    tip->AddTool(nullptr, "Nobody's", CRect(0, 0, 1, 1), 1);
    auto tools = harness.ToolTipTools(tip->m_hWnd);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].hwnd, block.m_hWnd);
    EXPECT_EQ(tools[0].id, 1u);
    EXPECT_EQ(tools[0].text, "Second text");
    EXPECT_EQ(CRect(tools[0].rect), CRect(0, 0, 5, 5));
    EXPECT_EQ(tools[1].text, "Other");
    tip->DelTool(&block, 1);
    tip->DelTool(nullptr, 1);
    // This tool is already gone, so the call changes nothing: three tools less two leaves one.
    tip->DelTool(&block, 1);
    EXPECT_EQ(tip->GetToolCount(), 1);
    CString text;
    tip->GetText(text, &other, 1);
    EXPECT_EQ(text, "Other");
}

TEST_F(ToolTipCtrlTest, ShowsBelowThePointerAfterItRestsInTheTool) {
    harness.MoveMouse(InTool());
    harness.AdvanceTime(300);
    harness.MoveMouse(InTool(5));  // a move restarts the wait
    // 750 ms have passed since the first move but only 450 since the second. The next 50 complete
    // the 500 ms delay, counted from the last move.
    harness.AdvanceTime(450);
    EXPECT_FALSE(Shown());
    harness.AdvanceTime(50);
    ASSERT_TRUE(Shown());
    EXPECT_THAT(harness.ToolTipLines(tip->m_hWnd), ElementsAre("Price of the day"));
    RECT rc = harness.WindowRect(tip->m_hWnd);
    POINT pointer = InTool(5);
    // The tip's left edge lines up with the pointer and its top lies below it.
    EXPECT_EQ(rc.left, pointer.x);
    EXPECT_GT(rc.top, pointer.y);
    EXPECT_TRUE(harness.IsTopmost(tip->m_hWnd));
    // Painted on top, in the tip's colours.
    EXPECT_EQ(harness.ScreenColor(rc.left, rc.top), RGB(0, 0, 0));
    // The corner pixel belongs to the one-pixel border, and one step inward is the background.
    EXPECT_EQ(harness.ScreenColor(rc.left + 1, rc.top + 1), RGB(255, 255, 225));
    // It does not take the pointer: the block still gets the moves under it.
    EXPECT_EQ(::WindowFromPoint(POINT{rc.left + 2, rc.top + 2}), block.m_hWnd);
    harness.Spy().Clear();
    harness.MoveMouse(POINT{rc.left + 2, rc.top + 2});
    harness.PumpUntilIdle();
    // The pointer now lies over the tip's rectangle, and the move still reaches the block, exactly
    // once.
    EXPECT_EQ(harness.Spy().CountReceived(block.m_hWnd, WM_MOUSEMOVE), 1u);
}

TEST_F(ToolTipCtrlTest, HidesWhenThePointerLeavesTheToolOrItsWindow) {
    harness.MoveMouse(InTool());
    harness.AdvanceTime(500);
    ASSERT_TRUE(Shown());
    // (150, 80) is beyond the tool's right edge at 110 and its bottom at 40. The block relays this
    // move, so the tip learns of it directly.
    harness.MoveMouse(harness.ScreenPoint(&block, 150, 80));  // in the block, out of the tool
    harness.PumpUntilIdle();
    EXPECT_FALSE(Shown());

    harness.MoveMouse(InTool());
    harness.AdvanceTime(500);
    ASSERT_TRUE(Shown());
    harness.MoveMouse(POINT{700, 500});  // onto the host: nothing is relayed
    // With no relayed message to tell it, the tip has to notice the absence by itself, so time
    // must pass here and a plain pump would not do.
    harness.AdvanceTime(100);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipCtrlTest, AClickHidesTheTipUntilThePointerLeavesTheTool) {
    harness.MoveMouse(InTool());
    harness.AdvanceTime(500);
    ASSERT_TRUE(Shown());
    harness.Click(InTool());
    harness.PumpUntilIdle();
    EXPECT_FALSE(Shown());
    harness.MoveMouse(InTool(3));
    // Twice the normal delay passes, so the tip is held back by the click and is not just late.
    harness.AdvanceTime(1000);
    EXPECT_FALSE(Shown());
    // Moving out of the tool lifts the hold, and the next rest inside counts as a new visit.
    harness.MoveMouse(harness.ScreenPoint(&block, 150, 80));
    harness.MoveMouse(InTool());
    harness.AdvanceTime(500);
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipCtrlTest, PopsAfterTheAutomaticDelayAndHonoursActivation) {
    harness.MoveMouse(InTool());
    harness.AdvanceTime(500);
    ASSERT_TRUE(Shown());
    // The pointer has not moved, so it is the elapsed time alone that hides the tip.
    harness.AdvanceTime(5000);
    EXPECT_FALSE(Shown());

    tip->SendMessage(TTM_ACTIVATE, FALSE);
    harness.MoveMouse(InTool(2));
    harness.AdvanceTime(1000);
    EXPECT_FALSE(Shown());
    tip->Activate(TRUE);
    harness.MoveMouse(InTool(4));
    harness.AdvanceTime(500);
    EXPECT_TRUE(Shown());
    tip->Activate(FALSE);
    // Deactivating hides the tip within the call: nothing is pumped in between.
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipCtrlTest, WrapsLinesAtTheMaximumWidth) {
    // The lines measured here are compared with those of the control at the end, so both have to
    // wrap with the same font.
    HDC hdc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    auto widest = [&](const std::vector<std::string>& lines) {
        int width = 0;
        for (const std::string& line : lines) {
            SIZE size;
            ::GetTextExtentPoint32(hdc, line.data(), static_cast<int>(line.size()), &size);
            width = std::max(width, static_cast<int>(size.cx));
        }
        return width;
    };
    std::vector<std::string> words = WrapToolTipText(hdc, "alpha beta gamma delta epsilon", 60);
    EXPECT_GT(words.size(), 1u);
    EXPECT_LE(widest(words), 60);
    // rfind with position 0 can match only at the start, so 0 means that the line begins with
    // "alpha".
    EXPECT_EQ(words.front().rfind("alpha", 0), 0u);
    // The space at a break belongs to neither line. Calling back() also requires that no line is
    // empty.
    for (const std::string& line : words) EXPECT_NE(line.back(), ' ');

    // Chinese text breaks between characters, never inside one.
    std::string chinese;
    for (int i = 0; i < 12; ++i) chinese += "\xCA\xFD";
    std::vector<std::string> cut = WrapToolTipText(hdc, chinese, 40);
    EXPECT_GT(cut.size(), 1u);
    EXPECT_LE(widest(cut), 40);
    // Each character takes two bytes here, so an odd length would mean that one had been cut in
    // half.
    for (const std::string& line : cut) EXPECT_EQ(line.size() % 2, 0u);

    // -1 sets no width limit, so only line breaks split the text. "\r\n" counts as one break, and
    // the "\n" after it produces the empty line.
    EXPECT_THAT(WrapToolTipText(hdc, "one\r\n\ntwo", -1), ElementsAre("one", "", "two"));
    EXPECT_THAT(WrapToolTipText(hdc, "one\n\ntwo", 200), ElementsAre("one", "", "two"));
    // No character fits in a width of 1, yet each line takes one whole character. Without that
    // rule wrapping could not move forward.
    EXPECT_THAT(WrapToolTipText(hdc, "\xCA\xFD\xBE\xDD", 1), ElementsAre("\xCA\xFD", "\xBE\xDD"));
    ::DeleteDC(hdc);

    // The same text and width as in the direct call above, so the control has to show exactly
    // those lines.
    tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 60);
    tip->UpdateTipText("alpha beta gamma delta epsilon", &block, 1);
    harness.MoveMouse(InTool());
    harness.AdvanceTime(500);
    EXPECT_EQ(harness.ToolTipLines(tip->m_hWnd), words);
}

}  // namespace
