// Text output at 1920x1080: a thousand short strings through TextOut into a
// 32-bit memory context, glyphs already cached, against a memcpy of one frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MemcpyReference.h"
#include "platform/graphics/Gdi.h"

namespace {

const char kSongTi[] = "\xCB\xCE\xCC\xE5";

// A bottom-up 32-bit section of one frame in a memory context, filled with
// random colours, with a 12-pixel Chinese face selected.
class TextFrame {
public:
    TextFrame() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kFrameWidth;
        info.bmiHeader.biHeight = kFrameHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        std::mt19937 random(7);
        uint32_t* pixels = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < size_t(kFrameWidth) * kFrameHeight; ++i) pixels[i] = random();
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        std::strncpy(lf.lfFaceName, kSongTi, LF_FACESIZE - 1);
        m_font = CreateFontIndirect(&lf);
        m_oldFont = SelectObject(m_dc, m_font);
    }
    ~TextFrame() {
        SelectObject(m_dc, m_oldFont);
        DeleteObject(m_font);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    TextFrame(const TextFrame&) = delete;
    TextFrame& operator=(const TextFrame&) = delete;

    HDC dc() const { return m_dc; }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

// Labels of 6 to 11 characters, every third with two Chinese characters.
std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 0; i < 1000; ++i) {
        char label[32];
        std::snprintf(label, sizeof label, "%s %d", i % 3 ? "Item" : "\xD6\xD0\xCE\xC4", i * 37);
        labels.emplace_back(label);
    }
    return labels;
}

// A thousand labels in a grid of 20 by 50 over the frame, after one round
// that fills the glyph cache; the argument is the background mode.
void TextOutThousandStrings(benchmark::State& state) {
    TextFrame frame;
    HDC dc = frame.dc();
    SetBkMode(dc, static_cast<int>(state.range(0)));
    SetBkColor(dc, RGB(0xF0, 0xF0, 0xE0));
    SetTextColor(dc, RGB(0x20, 0x40, 0x60));
    const std::vector<std::string> labels = Labels();
    auto draw = [&] {
        for (int i = 0; i < 1000; ++i)
            TextOut(dc, 10 + (i % 20) * 95, 10 + (i / 20) * 21, labels[i].c_str(), int(labels[i].size()));
    };
    draw();
    RunAgainstMemcpy(state, kFrameBytes, draw);
}
ZARN_FRAME_BENCHMARK(TextOutThousandStrings)->ArgName("bkMode")->Arg(TRANSPARENT)->Arg(OPAQUE);

}  // namespace
