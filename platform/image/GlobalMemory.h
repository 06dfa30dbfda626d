// Global memory blocks as the Windows kernel hands them out: a handle, locked
// to get at the bytes. Blocks are never moved, so a lock always gives the
// same address; the handle of a fixed block is its address, as on Windows.
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"

typedef size_t SIZE_T;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A block of `bytes` bytes (zero-filled with GMEM_ZEROINIT), or null when it
// cannot be allocated. A block of zero bytes is valid and locks to a pointer
// at which nothing may be read, so that callers copying its size need no
// special case.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's bytes, counting one more lock; null for a handle that is not a
// live block.
LPVOID GlobalLock(HGLOBAL block);
// Counts one lock less. TRUE while the block is still locked, FALSE once it
// is not (or for a handle that is not a live block).
BOOL GlobalUnlock(HGLOBAL block);
// Frees the block, locked or not: null on success, the handle itself when it
// is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes; 0 for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL block);

// Test seams. The next `count` allocations fail.
void SetGlobalAllocFailures(int count);
// Blocks allocated and not yet freed.
int GetLiveGlobalCount();
// Whether the handle is a live block.
bool IsLiveGlobal(HGLOBAL block);

