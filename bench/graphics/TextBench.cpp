// Text output at 1920x1080: a thousand short strings through TextOut into a
// 32-bit memory context, glyphs already cached, against a memcpy of one frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MemcpyReference.h"
#include "RandomFrame.h"
#include "platform/graphics/Gdi.h"

namespace {

const char kSongTi[] = "\xCB\xCE\xCC\xE5";

// A frame of random colours with a 12-pixel Chinese face selected.
class TextFrame {
public:
    TextFrame() {
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        std::strncpy(lf.lfFaceName, kSongTi, LF_FACESIZE - 1);
        m_font = CreateFontIndirect(&lf);
        m_oldFont = SelectObject(m_frame.dc(), m_font);
    }
    ~TextFrame() {
        SelectObject(m_frame.dc(), m_oldFont);
        DeleteObject(m_font);
    }
    TextFrame(const TextFrame&) = delete;
    TextFrame& operator=(const TextFrame&) = delete;

    HDC dc() const { return m_frame.dc(); }

private:
    RandomFrame m_frame{7};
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
