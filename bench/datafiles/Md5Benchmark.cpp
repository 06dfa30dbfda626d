// Throughput of the MD5 digests on the load path of every data file.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "datafiles/Md5.h"

namespace {

// Measures MD5 speed two ways over repeatable pseudo-random bytes, the generator having a fixed
// seed. One benchmark times Md5Hex, hex rendering included; the other drives the free functions in
// small pieces. Both make their input before the timed loop.
std::string RandomBytes(size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

void BM_Md5Hex(benchmark::State& state) {
    const CString text(RandomBytes(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(Md5Hex(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5Hex)->Arg(4 << 10)->Arg(64 << 20);

// The free functions, fed in the 2048-byte pieces that MD5File reads.
void BM_Md5UpdateInFilePieces(benchmark::State& state) {
    const std::string bytes = RandomBytes(static_cast<size_t>(state.range(0)));
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    for (auto _ : state) {
        // The free functions have no set-up call, so each pass must zero the counts and load the
        // starting state before the first update.
        _tagMd5Context context = {};
        context.state[0] = 0x67452301;
        context.state[1] = 0xefcdab89;
        context.state[2] = 0x98badcfe;
        context.state[3] = 0x10325476;
        // Every piece is a full 2048 bytes, so the size must be a multiple of 2048: 64 << 20 gives
        // 32768 pieces.
        for (size_t at = 0; at < bytes.size(); at += 2048) MD5Update(&context, data + at, 2048);
        MD5Final(&context);
        benchmark::DoNotOptimize(context.digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5UpdateInFilePieces)->Arg(64 << 20);

}  // namespace
