// The pixel loops of the memory bitmap: a 32-bit fill and a block copy, each
// with a path that moves 16 bytes per step when the processor runs SSE2. The
// probe runs once per process and its answer is cached.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/WinTypes.h"

// Whether the processor runs SSE2 instructions. Asked once, then cached.
ZARNFRAME_API BOOL IsSse2Available();

// Writes nBytes / 4 copies of value from pDest upwards (pDest need not be
// aligned). FillDwordsSse when SSE2 is available, else FillDwordsStosd. A
// count that is not positive writes nothing.
ZARNFRAME_API void FillDwords(void* pDest, DWORD value, int nBytes);
// 16-byte blocks of four values, then the rest (4, 8 or 12 bytes) by
// FillDwordsStosd.
ZARNFRAME_API void FillDwordsSse(void* pDest, DWORD value, int nBytes);
// nBytes / 4 values, one 32-bit word at a time; writes nothing at all unless
// nBytes is positive and a multiple of 4.
ZARNFRAME_API void FillDwordsStosd(void* pDest, DWORD value, int nBytes);

// Copies nBytes between areas that do not overlap: CopyBlockSse when SSE2 is
// available, else memcpy. A count that is not positive copies nothing.
ZARNFRAME_API void CopyBlock(void* pDest, const void* pSrc, int nBytes);
// 16-byte blocks in ascending order, then the rest with memcpy.
ZARNFRAME_API void CopyBlockSse(void* pDest, const void* pSrc, int nBytes);

// Test seam: sets the cached probe answer (1 SSE2 works, 0 it does not, -1
// unknown, so that the next IsSse2Available probes again), so that both
// paths of FillDwords and CopyBlock can be run on any machine. Returns the
// answer that was cached before.
ZARNFRAME_API int SetSse2ProbeResult(int result);
