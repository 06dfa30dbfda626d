/*
 * Feeds the decoder pictures built in memory as PNG, JPEG, GIF and BMP and compares size, depth
 * and pixels with values worked out by hand. Sources are given in the byte order of their own
 * format, while decoded pixels are B, G, R with alpha as a fourth byte when the picture has it.
 * Damaged, unknown and oversized input has to be refused, and small files with altered headers
 * stand for huge pictures. The last tests go through files and the decode log; that log is shared
 * by the whole process, so a test that reads it clears it first.
 */
#include "platform/image/ImageDecoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <string>

#include "ImageFixtures.h"
#include "platform/files/FileFaults.h"
#include "tests/support/TempDirectory.h"

namespace {

// The pixel at (x, y) of a decoded image as bytes B, G, R(, A).
Bytes PixelAt(const DecodedImage& image, int x, int y) {
    // The result is as long as a pixel, three or four bytes, so comparing it with a literal checks
    // the depth as well. The coordinates must lie inside the picture.
    const uint8_t* p = image.Row(y) + x * (image.bitsPerPixel / 8);
    return Bytes(p, p + image.bitsPerPixel / 8);
}

DecodedImage Decode(const Bytes& bytes) {
    DecodedImage image;
    // A failure is reported without ending the test, and the image is returned as DecodeImage left
    // it.
    EXPECT_TRUE(DecodeImage(bytes.data(), bytes.size(), &image));
    return image;
}

TEST(ImageDecoderTest, PngDepthFollowsTheSourcesAlpha) {
    // The pixels are listed in PNG order, red first, and the two expected values in decoded order,
    // blue first. Grey is spread over three equal bytes, and an alpha channel in the source is
    // what makes the result 32 bits deep.
    struct Case {
        const char* name;
        uint32_t format;
        Bytes pixels;  // 2 x 1
        int bits;
        Bytes first, second;
    } cases[] = {
        // Straight alpha is kept: colour 200 at alpha 128 stays 200.
        {"rgba", PNG_FORMAT_RGBA, {10, 20, 200, 128, 1, 2, 3, 0}, 32, {200, 20, 10, 128}, {3, 2, 1, 0}},
        {"rgb", PNG_FORMAT_RGB, {10, 20, 30, 40, 50, 60}, 24, {30, 20, 10}, {60, 50, 40}},
        {"grey", PNG_FORMAT_GRAY, {7, 250}, 24, {7, 7, 7}, {250, 250, 250}},
        {"grey+alpha", PNG_FORMAT_GA, {7, 0, 250, 255}, 32, {7, 7, 7, 0}, {250, 250, 250, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = Decode(MakePng(2, 1, c.format, c.pixels));
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.bitsPerPixel, c.bits);
        EXPECT_EQ(image.HasAlpha(), c.bits == 32);
        EXPECT_EQ(PixelAt(image, 0, 0), c.first);
        EXPECT_EQ(PixelAt(image, 1, 0), c.second);
    }
}

TEST(ImageDecoderTest, PngPaletteWithTransparencyDecodesTo32Bits) {
    // Two palette entries of four bytes each; the pixels {0, 1} below are indices into them.
    const Bytes rgbaMap = {255, 0, 0, 255, 0, 0, 255, 0};  // red; blue, transparent
    DecodedImage withTrns = Decode(MakePng(2, 1, PNG_FORMAT_RGBA_COLORMAP, {0, 1}, rgbaMap, 2));
    EXPECT_EQ(withTrns.bitsPerPixel, 32);
    EXPECT_EQ(PixelAt(withTrns, 0, 0), (Bytes{0, 0, 255, 255}));
    // Only the alpha is fixed here, not the colour stored beneath it.
    EXPECT_EQ(PixelAt(withTrns, 1, 0)[3], 0);

    const Bytes rgbMap = {255, 0, 0, 0, 0, 255};
    // The indices are swapped, so the first pixel is entry 1, blue, which reads 255, 0, 0 in
    // decoded order.
    DecodedImage opaque = Decode(MakePng(2, 1, PNG_FORMAT_RGB_COLORMAP, {1, 0}, rgbMap, 2));
    EXPECT_EQ(opaque.bitsPerPixel, 24);
    EXPECT_EQ(PixelAt(opaque, 0, 0), (Bytes{255, 0, 0}));
    EXPECT_EQ(PixelAt(opaque, 1, 0), (Bytes{0, 0, 255}));
}

TEST(ImageDecoderTest, RowsComeTopFirst) {
    // 1 x 3, top red, middle green, bottom blue.
    DecodedImage image = Decode(MakePng(1, 3, PNG_FORMAT_RGB, {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    // Decoded rows are packed: one pixel of three bytes gives 3, not the 4 that a bitmap row would
    // be padded to.
    EXPECT_EQ(image.stride, 3);
    EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 0, 2), (Bytes{255, 0, 0}));
}

TEST(ImageDecoderTest, JpegDecodesTo24BitsNearTheSource) {
    const int w = 16, h = 8;
    Bytes rgb, grey;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // JPEG is lossy, so the picture is one flat colour and the checks below allow a small
            // difference instead of asking for exact bytes.
            rgb.insert(rgb.end(), {uint8_t(200), uint8_t(100), uint8_t(40)});
            grey.push_back(uint8_t(90));
        }
    }
    DecodedImage colour = Decode(MakeJpeg(w, h, 3, rgb));
    ASSERT_EQ(colour.bitsPerPixel, 24);
    EXPECT_EQ(colour.width, w);
    EXPECT_EQ(colour.height, h);
    const Bytes p = PixelAt(colour, 5, 5);
    EXPECT_NEAR(p[0], 40, 4);
    EXPECT_NEAR(p[1], 100, 4);
    EXPECT_NEAR(p[2], 200, 4);

    DecodedImage mono = Decode(MakeJpeg(w, h, 1, grey));
    ASSERT_EQ(mono.bitsPerPixel, 24);
    const Bytes g = PixelAt(mono, 3, 3);
    EXPECT_NEAR(g[0], 90, 2);
    // The three bytes must match exactly despite the lossy coding, because a single grey value is
    // repeated into each of them.
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);

    Bytes cut = MakeJpeg(w, h, 3, rgb);
    // Forty bytes keep the opening marker but cannot hold even one full quantisation table, so
    // decoding has to fail after the format has been recognised.
    cut.resize(40);
    DecodedImage broken;
    EXPECT_FALSE(DecodeImage(cut.data(), cut.size(), &broken));
    // A failed decode leaves an empty image, not the size or rows it had got to.
    EXPECT_EQ(broken.width, 0);
    EXPECT_TRUE(broken.pixels.empty());
}

// Four entries of three bytes, indexed by the GIF frames in the tests below: 0 is red, 1 green, 2
// blue and 3 white.
const Bytes kGifColours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};  // R, G, B, white

TEST(ImageDecoderTest, GifFirstFrameOnlyAndOpaqueWithoutTransparency) {
    // The values are left, top, width, height, interlacing, the transparent index with -1 for
    // none, and then one colour index per pixel. The second frame is all blue, so the red, green
    // and white pixels below can only come from this one.
    GifFrame first{0, 0, 2, 2, false, -1, {0, 1, 2, 3}};
    GifFrame second{0, 0, 2, 2, false, -1, {2, 2, 2, 2}};
    DecodedImage image = Decode(MakeGif(2, 2, kGifColours, {first, second}));
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{0, 255, 0}));
    EXPECT_EQ(PixelAt(image, 0, 1), (Bytes{255, 0, 0}));
    EXPECT_EQ(PixelAt(image, 1, 1), (Bytes{255, 255, 255}));
}

TEST(ImageDecoderTest, GifTransparencyAndUncoveredScreenGiveAlpha) {
    // Index 1 is declared transparent, so the second pixel comes out as four zero bytes instead of
    // green.
    GifFrame keyed{0, 0, 2, 1, false, 1, {0, 1}};
    DecodedImage image = Decode(MakeGif(2, 1, kGifColours, {keyed}));
    ASSERT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{0, 0, 0, 0}));

    // A 1 x 1 frame at (1, 1) of a 3 x 2 screen.
    GifFrame small{1, 1, 1, 1, false, -1, {2}};
    DecodedImage placed = Decode(MakeGif(3, 2, kGifColours, {small}));
    ASSERT_EQ(placed.bitsPerPixel, 32);
    EXPECT_EQ(placed.width, 3);
    EXPECT_EQ(placed.height, 2);
    EXPECT_EQ(PixelAt(placed, 1, 1), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(placed, 0, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(placed, 2, 1), (Bytes{0, 0, 0, 0}));
}

TEST(ImageDecoderTest, GifInterlacedRowsLandInPictureOrder) {
    // An interlaced GIF stores its rows in four passes, and ten rows are enough to reach them all:
    // 0 8, then 4, then 2 6, then 1 3 5 7 9. Rows left in file order would put row 8, colour index
    // 0, where row 1 with index 1 belongs.
    GifFrame frame{0, 0, 1, 10, true, -1, {}};
    for (int y = 0; y < 10; ++y) frame.indices.push_back(uint8_t(y % 4));
    DecodedImage image = Decode(MakeGif(1, 10, kGifColours, {frame}));
    for (int y = 0; y < 10; ++y) {
        const uint8_t* rgb = &kGifColours[3 * (y % 4)];
        EXPECT_EQ(PixelAt(image, 0, y), (Bytes{rgb[2], rgb[1], rgb[0]})) << y;
    }
}

TEST(ImageDecoderTest, GifTooLargeForABitmapIsRefused) {
    GifFrame frame{0, 0, 1, 1, false, -1, {0}};
    // 65535 is the largest side a GIF header can hold. The product, 4,294,836,225 pixels, does not
    // fit a signed 32-bit integer, so the size check must not wrap round.
    const Bytes huge = MakeGif(65535, 65535, kGifColours, {frame});
    DecodedImage image;
    EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), &image));
}

// The CRC of a PNG chunk's type and data.
uint32_t ChunkCrc(const Bytes& typeAndData) {
    // The bitwise form of CRC-32, lowest bit first: it starts from all ones and is inverted at the
    // end, as PNG requires.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : typeAndData) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Highest byte first, as PNG stores its numbers: 23170 is 0x5A82 and is written as 00 00 5A 82.
void PutBigEndian(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
}

// A PNG of the signature, an IHDR for an 8-bit RGBA picture of that size,
// an empty IDAT and IEND: 69 bytes that announce the picture's size.
Bytes PngHeaderOnly(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: length, type, data, CRC. The length counts the data alone, 13 for IHDR,
    // while the CRC also covers the type, which is why those two are joined first.
    auto chunk = [&](const char* type, const Bytes& data) {
        PutBigEndian(png, uint32_t(data.size()));
        // Takes the four letters and leaves out the literal's closing zero.
        Bytes typeAndData(type, type + 4);
        typeAndData.insert(typeAndData.end(), data.begin(), data.end());
        png.insert(png.end(), typeAndData.begin(), typeAndData.end());
        PutBigEndian(png, ChunkCrc(typeAndData));
    };
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // Bit depth 8, colour type 6 for RGBA, then the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IEND", {});
    return png;
}

// A small JPEG whose frame header is made to announce another size.
Bytes JpegAnnouncing(int width, int height) {
    Bytes jpeg = MakeJpeg(8, 8, 1, Bytes(64, 128));
    // The bound keeps jpeg[i + 8], the last byte written below, inside the buffer.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // FF C0 starts a baseline frame header. Two bytes of length and one of precision follow,
        // so the height is at offset 5 and the width at offset 7, both high byte first. Only the
        // first such marker is changed; the compressed data stays that of the 8 x 8 picture.
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
        jpeg[i + 5] = uint8_t(height >> 8);
        jpeg[i + 6] = uint8_t(height);
        jpeg[i + 7] = uint8_t(width >> 8);
        jpeg[i + 8] = uint8_t(width);
        break;
    }
    return jpeg;
}

BmpLayout BmpRow(int width) {
    BmpLayout layout;
    layout.width = width;
    layout.height = 1;
    // Three bytes a pixel, rounded up to a multiple of four as BMP rows must be: a width of 5
    // needs 15 bytes and gets (15 + 3) / 4 * 4 = 16.
    layout.rows.assign((size_t(width) * 3 + 3) / 4 * 4, 7);
    return layout;
}

// Pictures just past the limits, whole and well-formed, are refused; so
// are the small files whose headers announce a huge picture, which were
// decompression bombs.
TEST(ImageDecoderTest, PictureBeyondTheLimitIsRefused) {
    const int side = int(kMaxImageSide);
    const int pastSide = side + 1;
    const GifFrame pixel{0, 0, 1, 1, false, -1, {1}};
    // The "wide" and "tall" cases go one past the limit on a single side and keep the other at 1,
    // so the side limit is tested apart from the pixel count. The GIF of too many pixels does the
    // reverse: both sides are allowed, but it has one row more than kMaxImagePixels permits.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"wide png", MakePng(pastSide, 1, PNG_FORMAT_GRAY, Bytes(size_t(pastSide), 9))},
        {"tall png", MakePng(1, pastSide, PNG_FORMAT_GRAY, Bytes(size_t(pastSide), 9))},
        {"wide jpeg", MakeJpeg(pastSide, 1, 1, Bytes(size_t(pastSide), 9))},
        {"wide gif", MakeGif(pastSide, 1, kGifColours, {pixel})},
        {"gif of too many pixels", MakeGif(side / 2, side / 4 + 1, kGifColours, {pixel})},
        {"wide bmp", MakeBmp(BmpRow(pastSide))},
        {"gif bomb", MakeGif(23170, 23170, kGifColours, {pixel})},
        {"png bomb", PngHeaderOnly(23170, 23170)},
        {"jpeg bomb", JpegAnnouncing(23170, 23170)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(test.bytes.data(), test.bytes.size(), &image));
        EXPECT_TRUE(image.pixels.empty());
    }

    // The largest pictures still decode.
    DecodedImage image;
    // The limits are inclusive: a side of exactly kMaxImageSide has to decode, for GIF and for
    // BMP.
    const Bytes widest = MakeGif(side, 1, kGifColours, {pixel});
    EXPECT_TRUE(DecodeImage(widest.data(), widest.size(), &image));
    const Bytes widestBmp = MakeBmp(BmpRow(side));
    EXPECT_TRUE(DecodeImage(widestBmp.data(), widestBmp.size(), &image));
    const Bytes most = MakeGif(side / 2, side / 4, kGifColours, {pixel});
    ASSERT_TRUE(DecodeImage(most.data(), most.size(), &image));
    // Ties the two limits together: half a side by a quarter of a side is exactly the pixel limit,
    // so the refused GIF above really was just one row over. The cast makes the multiplication
    // 64-bit.
    EXPECT_EQ(kMaxImagePixels, int64_t(image.width) * image.height);
}

TEST(ImageDecoderTest, BmpDepthsAndLayouts) {
    // A layout lists header size, width, height, bit depth, compression, colour masks, palette and
    // rows as they stand in the file. A header size of 12 is the old core header, 40 the usual one
    // and 124 the V5 one; compression 3 means that the masks apply.
    struct Case {
        const char* name;
        BmpLayout layout;
        int bits;
        Bytes topLeft, bottomRight;  // of a 2 x 2 picture
    };
    // Entries are blue, green, red and an unused byte, so index 2 is 70, 80, 90. The 1-bit case
    // takes the first eight bytes, which are its two entries.
    const Bytes quadPalette = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0};
    // Packed pixels start at the high bits. In the 4-bit case the top row is 0x23, so its left
    // pixel is index 2, and the bottom row 0x01 ends in index 1. In the 1-bit case 0x80 sets the
    // left pixel and 0x40 the right one. Short channels are stretched to the full range: 31 of 31
    // in 5-5-5, or 63 of 63 for green in 5-6-5, becomes 255.
    const std::vector<Case> cases = {
        // Bottom-up: the first row in the file is the bottom row; rows padded to 4.
        {"24 bottom-up", {40, 2, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
         24, {7, 8, 9}, {4, 5, 6}},
        {"24 top-down", {40, 2, -2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
         24, {1, 2, 3}, {10, 11, 12}},
        {"core header 24", {12, 2, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
         24, {7, 8, 9}, {4, 5, 6}},
        {"8-bit palette", {40, 2, 2, 8, 0, {}, quadPalette, {0, 1, 0, 0, 2, 3, 0, 0}},
         24, {70, 80, 90}, {40, 50, 60}},
        {"4-bit palette", {40, 2, 2, 4, 0, {}, quadPalette, {0x01, 0, 0, 0, 0x23, 0, 0, 0}},
         24, {70, 80, 90}, {40, 50, 60}},
        {"1-bit palette", {40, 2, 2, 1, 0, {}, Bytes(quadPalette.begin(), quadPalette.begin() + 8),
                           {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
         24, {40, 50, 60}, {40, 50, 60}},
        // 16 bits plain is 5-5-5: 0x7C00 full red, 0x001F full blue.
        {"16-bit 555", {40, 2, 2, 16, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00, 0x1F, 0x00, 0x00, 0x7C}},
         24, {255, 0, 0}, {255, 0, 0}},
        {"16-bit 565 fields", {40, 2, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {},
                               {0x00, 0xF8, 0xE0, 0x07, 0xE0, 0x07, 0x1F, 0x00}},
         24, {0, 255, 0}, {0, 255, 0}},
        // Plain 32 bits: the fourth byte is not alpha.
        {"32 plain", {40, 2, 2, 32, 0, {}, {}, {1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9, 10, 11, 12, 9}},
         24, {7, 8, 9}, {4, 5, 6}},
        {"32 fields with alpha (V5)", {124, 2, 2, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {},
                                       {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}},
         32, {7, 8, 9, 128}, {4, 5, 6, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = Decode(MakeBmp(c.layout));
        // Fatal checks, because the reads at (1, 1) below would leave the rows of a smaller
        // picture.
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.height, 2);
        EXPECT_EQ(image.bitsPerPixel, c.bits);
        EXPECT_EQ(PixelAt(image, 0, 0), c.topLeft);
        EXPECT_EQ(PixelAt(image, 1, 1), c.bottomRight);
    }
}

TEST(ImageDecoderTest, DamagedOrUnknownDataIsRefused) {
    const Bytes rle{0, 0, 0, 0};
    // A valid picture, two rows of 6 bytes padded to 8. It is cut below at 30 bytes, inside the
    // headers, which take 14 + 40 = 54.
    const Bytes good = MakeBmp({40, 2, 2, 24, 0, {}, {}, Bytes(16, 0)});
    // Most cases spoil one thing in an otherwise plausible file. The short rows, for example,
    // supply 12 of the 16 bytes that a 2 x 2 picture at 24 bits needs.
    const std::vector<Bytes> cases = {
        {},
        {'B'},
        {'h', 'e', 'l', 'l', 'o', '!', '!', '!'},
        MakeBmp({40, 2, 2, 8, 1, {}, Bytes(1024, 0), rle}),           // RLE8
        MakeBmp({40, 2, 2, 24, 0, {}, {}, Bytes(12, 0)}),             // rows cut short
        MakeBmp({40, 0, 2, 24, 0, {}, {}, Bytes(16, 0)}),             // no width
        MakeBmp({40, 2, 2, 7, 0, {}, {}, Bytes(16, 0)}),              // odd depth
        Bytes(good.begin(), good.begin() + 30),                       // header cut
        Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0},  // PNG signature only
        Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0},                    // GIF header cut
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(cases[i].data(), cases[i].size(), &image)) << "case " << i;
        EXPECT_TRUE(image.pixels.empty());
    }
    DecodedImage image;
    // No data at all is an ordinary refusal, even with a null pointer.
    EXPECT_FALSE(DecodeImage(nullptr, 0, &image));
}

TEST(ImageDecoderTest, SniffsByContentNotByName) {
    const Bytes png = MakePng(1, 1, PNG_FORMAT_RGB, {1, 2, 3});
    EXPECT_EQ(SniffImageFormat(png.data(), png.size()), ImageFormat::Png);
    const Bytes gif = MakeGif(1, 1, kGifColours, {{0, 0, 1, 1, false, -1, {0}}});
    EXPECT_EQ(SniffImageFormat(gif.data(), gif.size()), ImageFormat::Gif);
    const Bytes jpeg = MakeJpeg(1, 1, 1, {5});
    EXPECT_EQ(SniffImageFormat(jpeg.data(), jpeg.size()), ImageFormat::Jpeg);
    const Bytes bmp = MakeBmp({40, 1, 1, 24, 0, {}, {}, Bytes(4, 0)});
    EXPECT_EQ(SniffImageFormat(bmp.data(), bmp.size()), ImageFormat::Bmp);
    // Four bytes are only half of the PNG signature, and a partial match must not count.
    EXPECT_EQ(SniffImageFormat(png.data(), 4), ImageFormat::Unknown);
}

TEST(ImageDecoderTest, FilesAreReadThroughSystemPathsAndEveryAttemptIsLogged) {
    TempDirectory folder;
    const Bytes png = MakePng(1, 1, PNG_FORMAT_RGB, {1, 2, 3});
    folder.Write("skin/blue/icon.png", std::string(png.begin(), png.end()));
    // Either separator, and components matched without case as on Windows.
    const std::string backslashed = folder.Path() + "\\SKIN\\Blue\\icon.PNG";

    ClearImageDecodeLog();
    DecodedImage image;
    EXPECT_TRUE(DecodeImageFile(backslashed.c_str(), &image));
    // Checked at once, because the same image object is passed to the failing decodes that follow.
    EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{3, 2, 1}));
    EXPECT_FALSE(DecodeImageFile((folder.Path() + "/missing.png").c_str(), &image));
    EXPECT_FALSE(DecodeImageFile((folder.Path() + "/skin").c_str(), &image));  // a folder
    EXPECT_TRUE(DecodeImage(png.data(), png.size(), &image, "<stream>"));

    // Failed attempts count as well: the missing file and the folder are two of the four.
    EXPECT_EQ(GetImageDecodeCount(), 4);
    const std::vector<ImageDecodeRecord> log = GetImageDecodeLog();
    ASSERT_EQ(log.size(), 4u);
    // The log keeps the path as the caller spelled it, not the translated one.
    EXPECT_EQ(log[0].source, backslashed);
    EXPECT_EQ(log[0].format, ImageFormat::Png);
    EXPECT_TRUE(log[0].succeeded);
    EXPECT_FALSE(log[1].succeeded);
    // A file that could not be opened has no bytes to identify, so its format stays Unknown.
    EXPECT_EQ(log[1].format, ImageFormat::Unknown);
    EXPECT_FALSE(log[2].succeeded);
    EXPECT_EQ(log[3].source, "<stream>");
    ClearImageDecodeLog();
    EXPECT_EQ(GetImageDecodeCount(), 0);
    // Clearing the log does not reset this count, and repeated decodes do not raise it: the
    // decoder starts once and stays up.
    EXPECT_EQ(GetImageDecoderStartCount(), 1);
}

TEST(ImageDecoderTest, TheLogKeepsTheLatestDecodesAndCountsThemAll) {
    ClearImageDecodeLog();
    const Bytes junk{'j', 'u', 'n', 'k'};
    DecodedImage image;
    // Well above the 4096 records the log may hold, so the oldest ones have to be dropped along
    // the way.
    const int decodes = 10000;
    for (int i = 0; i < decodes; ++i)
        DecodeImage(junk.data(), junk.size(), &image, std::to_string(i).c_str());
    // The count covers each decode since the clear, including those whose records are gone.
    EXPECT_EQ(GetImageDecodeCount(), decodes);
    const std::vector<ImageDecodeRecord> log = GetImageDecodeLog();
    // The number kept may vary within these bounds, so the check below works from the actual size.
    ASSERT_GE(log.size(), 2048u);
    EXPECT_LE(log.size(), 4096u);
    // The sources are running numbers, so the kept records must be the latest ones, oldest first
    // and without gaps. With 4096 of them, the first is 5904 and the last 9999.
    for (size_t i = 0; i < log.size(); ++i)
        ASSERT_EQ(log[i].source, std::to_string(decodes - static_cast<int>(log.size()) + static_cast<int>(i)));
    ClearImageDecodeLog();
}

TEST(ImageDecoderTest, InjectedFileFaultsReachImageFiles) {
    TempDirectory folder;
    const Bytes png = MakePng(1, 1, PNG_FORMAT_RGB, {1, 2, 3});
    folder.Write("a.png", std::string(png.begin(), png.end()));
    DecodedImage image;
    {
        ScopedFileFault fault({FileOperation::Open, "a.png", EACCES});
        EXPECT_FALSE(DecodeImageFile(folder.File("a.png").c_str(), &image));
        // Exactly one hit shows that the open went through the file layer and was not retried.
        EXPECT_EQ(fault.Hits(), 1);
    }
    {
        // The read delivers only part of the file, and the decoder must refuse it instead of
        // returning a partial picture.
        ScopedFileFault fault({FileOperation::ShortRead, "a.png", EIO});
        EXPECT_FALSE(DecodeImageFile(folder.File("a.png").c_str(), &image));  // truncated PNG
    }
    // Both faults ended with their scopes, so the untouched file decodes again; the failures above
    // came from the faults alone.
    EXPECT_TRUE(DecodeImageFile(folder.File("a.png").c_str(), &image));
}

}  // namespace
