// The whole-bitmap operations that may run on every paint: fills, backup and
// restore of a window-sized memory bitmap, on either path of the pixel loops
// (argument 1 the SSE2 path, 0 the other), against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

// Both paths of backup and restore in alternating rounds, so that they meet
// the same machine: "x_memcpy_path" is the least time of the SSE2 path over
// the least time of the memcpy path.
void BM_BackupRestorePaths(benchmark::State& state) {
    CDibMgr dib(nullptr, kFrameWidth, kFrameHeight);
    dib.Backup();
    double least[2] = {1e30, 1e30};
    for (auto _ : state) {
        for (int path : {0, 1}) {
            const int previous = SetSse2ProbeResult(path);
            const auto start = std::chrono::steady_clock::now();
            dib.Backup();
            dib.Restore();
            benchmark::DoNotOptimize(dib.GetBits());
            least[path] = std::min(least[path],
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            SetSse2ProbeResult(previous);
        }
    }
    state.counters["x_memcpy_path"] = least[1] / least[0];
}
ZARN_FRAME_BENCHMARK(BM_BackupRestorePaths);
}  // namespace
