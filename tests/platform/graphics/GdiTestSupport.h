// Helpers of the drawing tests: a fixture that proves every test releases
// what it made, and a memory canvas over a DIB section read back byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "platform/graphics/Gdi.h"

class GdiTest : public testing::Test {
protected:
    void TearDown() override {
        GdiClearFaults();
        EXPECT_EQ(GdiLiveObjectCount(), 0) << "a test left drawing objects alive";
    }
};

// A 32-bit DIB section selected into its own memory context. Pixel(x, y)
// reads the bits directly, row 0 at the top, whatever the orientation.
class Canvas {
public:
    Canvas(int width, int height, bool topDown = true, uint32_t fill = 0)
        : m_width(width), m_height(height), m_topDown(topDown) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = topDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    void* bits() const { return m_bits; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    uint32_t* Row(int y) const {
        const int memoryRow = m_topDown ? y : m_height - 1 - y;
        return static_cast<uint32_t*>(m_bits) + static_cast<size_t>(memoryRow) * m_width;
    }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void Put(int x, int y, uint32_t value) { Row(y)[x] = value; }
    void Fill(uint32_t value) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) Put(x, y, value);
    }
    // The bounds of the pixels that differ from `background`; empty when none.
    RECT Changed(uint32_t background) const {
        RECT box{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Pixel(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right == 0 ? RECT{0, 0, 0, 0} : box;
    }

private:
    int m_width;
    int m_height;
    bool m_topDown;
    void* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& rc) {
    return out << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}
