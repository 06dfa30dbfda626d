/*
 * Checks the functions that build and destroy a top-down 32-bit raster bitmap backed by a GDI DIB
 * section, and the lower-level function that makes the section alone. The raster record points at
 * the section's pixels and carries the section handle in its user field, so the tests compare both
 * views of one memory block. Live record counts and pixel buffer counters are read before and
 * after calls to show that each buffer is released once, also when one of the two parts cannot be
 * made.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "SkinsTestSupport.h"
#include "skins/AnimationBitmap.h"

namespace {

using AnimationBitmapTest = DrawingTest;

TEST_F(AnimationBitmapTest, RecordOverATopDownSection) {
    RasterBitmap* bitmap = CreateDibBitmap(300, 200);
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(300, bitmap->width);
    EXPECT_EQ(200, bitmap->height);
    // 300 pixels of 4 bytes give 1200, already a multiple of four, so rows have no padding.
    EXPECT_EQ(1200, bitmap->pitch);
    EXPECT_EQ(32, bitmap->bpp);
    EXPECT_EQ(IPIX_FMT_A8R8G8B8, bitmap->format);
    EXPECT_TRUE(bitmap->mode & RASTER_BITMAP_OUTSIDE_PIXELS);
    EXPECT_EQ(bitmap->pixels + 5 * 1200, bitmap->rows[5]);

    HBITMAP section = static_cast<HBITMAP>(bitmap->user);
    DIBSECTION info{};
    ASSERT_EQ(static_cast<int>(sizeof(info)), GetObject(section, sizeof(info), &info));
    EXPECT_EQ(bitmap->pixels, info.dsBm.bmBits);
    // GDI marks a top-down section by a negative height.
    EXPECT_EQ(-200, info.dsBmih.biHeight);
    EXPECT_EQ(static_cast<DWORD>(BI_BITFIELDS), info.dsBmih.biCompression);

    // Row 0 of the record is the top row that a device context shows.
    const uint32_t topLeft = 0xFF102030, bottomRight = 0xFF405060;
    std::memcpy(bitmap->rows[0], &topLeft, 4);
    // 299 * 4 = 1196 is the offset of the last pixel in a 1200-byte row.
    std::memcpy(bitmap->rows[199] + 299 * 4, &bottomRight, 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), GetPixel(dc, 0, 0));
    EXPECT_EQ(RGB(0x40, 0x50, 0x60), GetPixel(dc, 299, 199));
    // GDI does not delete a bitmap that is still selected into a context, so the old object goes
    // back before the bitmap is destroyed.
    SelectObject(dc, old);
    DeleteDC(dc);

    DestroyDibBitmap(bitmap);
}

TEST_F(AnimationBitmapTest, SectionHeaderAndMasks) {
    for (int height : {200, -200}) {
        SCOPED_TRACE(height);
        void* bits = nullptr;
        HBITMAP section = CreateArgbDib(30, height, &bits);
        ASSERT_NE(nullptr, section);
        DIBSECTION info{};
        ASSERT_EQ(static_cast<int>(sizeof(info)), GetObject(section, sizeof(info), &info));
        EXPECT_EQ(bits, info.dsBm.bmBits);
        EXPECT_EQ(height, info.dsBmih.biHeight);
        // A row takes 30 * 4 = 120 bytes, so 200 rows take 24000 whichever sign the height has.
        EXPECT_EQ(30u * 4 * 200, info.dsBmih.biSizeImage);
        EXPECT_EQ(32, info.dsBmih.biBitCount);
        EXPECT_EQ(1, info.dsBmih.biPlanes);
        EXPECT_EQ(0x00FF0000u, info.dsBitfields[0]);
        EXPECT_EQ(0x0000FF00u, info.dsBitfields[1]);
        EXPECT_EQ(0x000000FFu, info.dsBitfields[2]);
        EXPECT_TRUE(DeleteObject(section));
    }
    HBITMAP withoutPointer = CreateArgbDib(2, 2, nullptr);
    EXPECT_NE(nullptr, withoutPointer);
    DeleteObject(withoutPointer);
}

TEST_F(AnimationBitmapTest, DestroyFreesThePixelsOnceWithTheSection) {
    const GdiPixelBufferStats before = GdiGetPixelBufferStats();
    const int records = GetLiveRasterBitmapCount();
    RasterBitmap* bitmap = CreateDibBitmap(8, 8);
    ASSERT_NE(nullptr, bitmap);
    HBITMAP section = static_cast<HBITMAP>(bitmap->user);
    EXPECT_EQ(records + 1, GetLiveRasterBitmapCount());
    DestroyDibBitmap(bitmap);
    // GetObjectType returns 0 for a handle that is no longer valid, so the section went with the
    // record.
    EXPECT_EQ(0u, GetObjectType(section));
    EXPECT_EQ(records, GetLiveRasterBitmapCount());
    const GdiPixelBufferStats after = GdiGetPixelBufferStats();
    EXPECT_EQ(before.allocated + 1, after.allocated);
    // The counters are cumulative. If the record also freed the section's pixels, this difference
    // would be 2.
    EXPECT_EQ(before.freed + 1, after.freed);
    DestroyDibBitmap(nullptr);
}

TEST_F(AnimationBitmapTest, NothingIsLeftWhenEitherPartCannotBeMade) {
    // A non-null start value shows that a failed call resets the pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(nullptr, CreateArgbDib(0, 10, &bits));
    EXPECT_EQ(nullptr, bits);
    EXPECT_EQ(nullptr, CreateArgbDib(10, 0, nullptr));
    // One row of 0x40000000 pixels takes 2^32 bytes, which wraps to 0 in 32-bit arithmetic.
    EXPECT_EQ(nullptr, CreateArgbDib(0x40000000, 4, nullptr)) << "a size beyond 31 bits";
    EXPECT_EQ(nullptr, CreateDibBitmap(0x10000, 0x10000));
    // Unlike CreateArgbDib, this function takes no negative height. INT_MIN has no positive
    // counterpart in an int, and each of these is refused before any pixel buffer is allocated.
    for (int height : {0, -4, INT_MIN}) {
        SCOPED_TRACE(height);
        const GdiPixelBufferStats before = GdiGetPixelBufferStats();
        EXPECT_EQ(nullptr, CreateDibBitmap(4, height));
        EXPECT_EQ(before.allocated, GdiGetPixelBufferStats().allocated);
    }

    GdiFailNextCreations(GdiFault::Bitmap);
    EXPECT_EQ(nullptr, CreateDibBitmap(4, 4));

    const int records = GetLiveRasterBitmapCount();
    const GdiPixelBufferStats before = GdiGetPixelBufferStats();
    SetRasterBitmapFailures(1);
    EXPECT_EQ(nullptr, CreateDibBitmap(4, 4));
    EXPECT_EQ(records, GetLiveRasterBitmapCount());
    const GdiPixelBufferStats after = GdiGetPixelBufferStats();
    // Whatever was allocated before the record failed has to be freed again.
    EXPECT_EQ(after.allocated - before.allocated, after.freed - before.freed);
}

}  // namespace
