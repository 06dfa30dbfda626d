// The whole-bitmap operations that may run on every paint: fills, backup and
// restore of a window-sized memory bitmap, on either path of the pixel loops
// (argument 1 the SSE2 path, 0 the other), against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include "MemcpyReference.h"
#include "skins/DibMgr.h"
#include "skins/DibPixelOps.h"

namespace {

void BM_FlushRGB(benchmark::State& state) {
    const int previous = SetSse2ProbeResult(static_cast<int>(state.range(0)));
    CDibMgr dib(nullptr, kFrameWidth, kFrameHeight);
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        dib.FlushRGB(RGB(0x12, 0x34, 0x56));
        benchmark::DoNotOptimize(dib.GetBits());
    });
    SetSse2ProbeResult(previous);
}
ZARN_FRAME_BENCHMARK(BM_FlushRGB)->Arg(0)->Arg(1);

void BM_BackupRestore(benchmark::State& state) {
    const int previous = SetSse2ProbeResult(static_cast<int>(state.range(0)));
    CDibMgr dib(nullptr, kFrameWidth, kFrameHeight);
    dib.Backup();
    RunAgainstMemcpy(state, 2 * kFrameBytes, [&] {
        dib.Backup();
        dib.Restore();
        benchmark::DoNotOptimize(dib.GetBits());
    });
    SetSse2ProbeResult(previous);
}
ZARN_FRAME_BENCHMARK(BM_BackupRestore)->Arg(0)->Arg(1);

}  // namespace
