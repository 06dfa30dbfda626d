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
// Up to four pixels in `d`, each pixel's coverage in its four bytes of `k`,
// in 16-bit lanes; (t * 257) / 65536 equals (t + t / 256) / 256 for every t
// below 65536.
inline __m128i BlendCoverageSse2(__m128i d, __m128i k, __m128i color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i by257 = _mm_set1_epi16(257);
    const __m128i inverse = _mm_xor_si128(k, _mm_set1_epi8(-1));
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(color, _mm_unpacklo_epi8(k, zero)),
                                _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(inverse, zero)));
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(color, _mm_unpackhi_epi8(k, zero)),
                                 _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(inverse, zero)));
    low = _mm_mulhi_epu16(_mm_add_epi16(low, half), by257);
    high = _mm_mulhi_epu16(_mm_add_epi16(high, half), by257);
    // The fourth byte came out as d's where k is 0 (the colour's is 0): it is
    // kept there and cleared elsewhere.
    const __m128i keep = _mm_or_si128(_mm_set1_epi32(0x00FFFFFF), _mm_cmpeq_epi8(k, zero));
    return _mm_and_si128(_mm_packus_epi16(low, high), keep);
}

// Four coverage bytes (or fewer, the rest 0) spread to their pixels' bytes.
inline __m128i SpreadCoverage(int coverage) {
    __m128i k = _mm_cvtsi32_si128(coverage);
    k = _mm_unpacklo_epi8(k, k);
    return _mm_unpacklo_epi16(k, k);
}

// The same as BlendCoverageRow, four pixels a step, then two and one.
inline void BlendCoverageRowSse2(unsigned char* row, const unsigned char* coverage, int count, uint32_t pixel) {
    const __m128i color =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel & 0xFFFFFFu)), _mm_setzero_si128());
    for (; count >= 4; count -= 4, row += 16, coverage += 4) {
        int four;
        std::memcpy(&four, coverage, 4);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), BlendCoverageSse2(d, SpreadCoverage(four), color));
    }
    if (count & 2) {
        const int two = coverage[0] | coverage[1] << 8;
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row), BlendCoverageSse2(d, SpreadCoverage(two), color));
        row += 8;
        coverage += 2;
    }
    if (count & 1) {
        int one;
        std::memcpy(&one, row, 4);
        one = _mm_cvtsi128_si32(BlendCoverageSse2(_mm_cvtsi32_si128(one), SpreadCoverage(coverage[0]), color));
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
