/*
 * Checks the PNG writer by decoding what it wrote and comparing the colours with the source
 * surface. Each round trip starts from a generated pattern, goes through memory or a temporary
 * file, and ends in one shared comparison. Refused surfaces and failing file writes are checked by
 * their return value alone.
 */
#include "platform/image/PngWriter.h"

#include <gtest/gtest.h>

#include "platform/files/FileFaults.h"
#include "platform/image/ImageDecoder.h"
#include "tests/support/TempDirectory.h"

namespace {

std::vector<uint32_t> Pattern(int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    // The odd multiplier keeps the low 32 bits different for every index, so swapped or shifted
    // pixels show up. Pixel 1 is 0x9E3779B1: its fourth byte is not zero, which gives the writer
    // something to drop.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u);
    return pixels;
}

// Compares three bytes per pixel and never reads the surface's fourth. The stride is signed, so
// bottom-up surfaces work too. A failed ASSERT leaves only this helper, not the calling test.
void ExpectSameColours(const DecodedImage& image, const PixelSurface& surface) {
    ASSERT_EQ(image.width, surface.width);
    ASSERT_EQ(image.height, surface.height);
    ASSERT_EQ(image.bitsPerPixel, 24);
    for (int y = 0; y < surface.height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(surface.topRow) +
                          ptrdiff_t(y) * surface.strideBytes;
        for (int x = 0; x < surface.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(image.Row(y)[x * 3 + c], row[x * 4 + c]) << x << "," << y;
            }
        }
    }
}

TEST(PngWriterTest, RoundTripKeepsColoursAndDropsTheFourthByte) {
    std::vector<uint32_t> pixels = Pattern(7, 5);
    const PixelSurface surface{pixels.data(), 7, 5, 7 * 4};
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePixelSurfacePng(surface, &png));
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), &image));
    ExpectSameColours(image, surface);
}

TEST(PngWriterTest, BottomUpMemoryIsWrittenTopRowFirst) {
    std::vector<uint32_t> pixels = Pattern(4, 3);
    // Rows in memory bottom first: the top row is the last one.
    const PixelSurface surface{pixels.data() + 8, 4, 3, -16};
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePixelSurfacePng(surface, &png));
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), &image));
    ExpectSameColours(image, surface);
}

TEST(PngWriterTest, SavesToAFileAndRefusesEmptySurfaces) {
    TempDirectory folder;
    std::vector<uint32_t> pixels = Pattern(3, 2);
    const PixelSurface surface{pixels.data(), 3, 2, 12};
    const std::string path = folder.File("screen.png");
    ASSERT_TRUE(SavePixelSurfacePng(surface, path.c_str()));
    DecodedImage image;
    ASSERT_TRUE(DecodeImageFile(path.c_str(), &image));
    ExpectSameColours(image, surface);

    std::vector<uint8_t> png;
    EXPECT_FALSE(EncodePixelSurfacePng(PixelSurface{}, &png));
    // Valid pixels with width 0 show that the size alone is enough for a refusal.
    EXPECT_FALSE(EncodePixelSurfacePng(PixelSurface{pixels.data(), 0, 2, 12}, &png));
    EXPECT_FALSE(SavePixelSurfacePng(surface, folder.File("no/such/folder/x.png").c_str()));

    // The folder exists this time, so the failure comes from the injected write error, not from
    // opening the path.
    ScopedFileFault full({FileOperation::Write, "full.png", ENOSPC});
    EXPECT_FALSE(SavePixelSurfacePng(surface, folder.File("full.png").c_str()));
}

}  // namespace
