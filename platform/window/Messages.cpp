// Sending, posting and retrieving messages. Retrieval follows the original
// platform's priorities: posted messages and input in their order of
// arrival (WM_QUIT when none is left), then WM_PAINT for a visible window
// that needs painting, then WM_TIMER for a timer that is due.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace window_system {

void SpyRecord(MessageSpy::Kind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    System& system = System::Get();
    if (!system.spy.IsRecording()) return;
    system.spy.Add(MessageSpy::Record{kind, hwnd, message, wParam, lParam, system.sendDepth});
}

// Input entries stay, since an event that is not cooked yet has no target window. The queue can
// shrink here while CookUpTo has the lock released, which is why entries are found again by
// serial.
void PurgeQueue(HWND hwnd) {
    System& system = System::Get();
    std::lock_guard<std::mutex> lock(system.queueMutex);
    auto& queue = system.queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [hwnd](const QueueEntry& entry) {
                                   return !entry.isInput && entry.msg.hwnd == hwnd;
                               }),
                queue.end());
}

void PostEntry(QueueEntry entry) {
    System& system = System::Get();
    {
        std::lock_guard<std::mutex> lock(system.queueMutex);
        // The serial is given out under the lock, so it follows the order of arrival. It names the
        // entry for good, while its index shifts whenever an earlier entry is erased.
        entry.serial = ++system.queueSerial;
        system.queue.push_back(entry);
    }
    system.queueSignal.notify_all();
}

}  // namespace window_system

namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    // Two zeros mean no filter; otherwise both ends are included, and a minimum above the maximum
    // matches nothing.
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

// hWnd (HWND)-1 asks for messages posted to no window.
bool ForWindow(HWND target, HWND filter) {
    // No filter also lets through messages that were posted to no window.
    if (filter == nullptr) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return target == filter || ::IsChild(filter, target);
}

// The index of the entry with this serial, or -1.
long FindEntry(uint64_t serial) {
    // The caller must hold queueMutex.
    auto& queue = System::Get().queue;
    for (size_t i = 0; i < queue.size(); ++i)
        if (queue[i].serial == serial) return static_cast<long>(i);
    return -1;
}

// Turns the earliest input events that are not yet messages into
// messages, in order, up to and including the entry at index.
void CookUpTo(size_t index, std::unique_lock<std::mutex>& lock) {
    System& system = System::Get();
    for (size_t i = 0; i <= index && i < system.queue.size(); ++i) {
        QueueEntry& entry = system.queue[i];
        if (!entry.isInput || entry.cooked) continue;
        // The serial and the event are copied because the reference may dangle once the lock is
        // released.
        uint64_t serial = entry.serial;
        InputEvent event = entry.input;
        // Cooking sends messages whose handlers may post. PostEntry takes this same mutex, which
        // is not recursive, so holding it here would deadlock.
        lock.unlock();
        MSG msg{};
        bool made = CookInput(event, msg);
        lock.lock();
        long found = FindEntry(serial);
        // A handler that ran its own message loop may have taken the entry already; the message
        // made here is then discarded.
        if (found < 0) return;
        system.queue[static_cast<size_t>(found)].cooked = true;
        system.queue[static_cast<size_t>(found)].dropped = !made;
        system.queue[static_cast<size_t>(found)].msg = msg;
        // The loop goes on from the entry's present place. If a handler purged two earlier
        // messages while entry 4 was being cooked, the entry is now at 2 and the next one to look
        // at is 3.
        i = static_cast<size_t>(found);
    }
}

bool TakeQueued(MSG& out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    System& system = System::Get();
    std::unique_lock<std::mutex> lock(system.queueMutex);
    for (size_t i = 0; i < system.queue.size();) {
        // An input event has no window or message to filter by until it is cooked, so it is cooked
        // even if the filter then passes it over. The cooked mark keeps a later call from applying
        // its key and button changes a second time.
        CookUpTo(i, lock);
        // Handlers may have shortened the queue during cooking.
        if (i >= system.queue.size()) break;
        QueueEntry& entry = system.queue[i];
        if (entry.dropped) {
            system.queue.erase(system.queue.begin() + static_cast<long>(i));
            continue;
        }
        if (ForWindow(entry.msg.hwnd, filter) && InRange(entry.msg.message, filterMin, filterMax)) {
            out = entry.msg;
            if (remove) system.queue.erase(system.queue.begin() + static_cast<long>(i));
            return true;
        }
        ++i;
    }
    // Quit comes only when no queued message matches, and it ignores the filter. A peek that does
    // not remove leaves quitPosted set, so WM_QUIT is found again.
    if (system.quitPosted) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(system.quitCode), 0,
                  static_cast<DWORD>(system.clock.Now()), system.cursorPos};
        if (remove) system.quitPosted = false;
        return true;
    }
    return false;
}

bool HasPending(const Window* window) {
    return !window->update.IsEmpty() || window->pendingBelow > 0;
}

// Painting order: lower windows before the windows above them, parents
// before their children. Subtrees where nothing waits are passed over, and
// the children below the lowest one where something may wait are not read.
Window* FindWindowToPaint(Window* window, HWND filter) {
    // A hidden window hides its whole subtree from painting, whatever waits there.
    if (!(window->style & WS_VISIBLE)) return nullptr;
    if (!window->isDesktop && !window->update.IsEmpty() && ForWindow(window->handle, filter))
        return window;
    if (window->pendingBelow == 0) return nullptr;
    const ChildList& children = window->children;
    bool allBelowClean = true;
    for (size_t z = window->lowestPendingChild; z < children.size(); ++z) {
        Window* child = children.AtPlace(z);
        if (!HasPending(child)) {
            // The mark moves only past clean children below the first pending one. With children 0
            // and 1 clean, 2 pending and 3 clean, it stops at 2. It must not pass 2 even if that
            // child is hidden or filtered out now, or its painting would be missed later.
            if (allBelowClean) window->lowestPendingChild = z + 1;
            continue;
        }
        allBelowClean = false;
        if (Window* found = FindWindowToPaint(child, filter)) return found;
    }
    return nullptr;
}

// There is no remove flag, because WM_PAINT is made from the window's state and not taken from a
// queue. It comes back on each retrieval until the update region is empty.
bool TakePaint(MSG& out, HWND filter, UINT filterMin, UINT filterMax) {
    System& system = System::Get();
    if (!InRange(WM_PAINT, filterMin, filterMax)) return false;
    Window* window = FindWindowToPaint(system.Desktop(), filter);
    if (!window) return false;
    out = MSG{window->handle, WM_PAINT, 0, 0, static_cast<DWORD>(system.clock.Now()),
              system.cursorPos};
    return true;
}

bool TakeTimer(MSG& out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    System& system = System::Get();
    if (!InRange(WM_TIMER, filterMin, filterMax)) return false;
    uint64_t now = system.clock.Now();
    Timer* due = nullptr;
    for (Timer& timer : system.timers) {
        if (timer.due > now || !ForWindow(timer.hwnd, filter)) continue;
        // The timer that has waited longest wins; on a tie, the first in the list.
        if (!due || timer.due < due->due) due = &timer;
    }
    if (!due) return false;
    out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc),
              static_cast<DWORD>(now), system.cursorPos};
    // The next tick counts from now, not from the missed deadline, so late ticks merge: a 100 ms
    // timer due at 1000 and taken at 1350 is next due at 1450.
    if (remove) due->due = now + due->elapse;
    return true;
}

bool PeekInternal(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    System& system = System::Get();
    // Due hovers are posted first, so that this same pass can find them in the queue.
    FireDueHovers();
    bool found = TakeQueued(msg, filter, filterMin, filterMax, remove) ||
                 TakePaint(msg, filter, filterMin, filterMax) ||
                 TakeTimer(msg, filter, filterMin, filterMax, remove);
    // A message that was only peeked at does not change what GetMessageTime and GetMessagePos
    // report.
    if (found && remove) system.lastMessage = msg;
    system.ReleaseRetired();
    return found;
}

// Waits for something to retrieve: in virtual time the clock jumps to the
// next deadline; otherwise, or without any deadline, until a post.
void WaitForWork() {
    System& system = System::Get();
    uint64_t deadline = std::min(NextTimerDeadline(), NextHoverDeadline());
    uint64_t now = system.clock.Now();
    // The jump needs a deadline still ahead. One that has passed belongs to something the caller's
    // filter rejected, such as another window's timer, and jumping to it would make no progress.
    if (system.clock.Mode() == ClockMode::Virtual && deadline != UINT64_MAX && deadline > now) {
        system.clock.AdvanceTo(deadline);
        return;
    }
    std::unique_lock<std::mutex> lock(system.queueMutex);
    // The predicate is tested under the mutex that posters hold, so a post that arrives between
    // the failed peek and this wait is not lost.
    auto ready = [&] { return !system.queue.empty() || system.quitPosted; };
    if (system.clock.Mode() == ClockMode::Real && deadline != UINT64_MAX) {
        uint64_t wait = deadline > now ? deadline - now : 0;
        system.queueSignal.wait_for(lock, std::chrono::milliseconds(wait), ready);
    } else {
        system.queueSignal.wait(lock, ready);
    }
}

}  // namespace

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = System::Get().Find(hWnd);
    return window ? System::Get().Send(window, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    System& system = System::Get();
    bool uiThread = system.IsUiThread();
    // Only the UI thread checks the window and writes the log, which has no lock of its own. A
    // handle posted from another thread is looked up when the message is dispatched.
    if (uiThread && hWnd && !system.FindAlive(hWnd)) return FALSE;
    QueueEntry entry;
    entry.msg = MSG{hWnd, message, wParam, lParam, static_cast<DWORD>(system.clock.Now()),
                    system.cursorPos};
    if (uiThread) SpyRecord(MessageSpy::Kind::Posted, hWnd, message, wParam, lParam);
    PostEntry(entry);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return threadId == GetCurrentThreadId() || !System::Get().IsUiThread()
               ? PostMessage(nullptr, message, wParam, lParam)
               : FALSE;
}

void PostQuitMessage(int exitCode) {
    System& system = System::Get();
    {
        std::lock_guard<std::mutex> lock(system.queueMutex);
        // Quit is a flag and not a queue entry, so messages posted after this call are still
        // retrieved before WM_QUIT.
        system.quitPosted = true;
        system.quitCode = exitCode;
    }
    system.queueSignal.notify_all();
}

BOOL GetMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    // The error result is -1, which is non-zero: a loop that tests only for non-zero keeps running
    // on an invalid window, so callers should test for a result above 0.
    if (!msg) return -1;
    if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !IsWindow(hWnd)) return -1;
    while (!PeekInternal(*msg, hWnd, filterMin, filterMax, true)) WaitForWork();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    // Even without PM_REMOVE the call may run window handlers, because queued input is cooked on
    // the way.
    return PeekInternal(*msg, hWnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                         : FALSE;
}

BOOL WaitMessage() {
    MSG msg;
    while (!PeekInternal(msg, nullptr, 0, 0, false)) WaitForWork();
    return TRUE;
}

namespace {

// The character a key makes on a US keyboard, or 0.
char CharacterOf(UINT vk, bool shift, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        // Control wins over Shift and gives the control codes: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (control) return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>(shift ? vk : std::tolower(static_cast<int>(vk)));
    }
    // The string is indexed by the digit, so Shift+2 gives '@' and Shift+0 gives ')'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
    }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    System& system = System::Get();
    // Shift and Control are read as of the input cooked so far, not from the async state, so a
    // modifier released further back in the queue still counts.
    char ch = CharacterOf(static_cast<UINT>(msg->wParam), system.keys[VK_SHIFT],
                          system.keys[VK_CONTROL]);
    if (!ch) return FALSE;
    UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character goes to the end of the queue, behind messages that are already waiting.
    return PostMessage(msg->hwnd, message, static_cast<unsigned char>(ch), msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    System& system = System::Get();
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // The timer may have been killed after its message was retrieved, and lParam is about to
        // be called as a function, so window, id and procedure must all match a timer that still
        // exists. Such a message goes to the procedure and not to the window.
        bool known = std::any_of(system.timers.begin(), system.timers.end(), [&](const Timer& t) {
            return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        if (!known) return 0;
        SpyRecord(MessageSpy::Kind::Dispatched, msg->hwnd, msg->message, msg->wParam, msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* window = system.Find(msg->hwnd);
    // The window may have been destroyed between retrieval and dispatch; the message is then
    // dropped without a log record.
    if (!window) return 0;
    SpyRecord(MessageSpy::Kind::Dispatched, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    LRESULT result = system.Call(window, msg->message, msg->wParam, msg->lParam);
    system.ReleaseRetired();
    return result;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hWnd, message, wParam, lParam) : 0;
}

BOOL InSendMessage() { return FALSE; }

DWORD GetMessageTime() { return System::Get().lastMessage.time; }

// Screen coordinates are cut to 16 bits each, so x = -5 is stored as 0xFFFB and has to be read
// back as signed.
DWORD GetMessagePos() {
    const POINT& pt = System::Get().lastMessage.pt;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
