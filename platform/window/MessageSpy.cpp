/*
 * Keeps the message log while recording is on and answers queries by scanning it from oldest to
 * newest, so lists come out in log order. Posted records do not count as receipts: the same
 * message is logged again when it is dispatched, and would otherwise count twice.
 */
#include "platform/window/MessageSpy.h"

namespace {

bool IsReceipt(const MessageSpy::Record& record) {
    return record.kind != MessageSpy::Kind::Posted;
}

}  // namespace

void MessageSpy::Add(const Record& record) {
    if (!m_recording) return;
    // At 65536 records, 32768 go in one step, so the costly shift of the vector happens rarely
    // instead of on every add.
    if (m_records.size() >= kCapacity)
        m_records.erase(m_records.begin(), m_records.begin() + static_cast<long>(kCapacity / 2));
    m_records.push_back(record);
}

std::vector<UINT> MessageSpy::Received(HWND hwnd) const {
    std::vector<UINT> messages;
    for (const Record& record : m_records)
        if (record.hwnd == hwnd && IsReceipt(record)) messages.push_back(record.message);
    return messages;
}

std::vector<MessageSpy::Record> MessageSpy::RecordsOf(HWND hwnd) const {
    std::vector<Record> records;
    for (const Record& record : m_records)
        if (record.hwnd == hwnd) records.push_back(record);
    return records;
}

size_t MessageSpy::CountReceived(HWND hwnd, UINT message) const {
    size_t count = 0;
    for (const Record& record : m_records)
        if (record.hwnd == hwnd && record.message == message && IsReceipt(record)) ++count;
    return count;
}

size_t MessageSpy::Count(Kind kind, HWND hwnd, UINT message) const {
    size_t count = 0;
    for (const Record& record : m_records)
        if (record.kind == kind && record.hwnd == hwnd && record.message == message) ++count;
    return count;
}
