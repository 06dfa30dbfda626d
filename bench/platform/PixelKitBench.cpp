// One frame of the group-switch flip: a snapshot turned about the vertical
// line through its centre and drawn into the page's buffer, by the column
// road and, for comparison, by the general projective road. Each reports
// its time over that of a memcpy of the target's bytes.
#include <vector>

#include "MemcpyReference.h"
#include "platform/pixelkit/RasterPainter.h"

namespace {

void Flip(benchmark::State& state, bool generalRoad) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<uint32_t> sourcePixels(size_t(width) * height);
    for (size_t i = 0; i < sourcePixels.size(); ++i) sourcePixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    std::vector<uint32_t> targetPixels(size_t(width) * height, 0xFF000000u);
    RasterBitmap* source = CreateRasterBitmapOnMemory(sourcePixels.data(), width * 4, width, height);
    RasterBitmap* target = CreateRasterBitmapOnMemory(targetPixels.data(), width * 4, width, height);
    RasterPainter* painter = CreateRasterPainter(target);
    const double angle = double(state.range(2));
    const bool previous = SetRasterPainterGeneralRoadOnly(generalRoad);
    RunAgainstMemcpy(state, size_t(width) * height * 4, [&] {
        DrawBitmap3D(painter, nullptr, source, width / 2, 0, 0, width / 2, 0, 1, 1, 0, angle, 0);
        benchmark::DoNotOptimize(targetPixels.data());
    });
    SetRasterPainterGeneralRoadOnly(previous);
    state.SetItemsProcessed(state.iterations() * width * height);
    DestroyRasterPainter(painter);
    ReleaseRasterBitmap(target);
    ReleaseRasterBitmap(source);
}

void FlipFrame(benchmark::State& state) { Flip(state, false); }
void FlipFrameGeneralRoad(benchmark::State& state) { Flip(state, true); }

void FlipArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"w", "h", "angle"});
    bench->Args({400, 300, 0})->Args({400, 300, 30});
    for (int angle : {0, 30, 60, 300}) bench->Args({kFrameWidth, kFrameHeight, angle});
}

ZARN_FRAME_BENCHMARK(FlipFrame)->Apply(FlipArguments);
ZARN_FRAME_BENCHMARK(FlipFrameGeneralRoad)->Apply(FlipArguments);

}  // namespace
