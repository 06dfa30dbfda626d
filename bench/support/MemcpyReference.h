// The yardstick of the benchmarks: a memcpy of the same bytes between
// two buffers that were touched before, timed in the same run. Each benchmark
// reports its time per iteration over that reference as the counter
// "x_memcpy"; the "min" statistic gives the least ratio over repetitions
// (run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// The bytes of one 1920x1080 frame of 32-bit pixels.
constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
constexpr size_t kFrameBytes = size_t(kFrameWidth) * kFrameHeight * 4;

// Seconds for a memcpy of `bytes`: the least of several tries, since the
// machine is shared and a try is only ever slowed down.
inline double MemcpySeconds(size_t bytes) {
    static std::vector<unsigned char> from, to;
    if (from.size() < bytes) {
        from.assign(bytes, 0x5A);
        to.assign(bytes, 0xA5);
    }
    double best = 1e30;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs `body` once per iteration and sets "x_memcpy" to the time of one
// iteration over that of a memcpy of `bytes`, measured right after.
template <typename Body>
void RunAgainstMemcpy(benchmark::State& state, size_t bytes, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const double perIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.counters["x_memcpy"] = perIteration / MemcpySeconds(bytes);
}

inline double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Registers a benchmark with the "min" statistic and millisecond times.
#define ZARN_FRAME_BENCHMARK(function) \
    BENCHMARK(function)->ComputeStatistics("min", Least)->Unit(benchmark::kMillisecond)
