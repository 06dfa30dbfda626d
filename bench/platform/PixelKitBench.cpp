// One frame of the group-switch flip: a snapshot turned about the vertical
// line through its centre and drawn into the page's buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/pixelkit/RasterPainter.h"

namespace {

// Times DrawBitmap3D turning one bitmap into another of the same size. Width, height and angle
// come from the benchmark's arguments, and both bitmaps are created over vectors that outlive
// them. Set-up and release stay outside the timed loop.
void FlipFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<uint32_t> sourcePixels(size_t(width) * height, 0xFF336699u);
    std::vector<uint32_t> targetPixels(size_t(width) * height, 0xFF000000u);
    RasterBitmap* source = CreateRasterBitmapOnMemory(sourcePixels.data(), width * 4, width, height);
    RasterBitmap* target = CreateRasterBitmapOnMemory(targetPixels.data(), width * 4, width, height);
    RasterPainter* painter = CreateRasterPainter(target);
    const double angle = double(state.range(2));
    for (auto _ : state) {
        // The target isn't cleared between passes, so each frame is drawn over the one before.
        DrawBitmap3D(painter, nullptr, source, width / 2, 0, 0, width / 2, 0, 1, 1, 0, angle, 0);
        benchmark::DoNotOptimize(targetPixels.data());
    }
    // Counts the full frame at every angle, 120000 pixels for 400 by 300, so rates compare whole
    // frames.
    state.SetItemsProcessed(state.iterations() * width * height);
    DestroyRasterPainter(painter);
    ReleaseRasterBitmap(target);
    ReleaseRasterBitmap(source);
}

BENCHMARK(FlipFrame)
    ->Args({400, 300, 0})
    ->Args({400, 300, 30})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 30})
    ->Args({1920, 1080, 300})
    ->Unit(benchmark::kMillisecond);

}  // namespace
