// Message boxes are modal: the messages that wait run while one is open.
#include <gmock/gmock.h>

#include <vector>

#include "platform/base/MessageBox.h"
#include "platform/window/TestHarness.h"
#include "platform/window/WindowDC.h"
#include "tests/support/MessageBoxRecorder.h"

using ::testing::ElementsAre;

namespace {

// Opens message boxes while a posted message, a paint and a due timer are waiting, and checks from
// BusyWnd's log whether and in what order they ran. QueueWork prepares the three without
// dispatching them, so an entry in the log can only come from a loop that ran while a box was
// open. A MessageBoxRecorder takes the place of the default box, and its OnShow hook decides
// whether the queue is pumped.
class BusyWnd : public CWnd {
public:
    std::vector<std::string> m_log;
    std::function<void()> m_onTimer;

protected:
    afx_msg void OnTimer(UINT_PTR) {
        m_log.push_back("timer");
        if (m_onTimer) m_onTimer();
    }
    afx_msg void OnPaint() {
        // Constructing the paint DC validates the window. Otherwise the nested loop would be asked
        // to paint again and again.
        CPaintDC dc(this);
        m_log.push_back("paint");
    }
    LRESULT OnUser(WPARAM, LPARAM) {
        m_log.push_back("posted");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BusyWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_MESSAGE(WM_USER, OnUser)
END_MESSAGE_MAP()

class ModalMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20),
                               host, 0));
        harness.PumpUntilIdle();
        wnd.m_log.clear();
    }
    // Call this once the window is idle. The 10 ms timer becomes due through the clock alone, and
    // the calls are not in the order in which the work is later handled.
    void QueueWork() {
        wnd.SetTimer(111, 10, nullptr);
        harness.AdvanceClockOnly(10);
        wnd.PostMessage(WM_USER);
        wnd.Invalidate(FALSE);
    }

    TestHarness harness;
    CWnd* host = harness.CreateHostWindow(CRect(0, 0, 100, 100));
    BusyWnd wnd;
};

TEST_F(ModalMessageBoxTest, AnOpenBoxRunsTheWaitingMessagesBeforeItIsAnswered) {
    QueueWork();
    ::testing::internal::CaptureStderr();
    // No recorder exists here, so this is the default box: it runs the queue, writes to stderr and
    // answers IDOK by itself.
    int answer = AfxMessageBox("\xCA\xFD\xBE\xDD", MB_ICONERROR | MB_OK, 0);
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDOK);
    EXPECT_THAT(wnd.m_log, ElementsAre("posted", "paint", "timer"));
    EXPECT_NE(shown.find("error"), std::string::npos);
}

TEST_F(ModalMessageBoxTest, RecordersChooseWhetherTheLoopRuns) {
    QueueWork();
    {
        // Without an OnShow hook the recorder only notes the box. The queued work stays untouched
        // and is still there for the second recorder.
        MessageBoxRecorder recorder;
        AfxMessageBox("quiet", MB_OK, 0);
        EXPECT_TRUE(wnd.m_log.empty());
        EXPECT_EQ(recorder.Last().text, "quiet");
    }
    MessageBoxRecorder recorder;
    recorder.OnShow([&](const MessageBoxRecorder::Box&) {
        harness.PumpUntilIdle();
        return IDOK;
    });
    EXPECT_EQ(AfxMessageBox("pumping", MB_ICONERROR, 0), IDOK);
    EXPECT_THAT(wnd.m_log, ElementsAre("posted", "paint", "timer"));
}

TEST_F(ModalMessageBoxTest, BoxesOpenedFromInsideTheNestedLoopNest) {
    MessageBoxRecorder recorder;
    recorder.OnShow([&](const MessageBoxRecorder::Box&) {
        harness.PumpUntilIdle();
        return IDOK;
    });
    int nested = 0;
    wnd.m_onTimer = [&] {
        // Killing the timer before the inner box opens leaves that box's pump no timer to run. The
        // counter also keeps a further tick from opening a third box.
        wnd.KillTimer(111);
        if (nested++ == 0) AfxMessageBox("inner", MB_OK, 0);
    };
    QueueWork();
    AfxMessageBox("outer", MB_OK, 0);
    // The outer box pumps, the pump runs OnTimer, and OnTimer opens the inner box, so the boxes
    // are recorded in the order of opening.
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].text, "outer");
    EXPECT_EQ(recorder.Boxes()[1].text, "inner");
    EXPECT_EQ(nested, 1);
}

}  // namespace
