// Timers per (window, id) on the window system's clock. A timer is due
// when its period has passed; WM_TIMER is made when nothing else waits in
// the queue, once however many periods went by, and the next period starts
// when it is taken.
#include <algorithm>

#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace window_system {

uint64_t NextTimerDeadline() {
    uint64_t next = UINT64_MAX;
    for (const Timer& timer : System::Get().timers) next = std::min(next, timer.due);
    return next;
}

void KillTimersOf(HWND hwnd) {
    auto& timers = System::Get().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

}  // namespace window_system

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    System& system = System::Get();
    if (hWnd && !system.FindAlive(hWnd)) return 0;
    if (!hWnd) {
        auto used = [&](UINT_PTR candidate) {
            return std::any_of(system.timers.begin(), system.timers.end(), [&](const Timer& t) {
                return t.hwnd == nullptr && t.id == candidate;
            });
        };
        if (id == 0 || !used(id)) {
            do id = system.nextThreadTimerId++;
            while (used(id) || id == 0);
        }
    }
    elapse = std::max(elapse, USER_TIMER_MINIMUM);
    uint64_t due = system.clock.Now() + elapse;
    for (Timer& timer : system.timers) {
        if (timer.hwnd == hWnd && timer.id == id) {
            timer.elapse = elapse;
            timer.proc = proc;
            timer.due = due;
            return hWnd ? 1 : id;
        }
    }
    system.timers.push_back(Timer{hWnd, id, elapse, proc, due});
    return hWnd ? 1 : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
    auto& timers = System::Get().timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.hwnd == hWnd && t.id == id; });
    if (found == timers.end()) return FALSE;
    timers.erase(found);
    return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(System::Get().clock.Now()); }

ULONGLONG GetTickCount64() { return System::Get().clock.Now(); }
