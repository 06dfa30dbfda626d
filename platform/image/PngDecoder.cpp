// PNG through libpng's simplified interface: any bit depth and colour type,
// gamma corrected to sRGB, palettes expanded, 16-bit channels reduced to 8.
#include <png.h>

#include "ImageCodecs.h"

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    // The alpha flag covers alpha channels and tRNS transparency alike.
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!FitsDecodeLimit(png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    AllocateDecodedImage(image, int(png.width), int(png.height), alpha ? 32 : 24);
    // finish_read frees the reader, also when it fails.
    return png_image_finish_read(&png, nullptr, image->pixels.data(), image->stride, nullptr) != 0;
}
