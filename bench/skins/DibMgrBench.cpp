// The whole-bitmap operations that may run on every paint: fills, backup and
// restore of a window-sized memory bitmap, on either path of the pixel loops.
#include <benchmark/benchmark.h>

#include "skins/DibMgr.h"
#include "skins/DibPixelOps.h"

namespace {

void BM_FlushRGB(benchmark::State& state) {
    const int previous = SetSse2ProbeResult(static_cast<int>(state.range(0)));
    CDibMgr dib(nullptr, 1920, 1080);
    for (auto _ : state) {
        dib.FlushRGB(RGB(0x12, 0x34, 0x56));
        benchmark::DoNotOptimize(dib.GetBits());
    }
    state.SetBytesProcessed(state.iterations() * dib.GetSize());
    SetSse2ProbeResult(previous);
}
BENCHMARK(BM_FlushRGB)->Arg(0)->Arg(1);

void BM_BackupRestore(benchmark::State& state) {
    const int previous = SetSse2ProbeResult(static_cast<int>(state.range(0)));
    CDibMgr dib(nullptr, 1920, 1080);
    for (auto _ : state) {
        dib.Backup();
        dib.Restore();
        benchmark::DoNotOptimize(dib.GetBits());
    }
    state.SetBytesProcessed(state.iterations() * dib.GetSize() * 2);
    SetSse2ProbeResult(previous);
}
BENCHMARK(BM_BackupRestore)->Arg(0)->Arg(1);

}  // namespace
