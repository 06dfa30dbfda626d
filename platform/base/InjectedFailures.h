// A count of injected failures for a test hook: each Take() consumes one.
#pragma once

#include <atomic>

class InjectedFailures {
public:
    void Set(int count) { m_left = count > 0 ? count : 0; }
    bool Take() {
        int left = m_left.load();
        while (left > 0) {
            if (m_left.compare_exchange_weak(left, left - 1)) return true;
        }
        return false;
    }

private:
    std::atomic<int> m_left{0};
};
