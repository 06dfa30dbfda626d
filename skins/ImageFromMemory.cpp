/*
 * Copies the caller's bytes into global memory and lets the image decode them through a stream;
 * whether decoding worked is told by the image, not by the result.
 */
#include "ImageFromMemory.h"

#include <cstring>

#include "platform/image/GlobalMemory.h"
#include "platform/image/Stream.h"

MemoryImageLoad LoadImageFromMemory(ATL::CImage& image, const void* bytes, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return MemoryImageLoad::NoMemory;
    if (size > 0) {
        std::memcpy(GlobalLock(memory), bytes, size);
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    // TRUE hands the memory to the stream, whose last Release frees it, so it is freed here only
    // when no stream was made.
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return MemoryImageLoad::NoStream;
    }
    image.Load(stream);
    stream->Release();
    return MemoryImageLoad::Attempted;
}
