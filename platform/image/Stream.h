// The small part of COM's IStream that image loading reads: a stream over a
// global memory block with Read, Seek and Stat, reference-counted.
#pragma once

#include "GlobalMemory.h"

typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER;

// Origins of IStream::Seek.
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

// Flags of IStream::Stat; names are never given, so both mean the same.
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

#define STGTY_STREAM 2

#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009)
#define STG_E_INVALIDFLAG ((HRESULT)0x800300FF)

typedef struct tagSTATSTG {
    char* pwcsName;  // always null
    DWORD type;      // STGTY_STREAM
    ULARGE_INTEGER cbSize;
} STATSTG;

class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    // Frees the object when the last reference goes; returns the count left.
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IStream : public IUnknown {
public:
    // Copies up to `bytes` bytes from the current position and moves past
    // them; *read (when not null) receives the count. S_OK when all were
    // read, S_FALSE at the end of the stream.
    virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* read) = 0;
    // Moves the position relative to STREAM_SEEK_SET, _CUR or _END; a
    // position before the start fails with STG_E_INVALIDFUNCTION. Positions
    // past the end are allowed and read nothing.
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    // The stream's size and type.
    virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};
typedef IStream* LPSTREAM;

// A stream over the whole of a live global block, at position 0, its size the
// block's size at each read. With deleteOnRelease the block is freed when the
// last reference goes. A null block, or one that is not live, gives
// E_INVALIDARG; a null result pointer E_INVALIDARG; a stream that cannot be
// made E_OUTOFMEMORY. On failure *stream is null and the block is left alone.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream);

// Test seams. The next `count` stream creations fail with E_OUTOFMEMORY.
void SetStreamCreationFailures(int count);
// Streams made and not yet released.
int GetLiveStreamCount();
