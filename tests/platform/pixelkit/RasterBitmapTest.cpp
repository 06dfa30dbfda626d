/*
 * Checks the record that describes pixel memory owned by someone else: its fields, its row
 * pointers, the layouts it refuses and the count of live records. Creating a record copies no
 * pixels, so writes through its rows show up in the caller's buffer. The live count is shared
 * between tests, and the checks for zero hold only if every record made before them was released.
 */
#include "platform/pixelkit/RasterBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RasterBitmapTest, RecordDescribesTheCallersPixelsTopRowFirst) {
    std::vector<uint32_t> pixels(300 * 200);
    RasterBitmap* bitmap = CreateRasterBitmapOnMemory(pixels.data(), 1200, 300, 200);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 300);
    EXPECT_EQ(bitmap->height, 200);
    EXPECT_EQ(bitmap->pitch, 1200);
    EXPECT_EQ(bitmap->bpp, 32);
    EXPECT_EQ(bitmap->format, IPIX_FMT_A8R8G8B8);
    EXPECT_EQ(bitmap->pixels, reinterpret_cast<uint8_t*>(pixels.data()));
    EXPECT_EQ(bitmap->rows[0], bitmap->pixels);
    EXPECT_EQ(bitmap->rows[199], bitmap->pixels + 199 * 1200);
    EXPECT_TRUE(bitmap->mode & RASTER_BITMAP_OUTSIDE_PIXELS);
    EXPECT_EQ(bitmap->user, nullptr);

    // Bytes B, G, R, A of the little-endian value 0xAARRGGBB.
    reinterpret_cast<uint32_t*>(bitmap->rows[1])[2] = 0x80112233;
    EXPECT_EQ(pixels[300 + 2], 0x80112233u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&pixels[302])[0], 0x33);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&pixels[302])[3], 0x80);

    ReleaseRasterBitmap(bitmap);
    // The pixels are still the caller's and still alive (ASan checks).
    pixels[0] = 1;
}

TEST(RasterBitmapTest, NegativePitchWalksMemoryUpwards) {
    std::vector<uint32_t> pixels(4 * 3);
    uint8_t* lastRow = reinterpret_cast<uint8_t*>(pixels.data() + 8);
    // The first row starts at byte 32 and each next one lies 16 bytes lower, so row 2 is at byte
    // 0, the start of the buffer.
    RasterBitmap* bitmap = CreateRasterBitmapOnMemory(lastRow, -16, 4, 3);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->rows[0], lastRow);
    EXPECT_EQ(bitmap->rows[2], reinterpret_cast<uint8_t*>(pixels.data()));
    ReleaseRasterBitmap(bitmap);
}

TEST(RasterBitmapTest, RefusesLayoutsItCannotAddress) {
    uint32_t pixels[64] = {};
    struct Case {
        void* pixels;
        // A row of 4 pixels needs 16 bytes, so a pitch of 12 is too short in either direction, and
        // 18 is not a whole number of pixels. Width 1 << 30 needs 2^32 bytes, which would wrap to
        // 0 in 32-bit arithmetic and seem to fit.
        int pitch, width, height;
    } cases[] = {
        {nullptr, 16, 4, 4}, {pixels, 16, 0, 4},  {pixels, 16, 4, 0},  {pixels, 16, -4, 4},
        {pixels, 12, 4, 4},  {pixels, -12, 4, 4}, {pixels, 18, 4, 4},  {pixels, 16, 1 << 30, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateRasterBitmapOnMemory(c.pixels, c.pitch, c.width, c.height), nullptr)
            << c.pitch << " " << c.width << "x" << c.height;
    }
    EXPECT_EQ(GetLiveRasterBitmapCount(), 0);
}

TEST(RasterBitmapTest, InjectedFailuresAndLiveCount) {
    uint32_t pixels[16] = {};
    // The next two creations fail and use up the setting, so the third succeeds with the same
    // arguments.
    SetRasterBitmapFailures(2);
    EXPECT_EQ(CreateRasterBitmapOnMemory(pixels, 16, 4, 4), nullptr);
    EXPECT_EQ(CreateRasterBitmapOnMemory(pixels, 16, 4, 4), nullptr);
    RasterBitmap* first = CreateRasterBitmapOnMemory(pixels, 16, 4, 4);
    RasterBitmap* second = CreateRasterBitmapOnMemory(pixels, 16, 4, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLiveRasterBitmapCount(), 2);
    ReleaseRasterBitmap(first);
    ReleaseRasterBitmap(second);
    // Releasing null is accepted and leaves the count alone.
    ReleaseRasterBitmap(nullptr);
    EXPECT_EQ(GetLiveRasterBitmapCount(), 0);
}

}  // namespace
