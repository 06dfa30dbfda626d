// Span operations on rows of 32-bit pixels, and the roads they and the
// drawing interface's row loops take: short copies, rows of strips from two
// pictures, and constant-alpha blends with the arithmetic of the window
// system's AlphaBlend, where each of the four bytes becomes
// (s * alpha + d * (255 - alpha) + 127) / 255.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The loops a span operation may run: plain C++ everywhere, SSE2 on x86-64,
// AVX2 and AVX-512 (its byte and word instructions) on the x86-64 processors
// that have them. Each road runs every narrower one's instructions; an
// operation with no AVX-512 loop takes its AVX2 loop on that road.
enum class SpanRoad { Portable, Sse2, Avx2, Avx512 };

// Whether this build and this processor run the road.
bool HasSpanRoad(SpanRoad road);
// The fastest road here.
SpanRoad FastestSpanRoad();

// Copies count pixels between spans that do not overlap; for short spans
// and rows, where a call to memcpy costs more than the copy. From 4 pixels
// on, 16-byte moves, the last one overlapping the one before.
inline void CopyPixels(const uint32_t* from, uint32_t* to, int count) {
#if defined(__SSE2__)
    if (count >= 4) {
        auto move = [from, to](int i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        };
        int i = 0;
        for (; i + 4 <= count; i += 4) move(i);
        if (i < count) move(count - 4);
        return;
    }
#endif
    // Byte copies of each pixel: the spans may be rows of bytes.
    for (int i = 0; i < count; ++i) std::memcpy(to + i, from + i, 4);
}

// One row of strips over width pixels: each strip of total pixels shows
// newRow over its first `split` pixels (0 to total) and oldRow beyond; the
// last strip may be cut. The rows do not overlap the output.
void ComposeStripsRow(const uint32_t* newRow, const uint32_t* oldRow, uint32_t* out, int width, int64_t split,
                      int64_t total, SpanRoad road = FastestSpanRoad());

// One byte of the blend above.
inline uint32_t BlendByte(uint32_t source, uint32_t destination, uint32_t alpha) {
    return (source * alpha + destination * (255 - alpha) + 127) / 255;
}

// One pixel of it, 0xAARRGGBB values.
inline uint32_t BlendPixel(uint32_t source, uint32_t destination, uint32_t alpha) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= BlendByte((source >> shift) & 0xFF, (destination >> shift) & 0xFF, alpha) << shift;
    return result;
}

// Two constant-alpha blends in one pass over count pixels: first onto dst
// (alpha firstAlpha), then second onto the result (alpha secondAlpha). A
// null picture is left out, as if its blend were not made.
void BlendSpans(const uint32_t* first, uint32_t firstAlpha, const uint32_t* second,
                uint32_t secondAlpha, uint32_t* dst, int count,
                SpanRoad road = FastestSpanRoad());
