// Image files made on the spot for decoder tests, written with the same
// libraries the decoders read them with (BMP by hand).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// PNG through libpng's simplified writer. `format` is a PNG_FORMAT_* value;
// `pixels` hold rows of that format, top first. With a colour map, `pixels`
// are indices into `colormap` (entries of `format` without the map flag).
Bytes MakePng(int width, int height, uint32_t format, const Bytes& pixels,
              const Bytes& colormap = {}, int colormapEntries = 0);

// JPEG at quality 100 from rows of R, G, B (or grey with components 1).
Bytes MakeJpeg(int width, int height, int components, const Bytes& pixels);

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparentIndex = -1;  // -1: no graphics control block
    Bytes indices;              // width * height, rows top first
};
// A GIF with a global colour map of R, G, B triples (a power of two of them).
Bytes MakeGif(int screenWidth, int screenHeight, const Bytes& colormap,
              const std::vector<GifFrame>& frames);

// A little-endian byte writer for hand-made files.
struct ByteWriter {
    Bytes bytes;
    ByteWriter& U8(uint32_t v);
    ByteWriter& U16(uint32_t v);
    ByteWriter& U32(uint32_t v);
    ByteWriter& Raw(const Bytes& more);
    ByteWriter& Zeros(size_t count);
};

// A BMP: file header, an info header of infoSize bytes (12 for the OS/2 core
// header, else 40 or more, masks placed as the size asks), the palette
// (B, G, R, 0 quads; triples for the core header) and rows as given (already
// padded, in file order).
struct BmpLayout {
    int infoSize = 40;
    int width = 0, height = 0;
    int bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;  // written after a 40-byte header, else inside
    Bytes palette;
    Bytes rows;
};
Bytes MakeBmp(const BmpLayout& layout);
