// A bottom-up 32-bit section of one 1920x1080 frame selected into a memory
// context, as the library's memory bitmaps are, filled with random pixels
// (premultiplied by their alpha where asked).
#pragma once

#include <cstdint>
#include <random>

#include "MemcpyReference.h"
#include "platform/graphics/Gdi.h"

// Holds a screen-sized block of pixels behind a memory context, so drawing code can use dc() as
// source or target. The constructor fills the pixels straight through the section's memory, and
// equal seeds give equal frames. The object owns both handles and releases them itself, so the
// context from dc() must not outlive it.
class RandomFrame {
public:
    explicit RandomFrame(unsigned seed, bool premultiplied = false) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // A positive height makes the rows bottom-up: the first pixel in memory is the left end of
        // the lowest row.
        info.bmiHeader.biWidth = kFrameWidth;
        info.bmiHeader.biHeight = kFrameHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        std::mt19937 random(seed);
        uint32_t* pixels = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < size_t(kFrameWidth) * kFrameHeight; ++i) {
            const uint32_t pixel = random();
            pixels[i] = premultiplied ? Premultiply(pixel) : pixel;
        }
    }
    ~RandomFrame() {
        // A bitmap cannot be deleted while a context holds it, so the old one goes back in first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    RandomFrame(const RandomFrame&) = delete;
    RandomFrame& operator=(const RandomFrame&) = delete;

    HDC dc() const { return m_dc; }

private:
    static uint32_t Premultiply(uint32_t pixel) {
        const uint32_t alpha = pixel >> 24;
        uint32_t result = alpha << 24;
        // Rounds down, so no colour exceeds alpha: 200 at alpha 128 gives 25600 / 255 = 100.
        for (int i = 0; i < 3; ++i) result |= (((pixel >> (8 * i)) & 0xFF) * alpha / 255) << (8 * i);
        return result;
    }

    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};
