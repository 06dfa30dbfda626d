// The kit drawing into and out of the drawing layer's DIB sections, the way
// the group-switch flip shares pixels between the two.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/GdiApi.h"
#include "platform/graphics/GdiTesting.h"
#include "platform/image/CImage.h"
#include "platform/pixelkit/RasterPainter.h"

namespace {

// A top-down 32-bit section with the masks of the animation bitmaps.
HBITMAP MakeTopDownSection(int width, int height, void** bits) {
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_BITFIELDS,
            DWORD(width * 4 * height), 0, 0, 0, 0},
           {0xFF0000, 0xFF00, 0xFF}};
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits,
                            nullptr, 0);
}

TEST(RasterOverSectionsTest, RecordRowZeroIsTheSectionsTopRow) {
    void* bits = nullptr;
    HBITMAP section = MakeTopDownSection(300, 200, &bits);
    ASSERT_NE(section, nullptr);
    RasterBitmap* record = CreateRasterBitmapOnMemory(bits, 300 * 4, 300, 200);
    ASSERT_NE(record, nullptr);
    record->user = section;
    EXPECT_EQ(record->pitch, 1200);
    reinterpret_cast<uint32_t*>(record->rows[0])[0] = 0x00123456;

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, static_cast<HBITMAP>(record->user));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x12, 0x34, 0x56));
    SelectObject(dc, previous);
    DeleteDC(dc);

    ReleaseRasterBitmap(record);
    DeleteObject(section);
    EXPECT_EQ(GdiLiveObjectCount(), 0);
}

// A bottom-up snapshot wrapped with its negative pitch, turned by 0 degrees
// into a top-down buffer, arrives pixel for pixel.
TEST(RasterOverSectionsTest, BottomUpSnapshotFlipsAtAngleZeroExactly) {
    CImage snapshot;
    ASSERT_TRUE(snapshot.Create(40, 30, 32, 0));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint32_t value = 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 7;
            std::memcpy(snapshot.GetPixelAddress(x, y), &value, 4);
        }
    }
    RasterBitmap* source =
        CreateRasterBitmapOnMemory(snapshot.GetBits(), snapshot.GetPitch(), 40, 30);
    void* bits = nullptr;
    HBITMAP buffer = MakeTopDownSection(100, 60, &bits);
    RasterBitmap* target = CreateRasterBitmapOnMemory(bits, 400, 100, 60);
    RasterPainter* painter = CreateRasterPainter(target);
    ASSERT_NE(painter, nullptr);
    // The flip's call for a rectangle (10, 20)-(50, 50) at progress 0.
    DrawBitmap3D(painter, nullptr, source, (10 + 50) / 2, 20, 0, 40 / 2, 0, 1, 1, 0, 0, 0);
    DestroyRasterPainter(painter);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, buffer);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= 10 && x < 50 && y >= 20 && y < 50;
            const COLORREF expected = inside ? RGB(x - 10, y - 20, 7) : RGB(0, 0, 0);
            ASSERT_EQ(GetPixel(dc, x, y), expected) << x << "," << y;
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseRasterBitmap(target);
    ReleaseRasterBitmap(source);
    DeleteObject(buffer);
}

}  // namespace
