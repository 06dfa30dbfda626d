// The queue's priorities, timers on the virtual clock, and the pump.
#include <gmock/gmock.h>

#include <thread>
#include <vector>

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/TestHarness.h"
#include "platform/window/VirtualScreen.h"

using ::testing::ElementsAre;

namespace {

// Appends each message it handles to a log the fixture owns, so a test can read the order across
// message kinds. Timer ids go to a list of their own, since the log holds only WM_TIMER.
class LoopWnd : public CWnd {
public:
    explicit LoopWnd(std::vector<UINT>* log) : m_log(log) {}
    std::vector<UINT_PTR> m_timerIds;
    // Runs after the tick is recorded, so a handler that kills its timer or posts a quit still
    // leaves that tick in both lists.
    std::function<void()> m_onTimer;

protected:
    afx_msg void OnPaint() {
        m_log->push_back(WM_PAINT);
        // The BeginPaint and EndPaint pair validates the window. Without it the update region
        // would stay and WM_PAINT would keep coming back, so the pump would not come to rest.
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
    }
    afx_msg void OnTimer(UINT_PTR id) {
        m_log->push_back(WM_TIMER);
        m_timerIds.push_back(id);
        if (m_onTimer) m_onTimer();
    }
    LRESULT OnUser(WPARAM, LPARAM) {
        m_log->push_back(WM_USER);
        return 0;
    }
    std::vector<UINT>* m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoopWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER, OnUser)
END_MESSAGE_MAP()

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                               host, 0));
        // Creating a visible window leaves it to be painted. That paint is handled and forgotten
        // here, so each test starts with nothing invalid and an empty log.
        harness.PumpUntilIdle();
        log.clear();
    }

    TestHarness harness;
    // The order of these members matters: host is made through harness, and wnd takes the address
    // of log. Destruction runs the other way, so wnd goes before the log it writes to.
    CWnd* host = harness.CreateHostWindow(CRect(0, 0, 200, 200));
    std::vector<UINT> log;
    LoopWnd wnd{&log};
};

TEST_F(MessageLoopTest, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
    wnd.SetTimer(111, 10, nullptr);
    // Only the clock moves, so the timer is due but not yet handled when the paint and the post
    // join it. The three are requested in the reverse of the order expected below.
    harness.AdvanceClockOnly(10);
    wnd.Invalidate(FALSE);
    wnd.PostMessage(WM_USER);
    harness.PumpUntilIdle();
    EXPECT_THAT(log, ElementsAre(WM_USER, WM_PAINT, WM_TIMER));
}

TEST_F(MessageLoopTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
    wnd.UpdateWindow();
    EXPECT_TRUE(log.empty());
    CRect line(0, 10, 50, 14);
    wnd.InvalidateRect(&line, FALSE);
    EXPECT_EQ(CRect(harness.UpdateRect(wnd.m_hWnd)), line);
    EXPECT_FALSE(harness.ErasePending(wnd.m_hWnd));
    wnd.InvalidateRect(nullptr, TRUE);
    EXPECT_TRUE(harness.ErasePending(wnd.m_hWnd));
    wnd.UpdateWindow();
    EXPECT_THAT(log, ElementsAre(WM_PAINT));
    EXPECT_TRUE(harness.UpdateRegion(wnd.m_hWnd).IsEmpty());
    // UpdateWindow has already painted and emptied the region, so the loop finds no second
    // WM_PAINT.
    EXPECT_EQ(harness.PumpUntilIdle(), 0);

    wnd.ShowWindow(SW_HIDE);
    wnd.Invalidate();
    wnd.UpdateWindow();  // hidden windows are not painted
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MessageLoopTest, TimersTickOnTheClockAndCoalesce) {
    wnd.SetTimer(111, 10, nullptr);
    ASSERT_EQ(harness.Timers(wnd.m_hWnd).size(), 1u);
    EXPECT_EQ(harness.Timers(wnd.m_hWnd)[0].elapse, 10u);
    harness.AdvanceTime(35);
    // Ticks fall at 10, 20 and 30; the last 5 ms do not fill a period.
    EXPECT_EQ(wnd.m_timerIds.size(), 3u);

    // Time that passes without a loop gives one tick.
    wnd.m_timerIds.clear();
    harness.AdvanceClockOnly(100);
    harness.PumpUntilIdle();
    EXPECT_EQ(wnd.m_timerIds.size(), 1u);

    // A second SetTimer with the same id restarts it.
    wnd.m_timerIds.clear();
    // The late tick came at 135, so the next is due at 145, not at 140. At 143 the timer is
    // restarted and falls due at 153; the check at 151 would see a tick if the old due time still
    // held.
    harness.AdvanceTime(8);
    wnd.SetTimer(111, 10, nullptr);
    harness.AdvanceTime(8);
    EXPECT_TRUE(wnd.m_timerIds.empty());
    harness.AdvanceTime(2);
    EXPECT_EQ(wnd.m_timerIds.size(), 1u);

    // A WM_TIMER of another id posted to the window arrives as well.
    wnd.PostMessage(WM_TIMER, 5, 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(wnd.m_timerIds.back(), 5u);

    EXPECT_TRUE(wnd.KillTimer(111));
    EXPECT_FALSE(wnd.KillTimer(111));
    harness.AdvanceTime(100);
    // One tick after the restart and the posted message with id 5; the killed timer adds none.
    EXPECT_EQ(wnd.m_timerIds.size(), 2u);
}

TEST_F(MessageLoopTest, TimerHandlersCanKillTheirTimerAndTimersDieWithTheirWindow) {
    wnd.SetTimer(1, 10, nullptr);
    wnd.SetTimer(2, 10, nullptr);
    wnd.m_onTimer = [&] { wnd.KillTimer(1); };
    harness.AdvanceTime(30);
    // Both timers are due at 10 and a tick of either one kills timer 1, so a count of one also
    // shows that timer 1 ticks first.
    EXPECT_EQ(std::count(wnd.m_timerIds.begin(), wnd.m_timerIds.end(), 1u), 1);
    EXPECT_TRUE(harness.FireTimer(wnd.m_hWnd, 2));
    EXPECT_FALSE(harness.FireTimer(wnd.m_hWnd, 1));
    HWND handle = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_TRUE(harness.Timers(handle).empty());
}

void RecordCallback(HWND, UINT, UINT_PTR id, DWORD);
// A timer callback is a plain function pointer and can capture nothing, so the ids go to a global
// that the test clears first.
std::vector<UINT_PTR> g_callbackIds;
void RecordCallback(HWND, UINT, UINT_PTR id, DWORD) { g_callbackIds.push_back(id); }

TEST_F(MessageLoopTest, TimersWithCallbacksAndThreadTimers) {
    g_callbackIds.clear();
    // Without a window the id passed in is ignored and a new one is returned; the callback is
    // checked against that one.
    UINT_PTR threadTimer = ::SetTimer(nullptr, 0, 20, RecordCallback);
    ASSERT_NE(threadTimer, 0u);
    wnd.SetTimer(9, 20, RecordCallback);
    harness.AdvanceTime(20);
    EXPECT_THAT(g_callbackIds, ::testing::UnorderedElementsAre(threadTimer, 9u));
    // Dispatching a timer that has a callback calls the callback instead of sending the window
    // WM_TIMER.
    EXPECT_TRUE(wnd.m_timerIds.empty());
    ::KillTimer(nullptr, threadTimer);
}

TEST_F(MessageLoopTest, HostLoopWaitsForTimersAndEndsWithQuit) {
    wnd.SetTimer(3, 50, nullptr);
    wnd.m_onTimer = [] { ::PostQuitMessage(7); };
    DWORD start = harness.Now();
    MSG msg;
    int handled = 0;
    // GetMessage returns zero for WM_QUIT, so the quit ends the loop uncounted, with its exit code
    // still in msg.wParam.
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        ::DispatchMessage(&msg);
        ++handled;
    }
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(harness.Now() - start, 50u);  // the virtual clock jumped to the timer
}

TEST_F(MessageLoopTest, OtherThreadsMayPost) {
    std::thread poster([&] { ::PostMessage(wnd.m_hWnd, WM_USER, 0, 0); });
    // Joining before the pump makes sure the message is already queued, so the result does not
    // depend on thread timing.
    poster.join();
    harness.PumpUntilIdle();
    EXPECT_THAT(log, ElementsAre(WM_USER));
}

TEST_F(MessageLoopTest, SpyLogsSentPostedAndDispatchedInOrder) {
    harness.Spy().Clear();
    wnd.PostMessage(WM_USER, 1, 2);
    wnd.SendMessage(WM_NULL);
    harness.PumpUntilIdle();
    std::vector<MessageSpy::Record> records = harness.Spy().RecordsOf(wnd.m_hWnd);
    // The posted message is recorded twice, when queued and when dispatched. The sent one is
    // recorded once and runs at once, so it overtakes the message posted before it.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, MessageSpy::Kind::Posted);
    EXPECT_EQ(records[0].wParam, 1u);
    EXPECT_EQ(records[1].kind, MessageSpy::Kind::Sent);
    EXPECT_EQ(records[2].kind, MessageSpy::Kind::Dispatched);
    EXPECT_EQ(records[2].message, static_cast<UINT>(WM_USER));
    EXPECT_THAT(harness.Spy().Received(wnd.m_hWnd), ElementsAre(WM_NULL, WM_USER));
}

TEST_F(MessageLoopTest, SpyKeepsTheLatestMessagesWithinItsCapacity) {
    // Enough to overfill the spy more than once. Each message carries its number in wParam, so a
    // gap in what is kept would show.
    const size_t sent = MessageSpy::kCapacity * 2 + 5;
    for (size_t i = 0; i < sent; ++i) wnd.SendMessage(WM_USER, i);
    const std::vector<MessageSpy::Record>& records = harness.Spy().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_LE(records.size(), MessageSpy::kCapacity);
    EXPECT_GE(records.size(), MessageSpy::kCapacity / 2);
    EXPECT_EQ(records.back().wParam, sent - 1);
    for (size_t i = 1; i < records.size(); ++i)
        ASSERT_EQ(records[i].wParam, records[i - 1].wParam + 1) << "record " << i;
}

TEST_F(MessageLoopTest, PostedMessagesToADestroyedWindowAreDropped) {
    wnd.PostMessage(WM_USER);
    HWND handle = wnd.m_hWnd;
    wnd.DestroyWindow();
    // Checked before pumping: destroying the window itself takes its messages out of the queue.
    EXPECT_EQ(harness.QueuedMessageCount(), 0u);
    harness.PumpUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(harness.Spy().Count(MessageSpy::Kind::Dispatched, handle, WM_USER), 0u);
}

}  // namespace

namespace {

TEST(RealClockTest, AHostLoopOnTheRealClockWaitsForItsTimers) {
    TestHarness harness;
    CWnd* host = harness.CreateHostWindow(CRect(0, 0, 10, 10));
    SetClockMode(ClockMode::Real);
    DWORD start = GetTickCount();
    ASSERT_TRUE(host->SetTimer(1, 30, nullptr));
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) break;
        ::DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.hwnd, host->m_hWnd);
    // Only a lower bound, since a real wait may run longer than asked.
    EXPECT_GE(GetTickCount() - start, 30u);
    host->KillTimer(1);
    SetClockMode(ClockMode::Virtual);
}

}  // namespace
