/*
 * Holds the one System object: the table of windows by handle, the window classes, and the route
 * by which a message reaches a window. AddWindow takes ownership, Find answers through a small
 * cache in front of the table, and RetireWindow takes a window out of both but keeps it allocated
 * until ReleaseRetired runs with no message call in progress. Send records a message for the spy
 * and passes it to Call, which picks the receiver. Clock gives real or virtual milliseconds and
 * switches between them without a jump.
 */
#include <algorithm>
#include <chrono>

#include "platform/base/CString.h"
#include "platform/window/ChildGrid.h"
#include "platform/window/WindowObjectLink.h"
#include "platform/window/WindowSystem.h"

namespace window_system {

namespace {

uint64_t RealMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// Out of line: the index of the children is complete only here.
Window::Window() = default;
Window::~Window() = default;

uint64_t Clock::Now() const {
    // Real time counts on from the saved virtual time: with 5000 saved and a base of 200000, a
    // steady clock at 200300 gives 5300.
    if (m_mode == ClockMode::Real) return m_virtualNow + (RealMilliseconds() - m_realBase);
    return m_virtualNow;
}

void Clock::SetMode(ClockMode mode) {
    if (mode == m_mode) return;
    // Now() has to run while the mode and base are still the old ones; it saves the time reached
    // so far, from which the new mode goes on.
    m_virtualNow = Now();
    m_realBase = RealMilliseconds();
    m_mode = mode;
}

System& System::Get() {
    static System* system = new System;
    return *system;
}

System::System() : m_uiThread(std::this_thread::get_id()) {
    auto desktop = std::make_unique<Window>();
    desktop->handle = NewHandle();
    desktop->isDesktop = true;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->rect = RECT{0, 0, screen.width, screen.height};
    desktop->text = "Desktop";
    m_desktop = AddWindow(std::move(desktop));
}

HWND System::NewHandle() {
    HWND handle = reinterpret_cast<HWND>(m_nextHandle);
    // Handles only count up, so the handle of a window that is gone does not come to name a newer
    // one.
    m_nextHandle += 4;
    return handle;
}

Window* System::AddWindow(std::unique_ptr<Window> window) {
    Window* raw = window.get();
    m_windows[raw->handle] = std::move(window);
    return raw;
}

Window* System::Find(HWND hwnd) const {
    std::atomic<Window*>& slot = m_found[FoundSlot(hwnd)];
    Window* recent = slot.load(std::memory_order_relaxed);
    // Different handles can share a slot, so the window's own handle is compared; on a mismatch
    // the table is asked and its answer takes the slot over.
    if (recent && recent->handle == hwnd) return recent;
    auto found = m_windows.find(hwnd);
    if (found == m_windows.end()) return nullptr;
    slot.store(found->second.get(), std::memory_order_relaxed);
    return found->second.get();
}

Window* System::FindAlive(HWND hwnd) const {
    Window* window = Find(hwnd);
    return window && !window->destroying ? window : nullptr;
}

void System::RetireWindow(Window* window) {
    auto found = m_windows.find(window->handle);
    if (found == m_windows.end()) return;
    std::atomic<Window*>& slot = m_found[FoundSlot(window->handle)];
    // Otherwise Find would go on returning this window, whose handle still matches, even after it
    // is freed. A slot that now holds another window is left alone.
    if (slot.load(std::memory_order_relaxed) == window) slot.store(nullptr, std::memory_order_relaxed);
    // The object stays alive here because a Call further up the stack may still be using its
    // pointer.
    m_retired.push_back(std::move(found->second));
    m_windows.erase(found);
}

void System::ReleaseRetired() {
    if (sendDepth == 0) m_retired.clear();
}

std::vector<HWND> System::AllWindows() const {
    std::vector<HWND> handles;
    for (const auto& entry : m_windows)
        if (!entry.second->isDesktop) handles.push_back(entry.first);
    return handles;
}

// No two classes have names equal in any letter case, so a class named
// exactly so is the one; the others are compared letter case aside.
std::shared_ptr<const WindowClass> System::FindClass(LPCSTR name) const {
    if (!IS_INTRESOURCE(name)) {
        auto exact = m_classesByName.find(std::string_view(name));
        if (exact != m_classesByName.end()) return exact->second;
    }
    for (const auto& windowClass : m_classes) {
        if (IS_INTRESOURCE(name) ? windowClass->atom == LOWORD(reinterpret_cast<ULONG_PTR>(name))
                                 : GbkCompareNoCase(windowClass->name.c_str(), name) == 0)
            return windowClass;
    }
    return nullptr;
}

ATOM System::AddClass(const WindowClass& windowClass) {
    auto record = std::make_shared<WindowClass>(windowClass);
    record->atom = m_nextAtom++;
    // The list and the name index share one record, so RemoveClass must take it out of both.
    m_classes.push_back(record);
    m_classesByName.emplace(record->name, record);
    return record->atom;
}

bool System::RemoveClass(LPCSTR name) {
    auto found = std::find_if(m_classes.begin(), m_classes.end(), [&](const auto& windowClass) {
        return GbkCompareNoCase(windowClass->name.c_str(), name) == 0;
    });
    if (found == m_classes.end()) return false;
    // Uses the record's own spelling, as name may differ from it in letter case, and comes first
    // because the next line makes found invalid.
    m_classesByName.erase((*found)->name);
    m_classes.erase(found);  // windows of the class keep their own reference
    return true;
}

bool System::IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }

LRESULT System::Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    SpyRecord(MessageSpy::Kind::Sent, window->handle, message, wParam, lParam);
    return Call(window, message, wParam, lParam);
}

LRESULT System::Call(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window->handle;
    // A count and not a flag, since handlers send further messages; it is back at 0 only when the
    // outermost call returns.
    ++sendDepth;
    LRESULT result;
    if (window->object && window->routeToObject)
        result = WindowObjectLink::Dispatch(window->object, hwnd, message, wParam, lParam);
    else if (window->proc)
        result = window->proc(hwnd, message, wParam, lParam);
    else
        result = ::DefWindowProc(hwnd, message, wParam, lParam);
    --sendDepth;
    return result;
}

}  // namespace window_system
