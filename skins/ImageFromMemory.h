// Decoding an image held in memory the way the image class takes it: the
// bytes copied into movable global memory and read through a stream over it.
#pragma once

#include <cstddef>

#include "platform/image/CImage.h"

enum class MemoryImageLoad {
    NoMemory,   // the global memory could not be allocated
    NoStream,   // no stream could be made over it (the memory is freed again)
    Attempted,  // the image was loaded from the stream, successfully or not
};

MemoryImageLoad LoadImageFromMemory(ATL::CImage& image, const void* bytes, size_t size);
