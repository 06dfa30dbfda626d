#include "StreamingCopy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "SpanBlend.h"

namespace {

#if defined(__SSE2__)
// One cache line of 16 pixels, streamed to a line of `to`.
inline void StreamLine(const uint32_t* from, uint32_t* to) {
    for (int i = 0; i < 16; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
}
#endif

}  // namespace

void StreamPixels(const uint32_t* from, uint32_t* to, size_t count) {
#if defined(__SSE2__)
    // The lines at the ends, which the span may share with its neighbours,
    // take plain stores; whole lines between them are streamed.
    const uintptr_t address = reinterpret_cast<uintptr_t>(to);
    const size_t head = ((64 - (address & 63)) & 63) / 4;
    if (address % 4 == 0 && count >= head + 16) {
        CopyPixels(from, to, static_cast<int>(head));
        size_t i = head;
        for (; i + 16 <= count; i += 16) StreamLine(from + i, to + i);
        CopyPixels(from + i, to + i, static_cast<int>(count - i));
        return;
    }
#endif
    std::memcpy(to, from, count * 4);
}

void EndStreamedCopy() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}
