#include "DibPixelOps.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// -1 not yet known, 1 SSE2 works, 0 it does not. Written without a lock: a
// second probe on another thread would write the same answer.
int s_sse2State = -1;

bool ProbeSse2() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

// One 16-byte block of four copies of value, stored without alignment.
inline void StoreBlock(BYTE* dest, DWORD value) {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_set1_epi32(static_cast<int>(value)));
#else
    const DWORD block[4] = {value, value, value, value};
    std::memcpy(dest, block, sizeof(block));
#endif
}

// Unaligned loads and stores are used, so neither pointer has to lie on a 16-byte boundary.
inline void CopyOneBlock(BYTE* dest, const BYTE* src) {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
#else
    std::memcpy(dest, src, 16);
#endif
}

// `blocks` 16-byte blocks in ascending order, four per loop step.
void CopyBlocks(BYTE* dest, const BYTE* src, int blocks) {
    int i = 0;
    for (; i + 4 <= blocks; i += 4) {
        CopyOneBlock(dest + 16 * i, src + 16 * i);
        CopyOneBlock(dest + 16 * i + 16, src + 16 * i + 16);
        CopyOneBlock(dest + 16 * i + 32, src + 16 * i + 32);
        CopyOneBlock(dest + 16 * i + 48, src + 16 * i + 48);
    }
    for (; i < blocks; ++i) CopyOneBlock(dest + 16 * i, src + 16 * i);
}

}  // namespace

BOOL IsSse2Available() {
    if (s_sse2State == -1) s_sse2State = ProbeSse2() ? 1 : 0;
    return s_sse2State == 1;
}

// Forces the path taken: 1 selects the block routines, 0 the plain ones, and -1 makes the next
// query probe again. The returned value lets the caller put the earlier state back.
int SetSse2ProbeResult(int result) {
    const int previous = s_sse2State;
    s_sse2State = result;
    return previous;
}

void FillDwordsStosd(void* pDest, DWORD value, int nBytes) {
    // A length that is not a multiple of 4 is refused whole, so no partial value is written.
    if (nBytes <= 0 || nBytes % 4 != 0) return;
    BYTE* dest = static_cast<BYTE*>(pDest);
    for (int offset = 0; offset < nBytes; offset += 4) std::memcpy(dest + offset, &value, 4);
}

void FillDwordsSse(void* pDest, DWORD value, int nBytes) {
    if (nBytes <= 0) return;
    BYTE* dest = static_cast<BYTE*>(pDest);
    const int blocks = nBytes / 16;
    for (int i = 0; i < blocks; ++i) StoreBlock(dest + 16 * i, value);
    // The tail after the last full block is filled by fours: 40 bytes make 2 blocks, and the
    // remaining 8 take two more values.
    FillDwordsStosd(dest + 16 * blocks, value, nBytes - 16 * blocks);
}

void FillDwords(void* pDest, DWORD value, int nBytes) {
    if (IsSse2Available())
        FillDwordsSse(pDest, value, nBytes);
    else
        FillDwordsStosd(pDest, value, nBytes);
}

void CopyBlockSse(void* pDest, const void* pSrc, int nBytes) {
    if (nBytes <= 0) return;
    BYTE* dest = static_cast<BYTE*>(pDest);
    const BYTE* src = static_cast<const BYTE*>(pSrc);
    const int blocks = nBytes / 16;
    CopyBlocks(dest, src, blocks);
    const int rest = nBytes - 16 * blocks;
    if (rest != 0) std::memcpy(dest + 16 * blocks, src + 16 * blocks, static_cast<size_t>(rest));
}

void CopyBlock(void* pDest, const void* pSrc, int nBytes) {
    if (nBytes <= 0) return;
    if (IsSse2Available())
        CopyBlockSse(pDest, pSrc, nBytes);
    else
        std::memcpy(pDest, pSrc, static_cast<size_t>(nBytes));
}
