// A log of the messages the window system sends, posts and dispatches, in
// the order they happen. The test harness owns one; hosts may use it to
// trace their windows. The log is bounded: once it holds kCapacity
// records, the older half is dropped, so that a long run keeps the latest
// messages and no more.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/window/WinUser.h"

class MessageSpy {
public:
    enum class Kind {
        Sent,        // SendMessage and the window system's own sends
        Posted,      // PostMessage, when the message is queued
        Dispatched   // DispatchMessage of a queued or generated message
    };
    struct Record {
        Kind kind;
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int depth;  // sends in progress when the message was sent or dispatched
    };

    static constexpr size_t kCapacity = size_t(1) << 16;

    void Start() { m_recording = true; }
    void Stop() { m_recording = false; }
    bool IsRecording() const { return m_recording; }
    void Clear() { m_records.clear(); }
    void Add(const Record& record);

    const std::vector<Record>& Records() const { return m_records; }
    // The messages a window received (sent or dispatched to it), in order.
    std::vector<UINT> Received(HWND hwnd) const;
    // The records of one window, of every kind.
    std::vector<Record> RecordsOf(HWND hwnd) const;
    size_t CountReceived(HWND hwnd, UINT message) const;
    size_t Count(Kind kind, HWND hwnd, UINT message) const;

private:
    bool m_recording = false;
    std::vector<Record> m_records;
};
