// The first frame of a GIF through giflib, placed on the logical screen.
// The picture has alpha when the frame has a transparent colour or leaves
// part of the screen uncovered; such pixels are transparent black.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "ImageCodecs.h"

namespace {

// Borrows the bytes, which must outlive the decoder. position never passes size, so the
// subtraction in ReadFromMemory cannot wrap.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Giflib's read callback. Near the end it hands over what is left, 2 bytes when 4 are wanted at
// position 8 of 10, and giflib takes the short count as a read error.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t left = reader->size - reader->position;
    const size_t count = std::min(left, size_t(wanted > 0 ? wanted : 0));
    std::memcpy(buffer, reader->data + reader->position, count);
    reader->position += count;
    return int(count);
}

// Closes the decoder on each return of DecodeGif after a successful open. It is declared after the
// reader, so it is destroyed first.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int error;
        DGifCloseFile(gif, &error);
    }
};

// Reads records up to the first image descriptor, keeping the transparent
// colour of a graphics control block met on the way (-1 when none).
bool SkipToFirstImage(GifFileType* gif, int* transparent) {
    *transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        // Reading the descriptor fills gif->Image, which the later steps use, and leaves the
        // stream at the frame's pixel data.
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code;
        GifByteType* block;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        // The first byte of a block is its length and the data follows it. A later control block
        // replaces the value of an earlier one.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            GraphicsControlBlock control;
            if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_ERROR) {
                *transparent = control.TransparentColor;
            }
        }
        // The remaining sub-blocks must be read up to the null block, or the next record would be
        // looked for inside the extension.
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        }
    }
}

// The frame's colour indices, rows in picture order.
bool ReadIndices(GifFileType* gif, std::vector<GifPixelType>* indices) {
    const int width = gif->Image.Width, height = gif->Image.Height;
    // The caller has already checked the frame's size against the decode limit, which bounds this
    // allocation.
    indices->assign(size_t(width) * size_t(height), 0);
    auto readRow = [&](int y) {
        return DGifGetLine(gif, indices->data() + size_t(y) * size_t(width), width) != GIF_ERROR;
    };
    if (!gif->Image.Interlace) {
        for (int y = 0; y < height; ++y) {
            if (!readRow(y)) return false;
        }
        return true;
    }
    // Interlaced rows arrive in four passes. For height 10 these are rows 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            if (!readRow(y)) return false;
        }
    }
    return true;
}

void PaintFrame(const GifFileType* gif, const std::vector<GifPixelType>& indices, int transparent,
                DecodedImage* image) {
    // The frame's own colour table takes precedence over the screen's.
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    const int bytes = image->bitsPerPixel / 8;
    const GifImageDesc& frame = gif->Image;
    for (int y = 0; y < frame.Height; ++y) {
        // Stays inside the picture because DecodeGif makes it large enough to hold the frame at
        // its offset.
        uint8_t* out = image->Row(frame.Top + y) + size_t(frame.Left) * bytes;
        const GifPixelType* in = indices.data() + size_t(y) * size_t(frame.Width);
        for (int x = 0; x < frame.Width; ++x, out += bytes) {
            const int index = in[x];
            if (index == transparent) continue;  // stays transparent black
            if (map && index < map->ColorCount) {
                const GifColorType& colour = map->Colors[index];
                out[0] = colour.Blue;
                out[1] = colour.Green;
                out[2] = colour.Red;
            } else if (!map) {
                // No colour table at all: the indices as grey levels.
                out[0] = out[1] = out[2] = GifByteType(index);
            }
            // Painted pixels become opaque; those skipped above or outside the frame keep alpha 0.
            if (bytes == 4) out[3] = 0xFF;
        }
    }
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* image) {
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif) return false;
    GifCloser closer{gif};
    // The logical screen is the picture's least size: refused before any
    // record is read.
    if (gif->SWidth > kMaxImageSide || gif->SHeight > kMaxImageSide ||
        int64_t(gif->SWidth) * gif->SHeight > kMaxImagePixels)
        return false;

    int transparent;
    if (!SkipToFirstImage(gif, &transparent)) return false;
    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || !FitsDecodeLimit(frame.Width, frame.Height)) {
        return false;
    }
    // A frame that sticks out of the screen enlarges the picture: screen width 100 with a frame 20
    // wide at 90 gives 110. The sums use 64 bits so they cannot overflow, and the enlarged size is
    // checked again.
    const int64_t width = std::max<int64_t>(gif->SWidth, int64_t(frame.Left) + frame.Width);
    const int64_t height = std::max<int64_t>(gif->SHeight, int64_t(frame.Top) + frame.Height);
    if (!FitsDecodeLimit(width, height)) return false;

    std::vector<GifPixelType> indices;
    if (!ReadIndices(gif, &indices)) return false;
    const bool covers = frame.Left == 0 && frame.Top == 0 && frame.Width == width &&
                        frame.Height == height;
    const bool alpha = transparent != NO_TRANSPARENT_COLOR || !covers;
    // Allocated only once the rows have been read, so a failed decode leaves the caller's image
    // untouched.
    AllocateDecodedImage(image, int(width), int(height), alpha ? 32 : 24);
    PaintFrame(gif, indices, transparent, image);
    return true;
}
