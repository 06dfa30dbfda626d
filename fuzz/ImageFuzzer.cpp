// The image decoders, on their own and behind the image class's load from
// a stream over global memory, as skin images are loaded.
#include <cstring>

#include "platform/image/CImage.h"
#include "platform/image/GlobalMemory.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/Stream.h"

namespace {

void LoadThroughStream(const uint8_t* data, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return;
    if (size > 0) {
        std::memcpy(GlobalLock(memory), data, size);
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return;
    }
    ATL::CImage image;
    image.Load(stream);
    stream->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearImageDecodeLog();
    DecodedImage decoded;
    DecodeImage(data, size, &decoded);
    LoadThroughStream(data, size);
    return 0;
}
