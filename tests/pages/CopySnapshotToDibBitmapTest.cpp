// Snapshots copied into the flip's animation bitmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "pages/PageAnimation.h"
#include "platform/pixelkit/RasterBitmap.h"
#include "skins/AnimationBitmap.h"

namespace {

// Copies the four bytes out, so the read needs no aligned or typed pointer. On little-endian
// Windows the value reads as 0xAARRGGBB. Nothing checks the range: x and y must lie inside the
// bitmap.
uint32_t PixelOf(const RasterBitmap* bitmap, int x, int y) {
    uint32_t value;
    std::memcpy(&value, bitmap->rows[y] + x * 4, 4);
    return value;
}

class CopySnapshotTest : public testing::Test {
protected:
    // A 60 x 40 snapshot whose pixel (x, y) has the bytes blue x, green y,
    // red 7 and a fourth byte of 0, except (12, 8), whose fourth byte is 0x80.
    CopySnapshotTest() {
        snapshot.Create(60, 40, 32, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                // Both coordinates stay below 256, so each fits its own byte and a copied pixel
                // tells where it came from: (12, 8) becomes 0x8007080C.
                const uint32_t value = (x == 12 && y == 8 ? 0x80000000u : 0u) | 0x070000u |
                                       static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
                std::memcpy(snapshot.GetPixelAddress(x, y), &value, 4);
            }
    }
    ~CopySnapshotTest() override {
        // Frees only the pointer stored last, so a test must store each result: a copy may destroy
        // the bitmap passed in.
        if (bitmap) DestroyDibBitmap(bitmap);
    }

    CImage snapshot;
    RasterBitmap* bitmap = nullptr;
};

TEST_F(CopySnapshotTest, RectangleGoesToTheTopLeftOfANewBitmap) {
    bitmap = CopySnapshotToDibBitmap(&snapshot, nullptr, CRect(10, 5, 30, 15));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(20, bitmap->width);
    EXPECT_EQ(10, bitmap->height);
    // Target (0, 0) comes from snapshot (10, 5), hence blue 0x0A and green 0x05; the fourth byte
    // of 0 arrives as 0xFF.
    EXPECT_EQ(0xFF07050Au, PixelOf(bitmap, 0, 0)) << "made opaque";
    EXPECT_EQ(0xFF070E1Du, PixelOf(bitmap, 19, 9));
    // Target (2, 3) is snapshot (12, 8), the one pixel whose fourth byte is not 0.
    EXPECT_EQ(0x8007080Cu, PixelOf(bitmap, 2, 3)) << "a pixel with alpha keeps it";
}

TEST_F(CopySnapshotTest, LargeEnoughBitmapIsReusedSmallerOneReplaced) {
    const int live = GetLiveRasterBitmapCount();
    bitmap = CopySnapshotToDibBitmap(&snapshot, nullptr, CRect(0, 0, 30, 20));
    RasterBitmap* first = bitmap;
    // 10 x 10 fits into 30 x 20, so the bitmap keeps its size and only its top-left corner is
    // overwritten.
    bitmap = CopySnapshotToDibBitmap(&snapshot, bitmap, CRect(40, 30, 50, 40));
    EXPECT_EQ(first, bitmap);
    EXPECT_EQ(30, bitmap->width);
    EXPECT_EQ(0xFF071E28u, PixelOf(bitmap, 0, 0));
    EXPECT_EQ(0xFF070A0Au, PixelOf(bitmap, 10, 10)) << "beyond the rectangle: the earlier picture";

    // Taller than the bitmap: a new one of exactly the rectangle's size.
    bitmap = CopySnapshotToDibBitmap(&snapshot, bitmap, CRect(0, 0, 10, 25));
    EXPECT_EQ(10, bitmap->width);
    EXPECT_EQ(25, bitmap->height);
    EXPECT_EQ(live + 1, GetLiveRasterBitmapCount()) << "the old one is gone";
}

TEST_F(CopySnapshotTest, WithoutASnapshotTheBitmapStaysAsItIs) {
    bitmap = CreateDibBitmap(5, 5);
    CImage empty;
    // The rectangle is larger than the 5 x 5 bitmap, so a size check made before the snapshot
    // check would replace it.
    EXPECT_EQ(bitmap, CopySnapshotToDibBitmap(&empty, bitmap, CRect(0, 0, 50, 50)));
    EXPECT_EQ(bitmap, CopySnapshotToDibBitmap(nullptr, bitmap, CRect(0, 0, 50, 50)));
    EXPECT_EQ(5, bitmap->width);
    EXPECT_EQ(nullptr, CopySnapshotToDibBitmap(&empty, nullptr, CRect(0, 0, 5, 5)));
}

TEST_F(CopySnapshotTest, BitmapThatCannotBeMadeGivesNullAndFreesTheOldOne) {
    const int live = GetLiveRasterBitmapCount();
    RasterBitmap* small = CreateDibBitmap(4, 4);
    // Set after the small bitmap exists, so the failure strikes its replacement.
    SetRasterBitmapFailures(1);
    EXPECT_EQ(nullptr, CopySnapshotToDibBitmap(&snapshot, small, CRect(0, 0, 20, 20)));
    // The fixture's pointer is still null here, so the count returns to its start only because the
    // call itself freed the small bitmap.
    EXPECT_EQ(live, GetLiveRasterBitmapCount());
}

}  // namespace
