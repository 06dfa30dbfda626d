// Inside the drawing interface: glyph coverage blended in the text colour.
// Each colour channel becomes (c * k + d * (255 - k)) / 255 rounded, for
// coverage k, text channel c and destination channel d; the fourth byte is
// cleared wherever k is not 0. Rows of 32-bit pixels are blended without
// branches on the coverage, which anti-aliasing makes unpredictable: k = 0
// gives the pixel back unchanged and k = 255 gives the colour.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PixelTarget.h"

// The colour channels of a pixel in the 16-bit lanes 0, 1 and 2 of a word.
inline uint64_t SpreadChannels(uint32_t pixel) {
    return (pixel & 0xFFu) | (static_cast<uint64_t>(pixel & 0xFF00u) << 8) |
           (static_cast<uint64_t>(pixel & 0xFF0000u) << 16);
}

// One pixel under coverage k of the colour spread in `color`, all three
// channels at once. A lane holds x + 128 for x up to 255 * 255, and
// (t + t / 256) / 256 of t = x + 128 is x / 255 rounded for every such x.
inline uint32_t BlendCoverage(uint64_t color, uint32_t destination, uint32_t k) {
    constexpr uint64_t kLowBytes = 0x00FF00FF00FFull;
    uint64_t t = color * k + SpreadChannels(destination) * (255 - k) + 0x008000800080ull;
    t = ((t + ((t >> 8) & kLowBytes)) >> 8) & kLowBytes;
    const uint32_t channels = static_cast<uint32_t>((t & 0xFFu) | ((t >> 8) & 0xFF00u) | ((t >> 16) & 0xFF0000u));
    return channels | (destination & (k == 0 ? 0xFF000000u : 0u));
}

// `count` 32-bit pixels from `row` under as many coverage values, in the
// colour `pixel` (its fourth byte is not used): a pixel at a time.
inline void BlendCoverageRow(unsigned char* row, const unsigned char* coverage, int count, uint32_t pixel) {
    const uint64_t color = SpreadChannels(pixel);
    for (int i = 0; i < count; ++i, row += 4) {
        uint32_t value;
        std::memcpy(&value, row, 4);
        value = BlendCoverage(color, value, coverage[i]);
        std::memcpy(row, &value, 4);
    }
}

#if defined(__SSE2__)
// Up to four pixels in `d`, each pixel's coverage in both 16-bit halves of
// it in `k`; the channels go in 16-bit lanes, blue and red apart from green
// and the fourth byte. (t * 257) / 65536 equals (t + t / 256) / 256 for
// every t below 65536.
inline __m128i BlendCoverageSse2(__m128i d, __m128i k, __m128i evenColor, __m128i oddColor) {
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i by257 = _mm_set1_epi16(257);
    const __m128i inverse = _mm_xor_si128(k, lowBytes);
    __m128i even = _mm_add_epi16(_mm_mullo_epi16(evenColor, k), _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inverse));
    __m128i odd = _mm_add_epi16(_mm_mullo_epi16(oddColor, k), _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse));
    even = _mm_mulhi_epu16(_mm_add_epi16(even, half), by257);
    odd = _mm_mulhi_epu16(_mm_add_epi16(odd, half), by257);
    // The fourth byte came out as d's where k is 0 (the colour's is 0): it is
    // kept there and cleared elsewhere.
    const __m128i keep = _mm_or_si128(_mm_set1_epi32(0x00FFFFFF), _mm_cmpeq_epi16(k, _mm_setzero_si128()));
    return _mm_and_si128(_mm_or_si128(even, _mm_slli_epi16(odd, 8)), keep);
}

// Four coverage bytes (or fewer, the rest 0) spread to both 16-bit halves
// of their pixels.
inline __m128i SpreadCoverage(int coverage) {
    const __m128i k = _mm_unpacklo_epi8(_mm_cvtsi32_si128(coverage), _mm_setzero_si128());
    return _mm_unpacklo_epi16(k, k);
}

// The same as BlendCoverageRow, four pixels a step; rows of fewer than
// four pixels go two and one at a time.
inline void BlendCoverageRowSse2(unsigned char* row, const unsigned char* coverage, int count, uint32_t pixel) {
    const __m128i color = _mm_set1_epi32(static_cast<int>(pixel & 0xFFFFFFu));
    const __m128i evenColor = _mm_and_si128(color, _mm_set1_epi16(0xFF));
    const __m128i oddColor = _mm_srli_epi16(color, 8);
    auto blend = [&](__m128i d, int k) { return BlendCoverageSse2(d, SpreadCoverage(k), evenColor, oddColor); };
    if (count >= 4) {
        // The last four pixels are blended from what they were before any
        // step wrote: where they overlap the step before, both write the
        // same values, and no row ends in a smaller step.
        auto step = [&](unsigned char* at, const unsigned char* k) {
            int four;
            std::memcpy(&four, k, 4);
            return blend(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), four);
        };
        unsigned char* lastAt = row + static_cast<ptrdiff_t>(count - 4) * 4;
        const __m128i last = step(lastAt, coverage + count - 4);
        for (; count > 4; count -= 4, row += 16, coverage += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row), step(row, coverage));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lastAt), last);
        return;
    }
    if (count & 2) {
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row), blend(d, coverage[0] | coverage[1] << 8));
        row += 8;
        coverage += 2;
    }
    if (count & 1) {
        int one;
        std::memcpy(&one, row, 4);
        one = _mm_cvtsi128_si32(blend(_mm_cvtsi32_si128(one), coverage[0]));
        std::memcpy(row, &one, 4);
    }
}
#endif

// A row of `count` pixels of a target from (x, y) under a row of coverage.
inline void BlendCoverageSpan(const PixelTarget& target, int x, int y, const unsigned char* coverage, int count,
                              uint32_t pixel) {
    if (target.bytesPerPixel != 4) {
        const uint64_t color = SpreadChannels(pixel);
        for (int i = 0; i < count; ++i)
            if (coverage[i] != 0) target.Put(x + i, y, BlendCoverage(color, target.Get(x + i, y), coverage[i]));
        return;
    }
#if defined(__SSE2__)
    BlendCoverageRowSse2(target.At(x, y), coverage, count, pixel);
#else
    BlendCoverageRow(target.At(x, y), coverage, count, pixel);
#endif
}
