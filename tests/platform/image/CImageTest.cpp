/*
 * Checks CImage by comparing the bytes of its pixels with values worked out in the tests. The
 * pixel helpers go straight to memory through GetPixelAddress, so the results of drawing and
 * loading are judged without relying on the drawing calls themselves. Tests keep their images as
 * locals, which are destroyed before the fixture's TearDown counts what is still alive, so a leak
 * fails the test that caused it. Faults armed by a test are shared state and are cleared there
 * too.
 */
#include "platform/image/CImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "ImageFixtures.h"
#include "platform/graphics/GdiTesting.h"
#include "tests/support/TempDirectory.h"

namespace {

class CImageTest : public testing::Test {
protected:
    void TearDown() override {
        // Faults go first, so that one left armed by a failed test cannot reach the next test.
        GdiClearFaults();
        EXPECT_EQ(GdiLiveObjectCount(), 0) << "a test left drawing objects alive";
        EXPECT_EQ(GetLiveStreamCount(), 0);
    }
};

// Reads a pixel as 0xAARRGGBB, since blue is the lowest byte in memory. At 24 bits three bytes are
// copied and the top byte keeps its starting zero. The coordinates must lie inside the image, as
// the address is used unchecked.
uint32_t PixelOf(const CImage& image, int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value, image.GetPixelAddress(x, y), size_t(image.GetBPP() / 8));
    return value;
}

// The inverse of PixelOf: at 24 bits the top byte of the value is dropped.
void PutPixel(CImage& image, int x, int y, uint32_t value) {
    std::memcpy(image.GetPixelAddress(x, y), &value, size_t(image.GetBPP() / 8));
}

void FillImage(CImage& image, uint32_t value) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) PutPixel(image, x, y, value);
    }
}

// A stream over a copy of the bytes, the block freed with the stream.
IStream* StreamOver(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, so callers only Release() the stream and never free the
    // block.
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    return stream;
}

TEST_F(CImageTest, CreateMakesAZeroBottomUpSection) {
    CImage image;
    EXPECT_TRUE(image.IsNull());
    ASSERT_TRUE(image.Create(5, 3, 32, 0));
    EXPECT_FALSE(image.IsNull());
    EXPECT_TRUE(image.IsDIBSection());
    EXPECT_FALSE(image.HasAlphaChannel());
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.GetBPP(), 32);
    // A row takes 5 * 4 = 20 bytes; the sign is negative because the address falls as y grows.
    EXPECT_EQ(image.GetPitch(), -20);
    EXPECT_EQ(image.GetPixelAddress(0, 0), image.GetBits());
    // Two rows down is 2 * -20 = -40, and three pixels along is 3 * 4 = 12.
    EXPECT_EQ(static_cast<uint8_t*>(image.GetPixelAddress(3, 2)),
              static_cast<uint8_t*>(image.GetBits()) - 40 + 12);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(image, x, y), 0u);
    }
    // The bottom row comes first in memory.
    DIBSECTION section{};
    ASSERT_EQ(GetObject(HBITMAP(image), sizeof section, &section), int(sizeof section));
    // GDI reports the lowest address, which is the bottom row y = 2, while GetBits() gives the top
    // row.
    EXPECT_EQ(section.dsBm.bmBits, image.GetPixelAddress(0, 2));
    EXPECT_GT(section.dsBmih.biHeight, 0);

    ASSERT_TRUE(image.Create(3, 2, 24, 0));  // replaces the first: no leak
    EXPECT_EQ(image.GetPitch(), -12);        // 9 bytes padded to 12
    EXPECT_EQ(GdiLiveObjectCount(OBJ_BITMAP), 1);

    // A negative height asks for top-down rows: the pitch turns positive, 4 * 4 = 16, and
    // GetHeight() still reports 2.
    ASSERT_TRUE(image.Create(4, -2, 32, CImage::createAlphaChannel));
    EXPECT_EQ(image.GetPitch(), 16);  // top-down
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_TRUE(image.HasAlphaChannel());
}

TEST_F(CImageTest, CreateFailuresLeaveTheImageNull) {
    CImage image;
    // Starting from a live image makes the first failing case prove that a failed Create also
    // drops the old bitmap.
    ASSERT_TRUE(image.Create(2, 2, 32, 0));
    struct Case {
        int width, height, bits;
    } cases[] = {{0, 5, 32}, {5, 0, 32}, {-1, 5, 32}, {5, 5, 8}, {5, 5, 16}, {40000, 40000, 32}};
    for (const Case& c : cases) {
        EXPECT_FALSE(image.Create(c.width, c.height, c.bits, 0)) << c.width << "x" << c.height;
        EXPECT_TRUE(image.IsNull());
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetPixelAddress(0, 0), nullptr);
    }
    // The same size succeeded above, so only the injected fault can make this call fail.
    GdiFailNextCreations(GdiFault::Bitmap);
    EXPECT_FALSE(image.Create(2, 2, 32, 0));
    EXPECT_TRUE(image.IsNull());
}

TEST_F(CImageTest, OwnDeviceContextIsCountedAndShowsTheTopRowFirst) {
    CImage image;
    ASSERT_TRUE(image.Create(4, 3, 32, 0));
    HDC dc = image.GetDC();
    ASSERT_NE(dc, nullptr);
    // A second GetDC hands out the same context and adds to its count, so two ReleaseDC calls are
    // needed before it goes away.
    EXPECT_EQ(image.GetDC(), dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), HGDIOBJ(HBITMAP(image)));
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    const RECT corner{0, 0, 1, 1};
    FillRect(dc, &corner, brush);
    DeleteObject(brush);
    // A COLORREF holds red in its lowest byte and the pixel holds blue there, so RGB(0x12, 0x34,
    // 0x56), which is 0x00563412, is stored as 0x00123456.
    EXPECT_EQ(PixelOf(image, 0, 0), 0x00123456u);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0x12, 0x34, 0x56));
    // Column 4 is one past the last column of a picture 4 wide.
    EXPECT_EQ(image.GetPixel(4, 0), CLR_INVALID);

    image.ReleaseDC();
    EXPECT_EQ(GdiLiveObjectCount(OBJ_MEMDC), 1);
    image.ReleaseDC();
    EXPECT_EQ(GdiLiveObjectCount(OBJ_MEMDC), 0);

    image.GetDC();  // Destroy also takes the context down
    image.Destroy();
    EXPECT_EQ(GdiLiveObjectCount(), 0);
    EXPECT_EQ(image.GetDC(), nullptr);
}

TEST_F(CImageTest, DrawWithoutAlphaCopiesAllFourBytes) {
    CImage source, target;
    ASSERT_TRUE(source.Create(3, 2, 32, 0));
    ASSERT_TRUE(target.Create(6, 5, 32, 0));
    FillImage(target, 0x11111111);
    for (int y = 0; y < 2; ++y) {
        // The low byte names the source pixel, and the set top byte shows whether the fourth byte
        // is carried over too.
        for (int x = 0; x < 3; ++x) PutPixel(source, x, y, 0x80000000u | uint32_t(y * 16 + x));
    }
    HDC dc = target.GetDC();
    CImageCallRecorder recorder;
    // Copies a 2 x 2 block from source (1, 0) to target (2, 1). Target (3, 2) therefore gets
    // source (2, 1), which is 0x80000012.
    EXPECT_TRUE(source.Draw(dc, 2, 1, 2, 2, 1, 0, 2, 2));
    target.ReleaseDC();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
            const uint32_t expected = inside ? 0x80000000u | uint32_t((y - 1) * 16 + x - 1) : 0x11111111u;
            EXPECT_EQ(PixelOf(target, x, y), expected) << x << "," << y;
        }
    }
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].kind, CImageCallKind::Draw);
    EXPECT_EQ(recorder.calls[0].image, &source);
    EXPECT_EQ(recorder.calls[0].dst, dc);
    EXPECT_EQ(recorder.calls[0].destRect.left, 2);
    // Right and bottom edges are exclusive: top 1 plus height 2 gives 3, and source left 1 plus
    // width 2 gives 3.
    EXPECT_EQ(recorder.calls[0].destRect.bottom, 3);
    EXPECT_EQ(recorder.calls[0].srcRect.left, 1);
    EXPECT_EQ(recorder.calls[0].srcRect.right, 3);
    EXPECT_FALSE(source.Draw(nullptr, 0, 0));
}

TEST_F(CImageTest, DrawWithAlphaBlendsPremultipliedPixels) {
    CImage icon, target;
    ASSERT_TRUE(icon.Create(2, 1, 32, CImage::createAlphaChannel));
    ASSERT_TRUE(target.Create(2, 1, 32, 0));
    FillImage(target, 0x00FFFFFF);
    PutPixel(icon, 0, 0, 0x80000064);  // blue 100 premultiplied at alpha 128
    PutPixel(icon, 1, 0, 0x00000000);  // fully transparent
    HDC dc = target.GetDC();
    EXPECT_TRUE(icon.Draw(dc, 0, 0));
    target.ReleaseDC();
    // d = s + (d * (255 - sa) + 127) / 255 on each byte.
    const uint32_t kept = (255 * 127 + 127) / 255;
    EXPECT_EQ(PixelOf(target, 0, 0), 0x80000000u | kept << 16 | kept << 8 | (100 + kept));
    EXPECT_EQ(PixelOf(target, 1, 0), 0x00FFFFFFu);
}

TEST_F(CImageTest, DrawLeavesOutTheTransparentColour) {
    CImage source, target;
    ASSERT_TRUE(source.Create(2, 1, 24, 0));
    ASSERT_TRUE(target.Create(2, 1, 32, 0));
    FillImage(target, 0x00123456);
    source.SetPixel(0, 0, RGB(255, 0, 255));
    source.SetPixel(1, 0, RGB(1, 2, 3));
    // Returns the previous key, and CLR_INVALID means none was set.
    EXPECT_EQ(source.SetTransparentColor(RGB(255, 0, 255)), CLR_INVALID);
    EXPECT_EQ(source.GetTransparentColor(), RGB(255, 0, 255));
    EXPECT_TRUE(source.Draw(target.GetDC(), 0, 0));
    target.ReleaseDC();
    EXPECT_EQ(PixelOf(target, 0, 0), 0x00123456u);
    EXPECT_EQ(target.GetPixel(1, 0), RGB(1, 2, 3));
}

TEST_F(CImageTest, AlphaBlendWithConstantAlpha) {
    CImage source, target;
    ASSERT_TRUE(source.Create(1, 1, 32, 0));
    ASSERT_TRUE(target.Create(1, 1, 32, 0));
    for (BYTE alpha : {BYTE(0), BYTE(63), BYTE(128), BYTE(192), BYTE(255)}) {
        // Both pixels are written anew for each alpha, because the blend before has changed the
        // target.
        PutPixel(source, 0, 0, 0x00C86400);  // red 200, green 100
        PutPixel(target, 0, 0, 0x00000064);  // blue 100
        const RECT all{0, 0, 1, 1};
        EXPECT_TRUE(source.AlphaBlend(target.GetDC(), all, all, alpha, AC_SRC_OVER));
        target.ReleaseDC();
        auto blend = [&](uint32_t s, uint32_t d) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
        // Each byte is rounded once, on the sum of both shares. At alpha 128 red is (200 * 128 +
        // 127) / 255 = 100, and green and blue are both 50, giving 0x00643232.
        const uint32_t expected = blend(200, 0) << 16 | blend(100, 0) << 8 | blend(0, 100);
        EXPECT_EQ(PixelOf(target, 0, 0), expected) << int(alpha);
    }
}

TEST_F(CImageTest, AttachAndDetachATopDownSection) {
    // As animation bitmaps are made: BI_BITFIELDS, the masks after the header.
    struct {
        // With BI_BITFIELDS the three masks are read from directly behind the header, so the two
        // members must stay adjacent and in this order. The height of -2 makes the section
        // top-down, and 24 is its size in bytes, 3 * 4 * 2.
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } fields{{sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_BITFIELDS, 24, 0, 0, 0, 0},
             {0xFF0000, 0xFF00, 0xFF}};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&fields),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);

    CImage image;
    image.Attach(section);
    EXPECT_EQ(HBITMAP(image), section);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetBPP(), 32);
    EXPECT_EQ(image.GetPitch(), 12);
    EXPECT_EQ(image.GetBits(), bits);
    // An attached 32-bit bitmap is not taken to have alpha, whatever its fourth bytes hold.
    EXPECT_FALSE(image.HasAlphaChannel());

    // Drawing onto it through its context reaches the section's first row.
    CImage dot;
    ASSERT_TRUE(dot.Create(1, 1, 32, 0));
    PutPixel(dot, 0, 0, 0x00ABCDEF);
    EXPECT_TRUE(dot.Draw(image.GetDC(), 0, 0, 1, 1, 0, 0, 1, 1));
    image.ReleaseDC();
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0x00ABCDEFu);

    // Detach gives the bitmap back without deleting it, so until the Attach below the test itself
    // owns the section.
    EXPECT_EQ(image.Detach(), section);
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(GetObjectType(section), DWORD(OBJ_BITMAP));  // still alive
    EXPECT_EQ(image.Detach(), nullptr);

    image.Attach(section);  // owned now: Destroy deletes it
    image.Destroy();
    EXPECT_EQ(GetObjectType(section), 0u);
}

TEST_F(CImageTest, LoadFromFilesByDepth) {
    TempDirectory folder;
    const Bytes rgba = MakePng(2, 1, PNG_FORMAT_RGBA, {200, 0, 0, 128, 0, 0, 10, 255});
    const Bytes rgb = MakePng(2, 1, PNG_FORMAT_RGB, {200, 0, 0, 0, 0, 10});
    folder.Write("rgba.png", std::string(rgba.begin(), rgba.end()));
    folder.Write("rgb.png", std::string(rgb.begin(), rgb.end()));
    // The signature is genuine, so the content is recognised as PNG and the failure comes from
    // what follows it.
    folder.Write("broken.png", "\x89PNG\r\n\x1a\n garbage");

    CImage image;
    CImageCallRecorder recorder;
    ASSERT_EQ(image.Load(folder.File("rgba.png").c_str()), S_OK);
    EXPECT_EQ(image.GetBPP(), 32);
    EXPECT_TRUE(image.HasAlphaChannel());
    EXPECT_LT(image.GetPitch(), 0);
    // 0x80 is alpha 128 and 0xC8 is red 200; premultiplied red would have been about 100, or 0x64.
    EXPECT_EQ(PixelOf(image, 0, 0), 0x80C80000u);  // straight alpha: red stays 200
    EXPECT_EQ(PixelOf(image, 1, 0), 0xFF00000Au);

    ASSERT_EQ(image.Load(folder.File("rgb.png").c_str()), S_OK);
    EXPECT_EQ(image.GetBPP(), 24);
    EXPECT_FALSE(image.HasAlphaChannel());
    EXPECT_EQ(image.GetPixel(0, 0), RGB(200, 0, 0));

    // The image still holds the picture from rgb.png here, so a failed load must also clear what
    // was there before.
    EXPECT_EQ(image.Load(folder.File("broken.png").c_str()), E_FAIL);
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.Load(folder.File("missing.png").c_str()), E_FAIL);
    EXPECT_TRUE(image.IsNull());

    // Failed loads are recorded like successful ones, in call order.
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0].kind, CImageCallKind::Load);
    EXPECT_EQ(recorder.calls[0].source, folder.File("rgba.png"));
    EXPECT_EQ(recorder.calls[0].result, S_OK);
    EXPECT_EQ(recorder.calls[3].result, E_FAIL);
}

// A small GIF whose screen is 23170 x 23170 makes no bitmap.
TEST_F(CImageTest, LoadRefusesAPictureBeyondTheDecodeLimit) {
    TempDirectory folder;
    // The screen has 536,848,900 pixels, or 2,147,395,600 bytes at 32 bits. That still fits a
    // signed 32-bit size, so an overflow check alone would let it through.
    const Bytes bomb = MakeGif(23170, 23170, {0, 0, 0, 255, 255, 255}, {{0, 0, 1, 1, false, -1, {1}}});
    folder.Write("bomb.gif", std::string(bomb.begin(), bomb.end()));
    CImage image;
    EXPECT_EQ(image.Load(folder.File("bomb.gif").c_str()), E_FAIL);
    EXPECT_TRUE(image.IsNull());
}

TEST_F(CImageTest, LoadFromStreamsReadsFromTheCurrentPosition) {
    const Bytes png = MakePng(1, 1, PNG_FORMAT_RGB, {1, 2, 3});
    CImage image;
    IStream* stream = StreamOver(png);
    ASSERT_EQ(image.Load(stream), S_OK);
    // This must be the last reference: had Load kept one, the stream count in TearDown would not
    // be zero.
    stream->Release();
    EXPECT_EQ(image.GetPixel(0, 0), RGB(1, 2, 3));

    Bytes prefixed = {'x', 'y'};
    prefixed.insert(prefixed.end(), png.begin(), png.end());
    stream = StreamOver(prefixed);
    LARGE_INTEGER skip;
    // Skips the two bytes in front of the PNG; a load that went back to the start would find no
    // known signature.
    skip.QuadPart = 2;
    stream->Seek(skip, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(image.Load(stream), S_OK);
    stream->Release();

    stream = StreamOver({'n', 'o', 'p', 'e'});
    EXPECT_EQ(image.Load(stream), E_FAIL);
    stream->Release();
    EXPECT_TRUE(image.IsNull());
    // The cast selects the stream overload, as a bare nullptr would fit the path overload as well.
    EXPECT_EQ(image.Load(static_cast<IStream*>(nullptr)), E_POINTER);

    stream = StreamOver(png);
    // These bytes loaded correctly above, so the failure lies in making the bitmap, which has its
    // own result, distinct from the E_FAIL for bad data.
    GdiFailNextCreations(GdiFault::Bitmap);
    EXPECT_EQ(image.Load(stream), E_OUTOFMEMORY);
    stream->Release();
    EXPECT_TRUE(image.IsNull());
}

TEST_F(CImageTest, PixelAddressesFollowThePitch) {
    CImage image;
    ASSERT_TRUE(image.Create(3, 4, 32, CImage::createAlphaChannel));
    auto* bits = static_cast<uint8_t*>(image.GetBits());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) {
            // With a pitch of -12, pixel (2, 3) lies at 3 * -12 + 2 * 4 = -28 from GetBits().
            EXPECT_EQ(image.GetPixelAddress(x, y), bits + y * image.GetPitch() + x * 4);
        }
    }
}

}  // namespace
