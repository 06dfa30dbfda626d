/*
 * Encodes a 32-bit surface as PNG in memory and, on request, writes the result to a file. Pixels
 * are first packed to three bytes each; libpng then runs twice over the packed copy, once to learn
 * the size and once to fill the buffer. The file is opened only after encoding succeeded, so a
 * failed encode leaves an existing file as it was.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstring>

#include "ImageFileAccess.h"

namespace {

// The surface's pixels as rows of bytes B, G, R, top row first.
std::vector<uint8_t> PackBgr(const PixelSurface& surface) {
    const size_t rowBytes = size_t(surface.width) * 3;
    std::vector<uint8_t> packed(rowBytes * size_t(surface.height));
    const auto* top = reinterpret_cast<const uint8_t*>(surface.topRow);
    for (int y = 0; y < surface.height; ++y) {
        const uint8_t* in = top + ptrdiff_t(y) * surface.strideBytes;
        uint8_t* out = packed.data() + rowBytes * size_t(y);
        // Four bytes in, three out: pixel 2 is read at byte 8 and written at byte 6.
        for (int x = 0; x < surface.width; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
    }
    return packed;
}

}  // namespace

bool EncodePixelSurfacePng(const PixelSurface& surface, std::vector<uint8_t>* png) {
    png->clear();
    if (!surface.topRow || surface.width <= 0 || surface.height <= 0) return false;
    const std::vector<uint8_t> packed = PackBgr(surface);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.width);
    image.height = png_uint_32(surface.height);
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // This is a macro that takes the addresses of image and size itself, hence no ampersands. Row
    // stride 0 means tightly packed rows.
    if (!png_image_write_get_memory_size(image, size, 0, packed.data(), 0, nullptr)) {
        return false;
    }
    png->resize(size);
    if (!png_image_write_to_memory(&image, png->data(), &size, 0, packed.data(), 0, nullptr)) {
        png->clear();
        return false;
    }
    png->resize(size);
    return true;
}

bool SavePixelSurfacePng(const PixelSurface& surface, const char* path) {
    std::vector<uint8_t> png;
    return path && EncodePixelSurfacePng(surface, &png) &&
           WriteImageFileBytes(path, png.data(), png.size());
}
