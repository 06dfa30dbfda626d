/*
 * Builds complete PNG, JPEG, GIF and BMP files in memory from raw pixels and returns the bytes.
 * The first three formats go through libpng, libjpeg and giflib, and giflib hands its output back
 * through a callback that appends to the result. BMP bytes are laid out by hand with ByteWriter,
 * headers first, because the file header must state where the rows start.
 */
#include "ImageFixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>

Bytes MakePng(int width, int height, uint32_t format, const Bytes& pixels,
              const Bytes& colormap, int colormapEntries) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    image.colormap_entries = png_uint_32(colormapEntries);
    const void* map = colormap.empty() ? nullptr : colormap.data();
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the encoded size, which the second call then needs
    // for its allocation. Row stride 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map)) {
        throw std::runtime_error(image.message);
    }
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, map)) {
        throw std::runtime_error(image.message);
    }
    png.resize(size);
    return png;
}

Bytes MakeJpeg(int width, int height, int components, const Bytes& pixels) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. Quality comes after them
    // because they would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) +
                       size_t(info.next_scanline) * size_t(width) * size_t(components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocates out with malloc and settles out and size in jpeg_finish_compress, so the
    // copy waits for it and the buffer is released with free.
    Bytes jpeg(out, out + size);
    free(out);
    return jpeg;
}

namespace {

// UserData is the vector given to EGifOpen. giflib takes a return value other than length as a
// failed write.
int WriteToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<Bytes*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

void Check(int result) {
    if (result == GIF_ERROR) throw std::runtime_error("giflib failed");
}

}  // namespace

Bytes MakeGif(int screenWidth, int screenHeight, const Bytes& colormap,
              const std::vector<GifFrame>& frames) {
    Bytes bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToBytes, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    const int colours = int(colormap.size() / 3);
    ColorMapObject* map = GifMakeMapObject(colours, nullptr);
    for (int i = 0; i < colours; ++i) {
        map->Colors[i] = {colormap[3 * i], colormap[3 * i + 1], colormap[3 * i + 2]};
    }
    // EGifPutScreenDesc writes the signature that holds the version, so the version is chosen
    // before it.
    EGifSetGifVersion(gif, true);
    Check(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, map));
    for (const GifFrame& frame : frames) {
        if (frame.transparentIndex >= 0) {
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, frame.transparentIndex};
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&control, extension);
            // A graphics control block applies to the image after it, so it must precede the
            // descriptor.
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension));
        }
        Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                               frame.interlaced, nullptr));
        auto putRow = [&](int y) {
            Check(EGifPutLine(gif,
                              const_cast<GifPixelType*>(frame.indices.data()) + y * frame.width,
                              frame.width));
        };
        if (frame.interlaced) {
            // Interlaced rows are stored in four passes. For height 10 the order is 0 8, then 4,
            // then 2 6, then 1 3 5 7 9.
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = start[pass]; y < frame.height; y += step[pass]) putRow(y);
            }
        } else {
            for (int y = 0; y < frame.height; ++y) putRow(y);
        }
    }
    GifFreeMapObject(map);
    // Closing writes the trailer through WriteToBytes, so bytes is complete only after this call.
    Check(EGifCloseFile(gif, &error));
    return bytes;
}

ByteWriter& ByteWriter::U8(uint32_t v) {
    bytes.push_back(uint8_t(v));
    return *this;
}
ByteWriter& ByteWriter::U16(uint32_t v) { return U8(v).U8(v >> 8); }
// Low half first: 0x12345678 is split into 0x5678 and 0x1234 and comes out as 78 56 34 12.
ByteWriter& ByteWriter::U32(uint32_t v) { return U16(v).U16(v >> 16); }
ByteWriter& ByteWriter::Raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}
ByteWriter& ByteWriter::Zeros(size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
}

Bytes MakeBmp(const BmpLayout& layout) {
    ByteWriter header;
    if (layout.infoSize == 12) {
        header.U32(12).U16(uint32_t(layout.width)).U16(uint32_t(layout.height)).U16(1).U16(
            uint32_t(layout.bitCount));
    } else {
        header.U32(uint32_t(layout.infoSize))
            .U32(uint32_t(layout.width))
            .U32(uint32_t(layout.height))
            .U16(1)
            .U16(uint32_t(layout.bitCount))
            .U32(layout.compression)
            .U32(uint32_t(layout.rows.size()))
            .U32(2835)
            .U32(2835)
            .U32(0)
            .U32(0);
        // The fields above fill 40 bytes. Three masks after a 40-byte header make 52, with no
        // padding; four masks inside a 108-byte header make 56, followed by 52 zeros.
        for (uint32_t mask : layout.masks) header.U32(mask);
        // Pad a longer header to its size after the masks it holds.
        const size_t wanted = size_t(layout.infoSize) + (layout.infoSize == 40 ? layout.masks.size() * 4 : 0);
        if (header.bytes.size() < wanted) header.Zeros(wanted - header.bytes.size());
    }
    header.Raw(layout.palette);
    ByteWriter file;
    // The file header takes 14 bytes, so a 40-byte info header without masks or palette puts the
    // rows at 54.
    const size_t offset = 14 + header.bytes.size();
    file.U8('B').U8('M').U32(uint32_t(offset + layout.rows.size())).U32(0).U32(uint32_t(offset));
    file.Raw(header.bytes).Raw(layout.rows);
    return file.bytes;
}
