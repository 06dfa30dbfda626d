#include "PixelRows.h"

#include <algorithm>
#include <cstring>

#include "PixelTarget.h"
#include "platform/pixelkit/StreamingCopy.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

const SpanRoad s_best = FastestSpanRoad();
SpanRoad s_road = s_best;

// Rows up to this length are copied inline rather than by memcpy calls.
constexpr size_t kShortRowBytes = 256;
// How many rows ahead a row copy asks for the start of a row.
constexpr ptrdiff_t kPrefetchRows = 8;

// A hint only: the address may lie past the rows, so it is worked out as a
// number rather than as a pointer into them.
inline void PrefetchRow(const unsigned char* row, ptrdiff_t stride, bool forWriting) {
    const void* ahead = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(row) + kPrefetchRows * stride);
    if (forWriting)
        __builtin_prefetch(ahead, 1);
    else
        __builtin_prefetch(ahead, 0);
}

uint32_t LoadPixel(const unsigned char* p) {
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

void StorePixel(unsigned char* p, uint32_t value) { std::memcpy(p, &value, 4); }

#if defined(__x86_64__)

// A row of count pixels of one value, count at least 4: 16-byte stores,
// the last one overlapping the one before.
inline void FillRowSse2(unsigned char* dst, size_t bytes, __m128i value) {
    size_t offset = 0;
    for (; offset + 16 <= bytes; offset += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + offset), value);
    if (offset < bytes) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + bytes - 16), value);
}

// Fewer than 4 pixels: one store each.
inline void FillShortRow(unsigned char* dst, int count, uint32_t value) {
    for (int i = 0; i < count; ++i) StorePixel(dst + 4 * i, value);
}

void FillRowsSse2(unsigned char* dst, ptrdiff_t stride, int count, int rows, uint32_t value) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    const size_t bytes = 4 * static_cast<size_t>(count);
    for (int y = 0; y < rows; ++y, dst += stride) {
        if (count < 4)
            FillShortRow(dst, count, value);
        else
            FillRowSse2(dst, bytes, v);
    }
}

// 32-byte stores, at least 32 bytes: a first and a last unaligned store
// (one for exactly 32), which overlap the aligned ones between them on long
// rows.
__attribute__((target("avx2"))) inline void FillRowAvx2(unsigned char* dst, size_t bytes, __m256i value) {
    unsigned char* const end = dst + bytes;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), value);
    if (bytes == 32) return;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), value);
    if (bytes <= 64) return;
    unsigned char* p = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(dst) + 32) & ~uintptr_t{31});
    for (; p + 32 <= end; p += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(p), value);
}

// Each row of a rectangle, its way chosen once for all rows: one 32-byte
// store for rows of exactly 8 pixels (narrow columns), 32-byte stores from
// 8 pixels on, else 16-byte stores or single pixels.
__attribute__((target("avx2"))) void FillRowsAvx2(unsigned char* dst, ptrdiff_t stride, int count, int rows,
                                                   uint32_t value) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    const size_t bytes = 4 * static_cast<size_t>(count);
    if (count == 8) {
        for (int y = 0; y < rows; ++y, dst += stride) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
    } else if (count > 8) {
        for (int y = 0; y < rows; ++y, dst += stride) FillRowAvx2(dst, bytes, v);
    } else if (count >= 4) {
        for (int y = 0; y < rows; ++y, dst += stride) FillRowSse2(dst, bytes, _mm256_castsi256_si128(v));
    } else {
        for (int y = 0; y < rows; ++y, dst += stride) FillShortRow(dst, count, value);
    }
}

// (x + 127) / 255 on eight 16-bit lanes, for x up to 255 * 255: exactly
// ((x + 128) * 257) >> 16 over that range.
inline __m128i DivideBy255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels on 16-bit lanes: the scaled source, and the destination scaled
// by 255 minus the scaled source alpha.
template <bool kScale>
inline void Premultiplied2(__m128i s, __m128i d, __m128i constantAlpha, __m128i& scaled, __m128i& rest) {
    scaled = kScale ? DivideBy255x8(_mm_mullo_epi16(s, constantAlpha)) : s;
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
    rest = DivideBy255x8(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

template <bool kScale>
void BlendPremultipliedRowSse2(unsigned char* dst, const unsigned char* src, int count, uint32_t constantAlpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_set1_epi16(static_cast<short>(constantAlpha));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i scaledLow, restLow, scaledHigh, restHigh;
        Premultiplied2<kScale>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), c, scaledLow, restLow);
        Premultiplied2<kScale>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), c, scaledHigh, restHigh);
        const __m128i sum = _mm_adds_epu8(_mm_packus_epi16(scaledLow, scaledHigh), _mm_packus_epi16(restLow, restHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), sum);
    }
    for (; i < count; ++i)
        StorePixel(dst + 4 * i, BlendPremultiplied(LoadPixel(src + 4 * i), LoadPixel(dst + 4 * i), constantAlpha));
}


// The premultiplied blend, eight pixels per step; AVX2 unpacks and packs within
// each 16-byte half, so the pixel order comes out as it went in.
__attribute__((target("avx2"))) inline __m256i DivideBy255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

template <bool kScale>
__attribute__((target("avx2"))) inline void Premultiplied4(__m256i s, __m256i d, __m256i constantAlpha,
                                                            __m256i& scaled, __m256i& rest) {
    scaled = kScale ? DivideBy255x16(_mm256_mullo_epi16(s, constantAlpha)) : s;
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(scaled, 0xFF), 0xFF);
    rest = DivideBy255x16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

template <bool kScale>
__attribute__((target("avx2"))) void BlendPremultipliedRowAvx2(unsigned char* dst, const unsigned char* src,
                                                                int count, uint32_t constantAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c = _mm256_set1_epi16(static_cast<short>(constantAlpha));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * i));
        __m256i scaledLow, restLow, scaledHigh, restHigh;
        Premultiplied4<kScale>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), c, scaledLow, restLow);
        Premultiplied4<kScale>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), c, scaledHigh,
                               restHigh);
        const __m256i sum = _mm256_adds_epu8(_mm256_packus_epi16(scaledLow, scaledHigh),
                                             _mm256_packus_epi16(restLow, restHigh));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), sum);
    }
    BlendPremultipliedRowSse2<kScale>(dst + 4 * i, src + 4 * i, count - i, constantAlpha);
}

#endif

}  // namespace

uint32_t BlendPremultiplied(uint32_t s, uint32_t d, uint32_t constantAlpha) {
    uint32_t scaled[4];
    for (int i = 0; i < 4; ++i)
        scaled[i] = constantAlpha == 255 ? ByteOf(s, i) : DivideBy255(ByteOf(s, i) * constantAlpha);
    const uint32_t inverse = 255 - scaled[3];
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i)
        result |= std::min<uint32_t>(255, scaled[i] + DivideBy255(ByteOf(d, i) * inverse)) << (8 * i);
    return result;
}

void CopyPixelRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src, ptrdiff_t srcStride,
                   size_t rowBytes, int rows) {
    if (rows <= 0 || rowBytes == 0) return;
    if (dstStride == srcStride && static_cast<size_t>(dstStride < 0 ? -dstStride : dstStride) == rowBytes) {
        // Back to back: one block from the row lowest in memory.
        const ptrdiff_t first = dstStride < 0 ? (rows - 1) * dstStride : 0;
        std::memcpy(dst + first, src + first, rowBytes * static_cast<size_t>(rows));
        return;
    }
    if (dstStride < 0 && srcStride < 0) {
        // Bottom-up in both: walk upwards through memory.
        dst += (rows - 1) * dstStride;
        src += (rows - 1) * srcStride;
        dstStride = -dstStride;
        srcStride = -srcStride;
    }
    // Rows after each other lie in other cache lines, and often in another
    // page: fetch the start of a row a few rows ahead.
    for (int y = 0; y < rows; ++y, dst += dstStride, src += srcStride) {
        PrefetchRow(dst, dstStride, true);
        PrefetchRow(src, srcStride, false);
        if (rowBytes <= kShortRowBytes)
            CopyPixels(reinterpret_cast<const uint32_t*>(src), reinterpret_cast<uint32_t*>(dst),
                       static_cast<int>(rowBytes / 4));
        else
            std::memcpy(dst, src, rowBytes);
    }
}

void StreamPixelRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src, ptrdiff_t srcStride,
                     size_t rowBytes, int rows) {
    if (s_road == SpanRoad::Portable || rows <= 0 || rowBytes == 0)
        return CopyPixelRows(dst, dstStride, src, srcStride, rowBytes, rows);
    const size_t count = rowBytes / 4;
    if (dstStride == srcStride && static_cast<size_t>(dstStride < 0 ? -dstStride : dstStride) == rowBytes) {
        // Rows back to back: one span.
        const ptrdiff_t first = dstStride < 0 ? (rows - 1) * dstStride : 0;
        StreamPixels(reinterpret_cast<const uint32_t*>(src + first), reinterpret_cast<uint32_t*>(dst + first),
                     count * static_cast<size_t>(rows));
    } else {
        for (int y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
            StreamPixels(reinterpret_cast<const uint32_t*>(src), reinterpret_cast<uint32_t*>(dst), count);
    }
    EndStreamedCopy();
}

void FillPixelRows(unsigned char* dst, ptrdiff_t stride, int count, int rows, uint32_t value) {
    if (count <= 0) return;
#if defined(__x86_64__)
    if (s_road >= SpanRoad::Avx2) return FillRowsAvx2(dst, stride, count, rows, value);
    if (s_road == SpanRoad::Sse2) return FillRowsSse2(dst, stride, count, rows, value);
#endif
    for (int y = 0; y < rows; ++y, dst += stride)
        for (int i = 0; i < count; ++i) StorePixel(dst + 4 * i, value);
}

void BlendPixelRow(unsigned char* dst, const unsigned char* src, int count, uint32_t alpha) {
    // The span blend's loops, with the road chosen here.
    BlendSpans(reinterpret_cast<const uint32_t*>(src), alpha, nullptr, 0, reinterpret_cast<uint32_t*>(dst), count,
               s_road);
}

void BlendPremultipliedPixelRow(unsigned char* dst, const unsigned char* src, int count, uint32_t constantAlpha) {
#if defined(__x86_64__)
    const bool scale = constantAlpha != 255;
    if (s_road >= SpanRoad::Avx2)
        return scale ? BlendPremultipliedRowAvx2<true>(dst, src, count, constantAlpha)
                     : BlendPremultipliedRowAvx2<false>(dst, src, count, constantAlpha);
    if (s_road == SpanRoad::Sse2)
        return scale ? BlendPremultipliedRowSse2<true>(dst, src, count, constantAlpha)
                     : BlendPremultipliedRowSse2<false>(dst, src, count, constantAlpha);
#endif
    for (int i = 0; i < count; ++i)
        StorePixel(dst + 4 * i, BlendPremultiplied(LoadPixel(src + 4 * i), LoadPixel(dst + 4 * i), constantAlpha));
}

SpanRoad SetPixelRowsRoad(SpanRoad road) {
    const SpanRoad previous = s_road;
    s_road = std::min(road, s_best);
    return previous;
}
