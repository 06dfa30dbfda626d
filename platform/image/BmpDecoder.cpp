// Windows and OS/2 bitmap files: core (12-byte) and info headers of 40 bytes
// and more, 1, 4 and 8 bits with a colour table, 16 and 32 bits plain or
// with bit fields, 24 bits; bottom-up and top-down. Compressed (RLE) files
// are not read. 32-bit files have alpha only when their bit fields give an
// alpha mask; plain 32-bit files carry no alpha, as Windows reads them.
#include <algorithm>
#include <array>
#include <bit>

#include "ImageCodecs.h"

namespace {

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;

// The two bytes are joined low byte first, so the result depends neither on the host's byte order
// nor on p being aligned.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// ReadLayout fills this from the headers and DefaultMasks completes it for plain files; DecodeRow
// then reads it without changing it. The sizes are 64 bits wide so that negating a height of
// -2147483648 cannot overflow.
struct BmpLayout {
    int64_t width = 0;
    int64_t height = 0;  // negative: top-down
    int bitCount = 0;
    uint32_t compression = kBiRgb;
    // A zero mask means that the channel is absent, and it then decodes as 0.
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::vector<std::array<uint8_t, 3>> palette;  // B, G, R
    size_t pixelOffset = 0;
};

// One channel of a bit-field pixel, scaled to 8 bits.
struct ChannelField {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;

    explicit ChannelField(uint32_t m) : mask(m) {
        // An absent channel keeps a maximum of 0, which From must never divide by.
        if (!mask) return;
        // For the mask 0x7C00 the shift is 10 and the maximum 0x7C00 >> 10 = 31.
        shift = std::countr_zero(mask);
        maximum = mask >> shift;
    }
    uint8_t From(uint32_t pixel) const {
        if (!mask) return 0;
        // Scales 0..maximum to 0..255, rounding down: 16 of 31 gives 4080 / 31 = 131. The product
        // needs 64 bits because a mask may be up to 32 bits wide.
        return uint8_t(uint64_t((pixel & mask) >> shift) * 255u / maximum);
    }
};

bool ReadPalette(const uint8_t* data, size_t size, size_t offset, size_t count, size_t entryBytes,
                 BmpLayout* layout) {
    // The first test keeps size - offset from wrapping below zero. Dividing the room, rather than
    // multiplying the count, keeps a huge count from overflowing.
    if (offset > size || count > (size - offset) / entryBytes) return false;
    layout->palette.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + offset + i * entryBytes;
        // Entries of four bytes lose their last byte here; only the colour is kept.
        layout->palette[i] = {entry[0], entry[1], entry[2]};
    }
    return true;
}

bool ReadLayout(const uint8_t* data, size_t size, BmpLayout* layout) {
    // The smallest readable file has 14 + 12 = 26 bytes, which covers every field read for a core
    // header.
    if (size < kFileHeaderSize + 12) return false;
    layout->pixelOffset = Read32(data + 10);
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t infoSize = Read32(info);
    size_t paletteEntryBytes = 4;
    size_t paletteCount = 0;
    size_t afterHeader = kFileHeaderSize + infoSize;
    if (infoSize == 12) {
        layout->width = Read16(info + 4);
        layout->height = Read16(info + 6);
        layout->bitCount = Read16(info + 10);
        // Core headers have no compression or colour count, so the defaults stand: plain pixels
        // and a full-size table of three-byte entries.
        paletteEntryBytes = 3;
    } else if (infoSize >= 40 && size >= kFileHeaderSize + 40) {
        // The cast through int32_t keeps the sign, which for the height carries the row order.
        layout->width = int32_t(Read32(info + 4));
        layout->height = int32_t(Read32(info + 8));
        layout->bitCount = Read16(info + 14);
        layout->compression = Read32(info + 16);
        paletteCount = Read32(info + 32);
        const bool fields =
            layout->compression == kBiBitfields || layout->compression == kBiAlphaBitfields;
        // Longer headers hold the masks (alpha from 56 bytes on); a 40-byte
        // header is followed by them when the compression asks for them.
        const size_t maskCount = infoSize > 40 ? std::min<size_t>((infoSize - 40) / 4, 4)
                                 : !fields    ? 0
                                 : layout->compression == kBiAlphaBitfields ? 4
                                                                            : 3;
        const size_t masksAt = kFileHeaderSize + 40;
        // A header size of 52 gives three masks and 56 or more gives four. The header's claimed
        // size may exceed the file, so the masks are checked against the real size.
        if (size < masksAt + maskCount * 4) return false;
        for (size_t i = 0; i < maskCount; ++i) layout->masks[i] = Read32(data + masksAt + i * 4);
        // Only after a 40-byte header do the masks lie outside the header, which moves the colour
        // table on by 12 or 16 bytes. Longer headers already count them in infoSize.
        if (infoSize == 40) afterHeader += maskCount * 4;
    } else {
        return false;
    }
    if (layout->bitCount <= 8) {
        // Without a count the table is full size, but no longer than the
        // room before the pixels, which some writers leave short.
        const size_t full = size_t(1) << layout->bitCount;
        // With the table at 54 and the pixels at 118 there is room for 64 / 4 = 16 entries, even
        // if an 8-bit file would have 256.
        const size_t room = layout->pixelOffset > afterHeader
                                ? (layout->pixelOffset - afterHeader) / paletteEntryBytes
                                : 0;
        paletteCount = std::min(paletteCount == 0 ? full : paletteCount, std::min(full, room));
        if (!ReadPalette(data, size, afterHeader, paletteCount, paletteEntryBytes, layout)) {
            return false;
        }
    }
    return true;
}

// Checked before any pixel is touched: DecodeRow relies on the bit count being one of these, for
// instance when it divides 8 by it.
bool IsSupported(const BmpLayout& layout) {
    switch (layout.bitCount) {
    case 1: case 4: case 8: case 24: return layout.compression == kBiRgb;
    case 16: case 32:
        return layout.compression == kBiRgb || layout.compression == kBiBitfields ||
               layout.compression == kBiAlphaBitfields;
    default: return false;
    }
}

// Plain 16- and 32-bit files have fixed masks and no alpha.
void DefaultMasks(BmpLayout* layout) {
    // Files with bit fields keep the masks that ReadLayout found.
    if (layout->compression != kBiRgb) return;
    if (layout->bitCount == 16) {
        layout->masks[0] = 0x7C00, layout->masks[1] = 0x03E0, layout->masks[2] = 0x001F;
    } else if (layout->bitCount == 32) {
        layout->masks[0] = 0xFF0000, layout->masks[1] = 0xFF00, layout->masks[2] = 0xFF;
    }
    // A longer header may hold an alpha mask although its pixels are plain; clearing it keeps
    // DecodeBmp from choosing a picture with alpha.
    layout->masks[3] = 0;
}

void DecodeRow(const BmpLayout& layout, const uint8_t* in, DecodedImage* image, int y) {
    uint8_t* out = image->Row(y);
    const int bytes = image->bitsPerPixel / 8;
    const int width = image->width;
    if (layout.bitCount <= 8) {
        const int bits = layout.bitCount;
        const int perByte = 8 / bits;
        const uint8_t mask = uint8_t((1 << bits) - 1);
        for (int x = 0; x < width; ++x, out += bytes) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - bits * (x % perByte + 1);
            const size_t index = (in[x / perByte] >> shift) & mask;
            // The table may be shorter than the bit count allows. An index past its end leaves the
            // pixel as it was allocated.
            if (index < layout.palette.size()) {
                out[0] = layout.palette[index][0];
                out[1] = layout.palette[index][1];
                out[2] = layout.palette[index][2];
            }
        }
    } else if (layout.bitCount == 24) {
        for (int x = 0; x < width; ++x, out += 3, in += 3) {
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
        }
    } else {
        const ChannelField red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]),
            alpha(layout.masks[3]);
        const int inBytes = layout.bitCount / 8;
        for (int x = 0; x < width; ++x, out += bytes, in += inBytes) {
            const uint32_t pixel = inBytes == 2 ? Read16(in) : Read32(in);
            out[0] = blue.From(pixel);
            out[1] = green.From(pixel);
            out[2] = red.From(pixel);
            // A 16-bit file is decoded to 24 bits even if it has an alpha mask, so there is no
            // fourth byte to write for it.
            if (bytes == 4) out[3] = alpha.From(pixel);
        }
    }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image) {
    BmpLayout layout;
    if (!ReadLayout(data, size, &layout) || !IsSupported(layout)) return false;
    const bool topDown = layout.height < 0;
    const int64_t height = topDown ? -layout.height : layout.height;
    // The row size below is a divisor, so a width of zero must not get past this point.
    if (!FitsDecodeLimit(layout.width, height)) return false;
    // Rows are padded to whole groups of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 groups, 12 bytes.
    const size_t rowBytes = size_t((layout.width * layout.bitCount + 31) / 32 * 4);
    // All rows must lie inside the data before the picture is allocated; DecodeRow itself does no
    // bounds checks on its input.
    if (layout.pixelOffset > size || size_t(height) > (size - layout.pixelOffset) / rowBytes) {
        return false;
    }
    // Must come before the alpha test, which reads the mask that this may clear.
    DefaultMasks(&layout);
    const bool alpha = layout.bitCount == 32 && layout.masks[3] != 0;
    AllocateDecodedImage(image, int(layout.width), int(height), alpha ? 32 : 24);
    for (int row = 0; row < int(height); ++row) {
        const uint8_t* in = data + layout.pixelOffset + size_t(row) * rowBytes;
        // Rows are handed over in picture order, top first, so the first row of a bottom-up file
        // goes to the last one.
        DecodeRow(layout, in, image, topDown ? row : int(height) - 1 - row);
    }
    return true;
}
