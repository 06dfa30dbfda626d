// The drawing primitives at 1920x1080, memory context to memory context, each
// against a memcpy of one frame: copies, same-size stretches, alpha blends
// (also through an image, as the fade draws), the strips' narrow columns, the
// cost of one image draw and a full-frame gradient.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "MemcpyReference.h"
#include "RandomFrame.h"
#include "platform/graphics/Gdi.h"
#include "platform/image/CImage.h"

namespace {

void BitBltFrame(benchmark::State& state) {
    RandomFrame source(1), destination(2);
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        BitBlt(destination.dc(), 0, 0, kFrameWidth, kFrameHeight, source.dc(), 0, 0, SRCCOPY);
    });
}
ZARN_FRAME_BENCHMARK(BitBltFrame);

void StretchBltSameSize(benchmark::State& state) {
    RandomFrame source(1), destination(2);
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        StretchBlt(destination.dc(), 0, 0, kFrameWidth, kFrameHeight, source.dc(), 0, 0, kFrameWidth,
                   kFrameHeight, SRCCOPY);
    });
}
ZARN_FRAME_BENCHMARK(StretchBltSameSize);

// Arguments: the constant alpha, and 1 for a premultiplied source.
void AlphaBlendFrame(benchmark::State& state) {
    const bool perPixel = state.range(1) != 0;
    RandomFrame source(1, perPixel), destination(2);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(state.range(0)), BYTE(perPixel ? AC_SRC_ALPHA : 0)};
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        AlphaBlend(destination.dc(), 0, 0, kFrameWidth, kFrameHeight, source.dc(), 0, 0, kFrameWidth,
                   kFrameHeight, blend);
    });
}
ZARN_FRAME_BENCHMARK(AlphaBlendFrame)->ArgNames({"alpha", "perPixel"})->Args({128, 0})->Args({255, 1})->Args({128, 1});

// A frame-sized 32-bit image without alpha, as the group switch snapshots
// its pictures, filled with random bytes.
void FillImage(ATL::CImage& image, unsigned seed) {
    image.Create(kFrameWidth, kFrameHeight, 32, 0);
    std::mt19937 random(seed);
    for (int y = 0; y < kFrameHeight; ++y) {
        uint32_t* row = static_cast<uint32_t*>(image.GetPixelAddress(0, y));
        for (int x = 0; x < kFrameWidth; ++x) row[x] = random();
    }
}

// One image blended over the frame with a constant alpha, as each half of
// the fade does.
void ImageAlphaBlendFrame(benchmark::State& state) {
    ATL::CImage image;
    FillImage(image, 1);
    RandomFrame destination(2);
    const RECT all{0, 0, kFrameWidth, kFrameHeight};
    RunAgainstMemcpy(state, kFrameBytes, [&] { image.AlphaBlend(destination.dc(), all, all, 100, AC_SRC_OVER); });
}
ZARN_FRAME_BENCHMARK(ImageAlphaBlendFrame);

// Argument: the width of each column. Full-height columns every 40 pixels
// drawn from an image at the same place, as the strips draw the incoming
// picture; against a memcpy of the bytes the columns hold.
void ImageColumns(benchmark::State& state) {
    ATL::CImage image;
    FillImage(image, 1);
    RandomFrame destination(2);
    const int width = int(state.range(0));
    const int columns = kFrameWidth / 40;
    RunAgainstMemcpy(state, size_t(columns) * width * kFrameHeight * 4, [&] {
        for (int i = 0; i < columns; ++i)
            image.Draw(destination.dc(), i * 40, 0, width, kFrameHeight, i * 40, 0, width, kFrameHeight);
    });
}
ZARN_FRAME_BENCHMARK(ImageColumns)->Arg(1)->Arg(7)->Arg(20)->Arg(39);

// A thousand one-pixel draws of an image: the cost of a call itself.
void ImageDrawCalls(benchmark::State& state) {
    ATL::CImage image;
    FillImage(image, 1);
    RandomFrame destination(2);
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        for (int i = 0; i < 1000; ++i) image.Draw(destination.dc(), i, i % 1000, 1, 1, i, i % 1000, 1, 1);
    });
}
ZARN_FRAME_BENCHMARK(ImageDrawCalls);

// Argument: the mode, GRADIENT_FILL_RECT_V or GRADIENT_FILL_RECT_H.
void GradientFillFrame(benchmark::State& state) {
    RandomFrame destination(2);
    TRIVERTEX vertices[2] = {{0, 0, 0x1200, 0x3400, 0x5600, 0}, {kFrameWidth, kFrameHeight, 0xFE00, 0xDC00, 0x0100, 0}};
    GRADIENT_RECT rect{0, 1};
    const ULONG mode = ULONG(state.range(0));
    RunAgainstMemcpy(state, kFrameBytes, [&] { GradientFill(destination.dc(), vertices, 2, &rect, 1, mode); });
}
ZARN_FRAME_BENCHMARK(GradientFillFrame)->Arg(GRADIENT_FILL_RECT_V)->Arg(GRADIENT_FILL_RECT_H);

}  // namespace
