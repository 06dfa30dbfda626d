// Helpers of the skin and drawing tests: a fixture that proves a test
// released every drawing object it made, and pixel access to memory bitmaps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/graphics/Gdi.h"
#include "skins/DibMgr.h"
#include "skins/DibPixelOps.h"

// The count is checked once the fixture's own members are gone.
class DrawingTest : public testing::Test {
protected:
    DrawingTest() : m_liveAtStart(GdiLiveObjectCount()) {}
    ~DrawingTest() override {
        GdiClearFaults();
        EXPECT_EQ(GdiLiveObjectCount(), m_liveAtStart) << "a test left drawing objects alive";
    }

private:
    int m_liveAtStart;
};

// Pixel (x, y) of a memory bitmap, row 0 at the top as shown; the rows of a
// memory bitmap lie bottom row first in memory.
inline uint32_t DibPixel(const CDibMgr& dib, int x, int y) {
    const int memoryRow = dib.GetHeight() - 1 - y;
    uint32_t value;
    std::memcpy(&value, dib.GetBits() + (static_cast<size_t>(memoryRow) * dib.GetWidth() + x) * 4, 4);
    return value;
}

inline void PutDibPixel(CDibMgr& dib, int x, int y, uint32_t value) {
    const int memoryRow = dib.GetHeight() - 1 - y;
    std::memcpy(dib.GetBits() + (static_cast<size_t>(memoryRow) * dib.GetWidth() + x) * 4, &value, 4);
}

// Sets the cached answer of the processor probe for one scope.
class ScopedSse2 {
public:
    explicit ScopedSse2(int result) : m_previous(SetSse2ProbeResult(result)) {}
    ~ScopedSse2() { SetSse2ProbeResult(m_previous); }
    ScopedSse2(const ScopedSse2&) = delete;
    ScopedSse2& operator=(const ScopedSse2&) = delete;

private:
    int m_previous;
};
