#include "StreamingCopy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
inline void StreamFour(const uint32_t* from, uint32_t* to) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}
#endif

}  // namespace

void StreamPixels(const uint32_t* from, uint32_t* to, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Pixels up to the first 16-byte boundary, then whole cache lines.
    const int head = static_cast<int>(((16 - (reinterpret_cast<uintptr_t>(to) & 15)) & 15) / 4);
    if (reinterpret_cast<uintptr_t>(to) % 4 == 0 && count - head >= 4) {
        std::memcpy(to, from, static_cast<size_t>(head) * 4);
        for (i = head; i + 16 <= count; i += 16) {
            StreamFour(from + i, to + i);
            StreamFour(from + i + 4, to + i + 4);
            StreamFour(from + i + 8, to + i + 8);
            StreamFour(from + i + 12, to + i + 12);
        }
        for (; i + 4 <= count; i += 4) StreamFour(from + i, to + i);
    }
#endif
    if (i < count) std::memcpy(to + i, from + i, static_cast<size_t>(count - i) * 4);
}

void EndStreamedFrame() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}
