#include "SpanBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

void BlendPortable(const uint32_t* first, uint32_t firstAlpha, const uint32_t* second,
                   uint32_t secondAlpha, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t d = dst[i];
        if (first) d = BlendPixel(first[i], d, firstAlpha);
        if (second) d = BlendPixel(second[i], d, secondAlpha);
        dst[i] = d;
    }
}

#if defined(__SSE2__)

// (x + 127) / 255 for 16-bit lanes up to 255 * 255, given x + 128:
// ((x + 128) * 257) >> 16.
inline __m128i DivideBy255(__m128i xPlus128) { return _mm_mulhi_epu16(xPlus128, _mm_set1_epi16(257)); }

// The blend of 8 bytes widened to 16-bit lanes.
inline __m128i BlendLanes(__m128i s, __m128i d, __m128i alpha, __m128i inverse) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, inverse));
    return DivideBy255(_mm_add_epi16(sum, _mm_set1_epi16(128)));
}

// One picture's blend of four pixels onto the destination's lanes.
inline void BlendOnto(const uint32_t* picture, __m128i alpha, __m128i inverse, __m128i* low,
                      __m128i* high) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture));
    *low = BlendLanes(_mm_unpacklo_epi8(s, zero), *low, alpha, inverse);
    *high = BlendLanes(_mm_unpackhi_epi8(s, zero), *high, alpha, inverse);
}

void BlendSse2(const uint32_t* first, uint32_t firstAlpha, const uint32_t* second,
               uint32_t secondAlpha, uint32_t* dst, int count) {
    const __m128i alpha1 = _mm_set1_epi16(static_cast<short>(firstAlpha));
    const __m128i inverse1 = _mm_set1_epi16(static_cast<short>(255 - firstAlpha));
    const __m128i alpha2 = _mm_set1_epi16(static_cast<short>(secondAlpha));
    const __m128i inverse2 = _mm_set1_epi16(static_cast<short>(255 - secondAlpha));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i low = _mm_unpacklo_epi8(d, zero), high = _mm_unpackhi_epi8(d, zero);
        if (first) BlendOnto(first + i, alpha1, inverse1, &low, &high);
        if (second) BlendOnto(second + i, alpha2, inverse2, &low, &high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
    }
    BlendPortable(first ? first + i : nullptr, firstAlpha, second ? second + i : nullptr, secondAlpha,
                  dst + i, count - i);
}

// The same blends sixteen bytes at a time in each half of 256-bit lanes.
[[gnu::target("avx2")]] inline __m256i BlendLanes256(__m256i s, __m256i d, __m256i alpha,
                                                     __m256i inverse) {
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(s, alpha), _mm256_mullo_epi16(d, inverse));
    return _mm256_mulhi_epu16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

[[gnu::target("avx2")]] inline void BlendOnto256(const uint32_t* picture, __m256i alpha, __m256i inverse,
                                                 __m256i* low, __m256i* high) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture));
    *low = BlendLanes256(_mm256_unpacklo_epi8(s, zero), *low, alpha, inverse);
    *high = BlendLanes256(_mm256_unpackhi_epi8(s, zero), *high, alpha, inverse);
}

[[gnu::target("avx2")]] void BlendAvx2(const uint32_t* first, uint32_t firstAlpha, const uint32_t* second,
                                       uint32_t secondAlpha, uint32_t* dst, int count) {
    const __m256i alpha1 = _mm256_set1_epi16(static_cast<short>(firstAlpha));
    const __m256i inverse1 = _mm256_set1_epi16(static_cast<short>(255 - firstAlpha));
    const __m256i alpha2 = _mm256_set1_epi16(static_cast<short>(secondAlpha));
    const __m256i inverse2 = _mm256_set1_epi16(static_cast<short>(255 - secondAlpha));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i low = _mm256_unpacklo_epi8(d, zero), high = _mm256_unpackhi_epi8(d, zero);
        if (first) BlendOnto256(first + i, alpha1, inverse1, &low, &high);
        if (second) BlendOnto256(second + i, alpha2, inverse2, &low, &high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(low, high));
    }
    BlendSse2(first ? first + i : nullptr, firstAlpha, second ? second + i : nullptr, secondAlpha, dst + i,
              count - i);
}

// The same blends 64 bytes at a time in the form pmaddubsw computes. Each
// byte pair (s, d), held as the signed bytes s - 128 and d - 128, weighed
// by the unsigned pair (alpha, 255 - alpha), sums to
// s * alpha + d * (255 - alpha) - 128 * 255; adding 32768 makes that the
// blend's sum plus 128, divided as above. One multiply per pair instead of
// two.
[[gnu::target("avx512bw")]] inline __m512i BlendBytes512(__m512i s, __m512i d, __m512i weights) {
    const __m512i bias = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i plus32768 = _mm512_set1_epi16(static_cast<short>(0x8000)), by257 = _mm512_set1_epi16(257);
    s = _mm512_xor_si512(s, bias);
    d = _mm512_xor_si512(d, bias);
    const __m512i low = _mm512_maddubs_epi16(weights, _mm512_unpacklo_epi8(s, d));
    const __m512i high = _mm512_maddubs_epi16(weights, _mm512_unpackhi_epi8(s, d));
    return _mm512_packus_epi16(_mm512_mulhi_epu16(_mm512_add_epi16(low, plus32768), by257),
                               _mm512_mulhi_epu16(_mm512_add_epi16(high, plus32768), by257));
}

// The weights of one picture's blend as byte pairs (alpha, 255 - alpha).
[[gnu::target("avx512bw")]] inline __m512i BlendWeights512(uint32_t alpha) {
    return _mm512_set1_epi16(static_cast<short>((255 - alpha) << 8 | alpha));
}

// Whole frames come from beyond the caches faster than the processor's own
// prefetching brings them: each span is asked for this far ahead.
constexpr uintptr_t kBlendPrefetchBytes = 256;

// A hint only: the address may lie past the span, so it is worked out as a
// number rather than as a pointer into it.
inline void PrefetchAhead(const uint32_t* at) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at) + kBlendPrefetchBytes));
}

[[gnu::target("avx512bw")]] void BlendAvx512(const uint32_t* first, uint32_t firstAlpha, const uint32_t* second,
                                            uint32_t secondAlpha, uint32_t* dst, int count) {
    const __m512i weights1 = BlendWeights512(firstAlpha), weights2 = BlendWeights512(secondAlpha);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        PrefetchAhead(dst + i);
        __m512i d = _mm512_loadu_si512(dst + i);
        if (first) {
            PrefetchAhead(first + i);
            d = BlendBytes512(_mm512_loadu_si512(first + i), d, weights1);
        }
        if (second) {
            PrefetchAhead(second + i);
            d = BlendBytes512(_mm512_loadu_si512(second + i), d, weights2);
        }
        _mm512_storeu_si512(dst + i, d);
    }
    BlendAvx2(first ? first + i : nullptr, firstAlpha, second ? second + i : nullptr, secondAlpha, dst + i,
              count - i);
}

#endif

// The strips' walk along a row, each span handed to `copy`.
template <typename Copy>
[[gnu::always_inline]] inline void WalkStrips(const uint32_t* newRow, const uint32_t* oldRow, uint32_t* out,
                                              int width, int64_t split, int64_t total, const Copy& copy) {
    const int64_t wholeEnd = (width / total) * total;
    int64_t x = 0;
    for (; x < wholeEnd; x += total) {
        copy(newRow + x, out + x, static_cast<int>(split));
        copy(oldRow + x + split, out + x + split, static_cast<int>(total - split));
    }
    if (x < width) {
        const int64_t cut = std::min<int64_t>(x + split, width);
        copy(newRow + x, out + x, static_cast<int>(cut - x));
        copy(oldRow + cut, out + cut, static_cast<int>(width - cut));
    }
}

struct CopyBy16 {
    void operator()(const uint32_t* from, uint32_t* to, int count) const { CopyPixels(from, to, count); }
};

#if defined(__SSE2__)

[[gnu::target("avx2")]] inline void MoveEight(const uint32_t* from, uint32_t* to) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

// From 8 pixels on, 32-byte moves, the last one overlapping the one before:
// fewer moves for the strips' spans of a few dozen pixels.
struct CopyBy32Avx2 {
    [[gnu::target("avx2")]] void operator()(const uint32_t* from, uint32_t* to, int count) const {
        if (count < 8) {
            CopyPixels(from, to, count);
            return;
        }
        int i = 0;
        for (; i + 8 <= count; i += 8) MoveEight(from + i, to + i);
        if (i < count) MoveEight(from + count - 8, to + count - 8);
    }
};

[[gnu::target("avx2")]] void ComposeStripsRowAvx2(const uint32_t* newRow, const uint32_t* oldRow, uint32_t* out,
                                                  int width, int64_t split, int64_t total) {
    WalkStrips(newRow, oldRow, out, width, split, total, CopyBy32Avx2{});
}

#endif

}  // namespace

bool HasSpanRoad(SpanRoad road) {
#if defined(__SSE2__)
    // May run from a static initialiser, before the processor was probed.
    __builtin_cpu_init();
    if (road == SpanRoad::Avx512) return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw");
    if (road == SpanRoad::Avx2) return __builtin_cpu_supports("avx2");
    return true;
#else
    return road == SpanRoad::Portable;
#endif
}

SpanRoad FastestSpanRoad() {
    static const SpanRoad fastest = HasSpanRoad(SpanRoad::Avx512) ? SpanRoad::Avx512
                                    : HasSpanRoad(SpanRoad::Avx2) ? SpanRoad::Avx2
                                    : HasSpanRoad(SpanRoad::Sse2) ? SpanRoad::Sse2
                                                                  : SpanRoad::Portable;
    return fastest;
}

void BlendSpans(const uint32_t* first, uint32_t firstAlpha, const uint32_t* second,
                uint32_t secondAlpha, uint32_t* dst, int count, SpanRoad road) {
#if defined(__SSE2__)
    if (road == SpanRoad::Avx512) {
        BlendAvx512(first, firstAlpha, second, secondAlpha, dst, count);
        return;
    }
    if (road == SpanRoad::Avx2) {
        BlendAvx2(first, firstAlpha, second, secondAlpha, dst, count);
        return;
    }
    if (road == SpanRoad::Sse2) {
        BlendSse2(first, firstAlpha, second, secondAlpha, dst, count);
        return;
    }
#endif
    BlendPortable(first, firstAlpha, second, secondAlpha, dst, count);
}

void ComposeStripsRow(const uint32_t* newRow, const uint32_t* oldRow, uint32_t* out, int width, int64_t split,
                      int64_t total, SpanRoad road) {
#if defined(__SSE2__)
    if (road == SpanRoad::Avx2 || road == SpanRoad::Avx512) {
        ComposeStripsRowAvx2(newRow, oldRow, out, width, split, total);
        return;
    }
#endif
    WalkStrips(newRow, oldRow, out, width, split, total, CopyBy16{});
}
