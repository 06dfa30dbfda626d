/*
 * Checks CDibMgr, which keeps a 32-bit bottom-up DIB section selected into a memory context of its
 * own, plus an optional backup of the pixels. The tests follow a manager through creation,
 * drawing, backup, resizing and clearing, and read results both through GDI and straight from
 * memory. Copies of a manager share one bitmap, so several tests count live GDI objects to find
 * out when it is released. Injected failures show which state a manager is left in, and fills and
 * restores run with SSE2 forced off and on because both paths must store the same bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SkinsTestSupport.h"
#include "platform/base/Exceptions.h"

namespace {

using DibMgrTest = DrawingTest;

// Takes a snapshot by value in memory order, bottom row first, so later drawing cannot change it.
// The manager must have pixels.
std::vector<BYTE> Pixels(const CDibMgr& dib) {
    return std::vector<BYTE>(dib.GetBits(), dib.GetBits() + dib.GetSize());
}

TEST_F(DibMgrTest, CreateMakesABottomUpSectionInItsOwnContext) {
    CDibMgr dib;
    ASSERT_TRUE(dib.Create(nullptr, 5, 3));
    EXPECT_TRUE(dib.IsValid());
    EXPECT_EQ(5, dib.GetWidth());
    EXPECT_EQ(3, dib.GetHeight());
    EXPECT_EQ(5 * 3 * 4, dib.GetSize());
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(dib.GetSafeHdc()));
    // The section has to be the context's current bitmap, or GDI drawing would not reach the
    // pixels.
    EXPECT_EQ(dib.GetHBitmap(), GetCurrentObject(dib.GetSafeHdc(), OBJ_BITMAP));
    ASSERT_NE(nullptr, dib.GetDC());
    EXPECT_EQ(dib.GetSafeHdc(), dib.GetDC()->m_hDC);

    // The whole header is compared byte by byte, so the fields not set here, such as biSizeImage,
    // must be zero.
    BITMAPINFOHEADER expected{};
    expected.biSize = 40;
    expected.biWidth = 5;
    expected.biHeight = 3;
    expected.biPlanes = 1;
    expected.biBitCount = 32;
    expected.biCompression = BI_RGB;
    EXPECT_EQ(0, std::memcmp(&expected, &dib.GetBitmapInfo()->bmiHeader, sizeof(expected)));

    DIBSECTION section{};
    ASSERT_EQ(static_cast<int>(sizeof(section)), GetObject(dib.GetHBitmap(), sizeof(section), &section));
    EXPECT_EQ(dib.GetBits(), section.dsBm.bmBits);
    EXPECT_EQ(3, section.dsBmih.biHeight);

    // The top left pixel as drawn is the first pixel of the last row in memory.
    SetPixel(dib.GetSafeHdc(), 0, 0, RGB(1, 2, 3));
    // A COLORREF keeps red in its low byte while a pixel in memory keeps blue there, so RGB(1, 2,
    // 3) reads back as 0x00010203.
    EXPECT_EQ(0x00010203u, DibPixel(dib, 0, 0));
    uint32_t lastRowFirst;
    // Two rows of 5 pixels, 2 * 5 * 4 = 40 bytes, lie before the last row in memory.
    std::memcpy(&lastRowFirst, dib.GetBits() + 2 * 5 * 4, 4);
    EXPECT_EQ(0x00010203u, lastRowFirst);
}

TEST_F(DibMgrTest, ConstructorCreates) {
    CDibMgr dib(nullptr, 4, 2);
    EXPECT_TRUE(dib.IsValid());
    EXPECT_EQ(32, dib.GetSize());
    // A constructor returns no result, so IsValid is the way to learn that creation failed.
    GdiFailNextCreations(GdiFault::Bitmap);
    CDibMgr failed(nullptr, 4, 2);
    EXPECT_FALSE(failed.IsValid());
}

TEST_F(DibMgrTest, CreateOnACreatedManagerKeepsTheOldBitmap) {
    CDibMgr dib(nullptr, 4, 4);
    const HBITMAP section = dib.GetHBitmap();
    // Create refuses a manager that already has a context and changes nothing; Resize is the call
    // that replaces the bitmap.
    EXPECT_FALSE(dib.Create(nullptr, 8, 8));
    EXPECT_EQ(section, dib.GetHBitmap());
    EXPECT_EQ(4, dib.GetWidth());
    dib.FlushRGB(RGB(9, 8, 7));
    EXPECT_EQ(RGB(9, 8, 7), GetPixel(dib.GetSafeHdc(), 3, 3));
}

TEST_F(DibMgrTest, FailedCreateLeavesTheManagerEmpty) {
    // The Font fault marks the cases that inject nothing and fail by their size alone.
    struct Case {
        GdiFault fault;
        int width, height;
        const char* why;
    } cases[] = {
        {GdiFault::Bitmap, 4, 4, "no section"},
        {GdiFault::DeviceContext, 4, 4, "no context"},
        {GdiFault::Font, 0x10000, 0x10000, "a size the system makes no section of"},
        {GdiFault::Font, 0, 4, "zero width"},
        {GdiFault::Font, 4, -4, "negative height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.fault != GdiFault::Font) GdiFailNextCreations(c.fault);
        CDibMgr dib;
        EXPECT_FALSE(dib.Create(nullptr, c.width, c.height));
        EXPECT_FALSE(dib.IsValid());
        EXPECT_EQ(0, dib.GetWidth());
        EXPECT_EQ(nullptr, dib.GetBits());
        // Drops a fault that may still be pending, so that the next line shows the same manager
        // can be created after a failure.
        GdiClearFaults();
        EXPECT_TRUE(dib.Create(nullptr, 2, 2));
    }
}

TEST_F(DibMgrTest, FillsStoreTheExactBytesOnEitherPath) {
    for (int sse : {0, 1}) {
        SCOPED_TRACE(sse);
        ScopedSse2 forced(sse);
        // 15 pixels take 60 bytes, three 16-byte blocks and a rest of 12, so the SSE path has to
        // handle a tail too.
        CDibMgr dib(nullptr, 3, 5);
        dib.FlushRGB(RGB(0x12, 0x34, 0x56));
        std::vector<BYTE> expected;
        // FlushRGB takes a COLORREF and has to swap red and blue: RGB(0x12, 0x34, 0x56) is stored
        // as blue, green, red and a zero byte.
        for (int i = 0; i < 15; ++i) expected.insert(expected.end(), {0x56, 0x34, 0x12, 0x00});
        EXPECT_EQ(expected, Pixels(dib));

        // Flush stores its value unchanged, so the top byte 0xFF comes last in little-endian
        // memory.
        dib.Flush(0xFF000000);
        expected.clear();
        for (int i = 0; i < 15; ++i) expected.insert(expected.end(), {0x00, 0x00, 0x00, 0xFF});
        EXPECT_EQ(expected, Pixels(dib));
    }
}

TEST_F(DibMgrTest, RestoreBringsBackExactlyTheBackup) {
    for (int sse : {0, 1}) {
        SCOPED_TRACE(sse);
        ScopedSse2 forced(sse);
        // 7 * 3 * 4 = 84 bytes is five 16-byte blocks and one pixel over.
        CDibMgr dib(nullptr, 7, 3);
        EXPECT_FALSE(dib.Restore());
        EXPECT_FALSE(dib.ClearBackup());
        // Each pixel gets its own value with a non-zero top byte, for example 0xA0000206 at (6,
        // 2), so a shifted row or a lost fourth byte would show.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) PutDibPixel(dib, x, y, 0xA0000000u | y << 8 | x);
        const std::vector<BYTE> saved = Pixels(dib);
        ASSERT_TRUE(dib.Backup());
        EXPECT_TRUE(dib.IsBackup());

        dib.FlushRGB(RGB(255, 255, 255));
        RECT rc{1, 1, 4, 2};
        // Draws through GDI as well as straight into memory; Restore has to undo both.
        dib.GetDC()->FillSolidRect(&rc, RGB(1, 1, 1));
        ASSERT_TRUE(dib.Restore());
        EXPECT_EQ(saved, Pixels(dib));
        // Restoring does not use up the backup.
        EXPECT_TRUE(dib.IsBackup());

        // A second backup overwrites the first.
        dib.Flush(0x01020304);
        ASSERT_TRUE(dib.Backup());
        dib.Flush(0);
        ASSERT_TRUE(dib.Restore());
        EXPECT_EQ(0x01020304u, DibPixel(dib, 6, 2));

        EXPECT_TRUE(dib.ClearBackup());
        EXPECT_FALSE(dib.IsBackup());
        EXPECT_FALSE(dib.Restore());
    }
}

TEST_F(DibMgrTest, BackupThatCannotBeAllocatedThrowsTheMemoryException) {
    CDibMgr dib(nullptr, 2, 2);
    // Lets just one allocation fail, so the second Backup below can succeed on the same manager.
    SetDibBackupAllocationFailures(1);
    bool thrown = false;
    try {
        dib.Backup();
    } catch (CMemoryException* e) {
        // MFC throws this exception by pointer, and whoever catches it has to call Delete.
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(dib.IsBackup());
    EXPECT_TRUE(dib.Backup());
}

TEST_F(DibMgrTest, ResizeToTheSameSizeMakesANewSectionAndDropsTheBackup) {
    CDibMgr dib(nullptr, 6, 4);
    dib.Flush(0x00ABCDEF);
    ASSERT_TRUE(dib.Backup());
    // An equal size is no shortcut: the section is replaced, its pixels start at zero and the
    // backup is gone.
    ASSERT_TRUE(dib.Resize(6, 4));
    EXPECT_FALSE(dib.IsBackup());
    EXPECT_FALSE(dib.Restore());
    EXPECT_EQ(0u, DibPixel(dib, 0, 0)) << "the old pixels are not carried over";
    EXPECT_EQ(dib.GetHBitmap(), GetCurrentObject(dib.GetSafeHdc(), OBJ_BITMAP));

    ASSERT_TRUE(dib.Resize(10, 2));
    EXPECT_EQ(10, dib.GetWidth());
    EXPECT_EQ(2, dib.GetHeight());
    EXPECT_EQ(80, dib.GetSize());
    EXPECT_EQ(2, dib.GetBitmapInfo()->bmiHeader.biHeight);
}

TEST_F(DibMgrTest, FailedResizeLeavesAContextWithoutSection) {
    CDibMgr dib(nullptr, 4, 4);
    ASSERT_TRUE(dib.Backup());
    // The resize fails halfway: the context and the new width and height stay, but there is no
    // bitmap and the size is 0. IsValid is still true here, so it does not promise pixels.
    GdiFailNextCreations(GdiFault::Bitmap);
    EXPECT_FALSE(dib.Resize(9, 7));
    EXPECT_TRUE(dib.IsValid());
    EXPECT_EQ(9, dib.GetWidth());
    EXPECT_EQ(7, dib.GetHeight());
    EXPECT_EQ(0, dib.GetSize());
    EXPECT_EQ(nullptr, dib.GetBits());
    EXPECT_EQ(nullptr, dib.GetHBitmap());
    // The backup stays; with no pixels there is nothing to copy.
    EXPECT_TRUE(dib.IsBackup());
    EXPECT_TRUE(dib.Restore());
    // With no pixels a fill has to return without writing.
    dib.Flush(1);
    // The context still exists, so Create refuses; a successful Resize brings the manager back.
    EXPECT_FALSE(dib.Create(nullptr, 2, 2));

    // 3 * 3 * 4 = 36 bytes. The backup that outlived the failed resize is dropped by this
    // successful one.
    ASSERT_TRUE(dib.Resize(3, 3));
    EXPECT_EQ(36, dib.GetSize());
    EXPECT_FALSE(dib.IsBackup());
}

TEST_F(DibMgrTest, ClearEmptiesTheManager) {
    CDibMgr dib(nullptr, 4, 4);
    dib.Backup();
    dib.Clear();
    EXPECT_FALSE(dib.IsValid());
    EXPECT_FALSE(dib.IsBackup());
    EXPECT_EQ(0, dib.GetWidth());
    EXPECT_EQ(0, dib.GetHeight());
    EXPECT_EQ(0, dib.GetSize());
    EXPECT_EQ(nullptr, dib.GetDC());
    const BITMAPINFOHEADER zero{};
    // The header is zeroed as a whole, and the manager can then be created afresh.
    EXPECT_EQ(0, std::memcmp(&zero, &dib.GetBitmapInfo()->bmiHeader, sizeof(zero)));
    EXPECT_TRUE(dib.Create(nullptr, 1, 1));
}

TEST_F(DibMgrTest, AnEmptyManagerDoesNothing) {
    CDibMgr dib;
    CDibMgr other(nullptr, 2, 2);
    dib.Flush(1);
    dib.FlushRGB(2);
    dib.DrawTo(other.GetDC());
    dib.CopyFrom(other.GetDC());
    dib.CopyFrom(&other);
    // Filled after the calls above, so the copy from the empty manager is the one that must leave
    // these pixels alone.
    other.Flush(0x55);
    other.CopyFrom(&dib);
    EXPECT_EQ(0x55u, DibPixel(other, 1, 1));
    EXPECT_FALSE(dib.Backup());
    EXPECT_FALSE(dib.Restore());
    EXPECT_FALSE(dib.ClearBackup());
    EXPECT_FALSE(dib.Resize(3, 3));
    EXPECT_EQ(0, dib.GetSize());
    other.DrawTo(nullptr);
    // The casts choose between the two overloads, which a bare nullptr would leave ambiguous.
    other.CopyFrom(static_cast<CDC*>(nullptr));
    other.CopyFrom(static_cast<CDibMgr*>(nullptr));
}

TEST_F(DibMgrTest, DrawToCopiesAllFourBytesToTheTopLeft) {
    CDibMgr source(nullptr, 2, 3);
    source.Flush(0xA1B2C3D4);
    CDibMgr target(nullptr, 5, 5);
    target.Flush(0x11111111);
    source.DrawTo(target.GetDC());
    EXPECT_EQ(0xA1B2C3D4u, DibPixel(target, 0, 0));
    // The source is 2 wide and 3 high, so (1, 2) is the last pixel copied, while (2, 0) and (0, 3)
    // lie just outside it.
    EXPECT_EQ(0xA1B2C3D4u, DibPixel(target, 1, 2));
    EXPECT_EQ(0x11111111u, DibPixel(target, 2, 0));
    EXPECT_EQ(0x11111111u, DibPixel(target, 0, 3));
}

TEST_F(DibMgrTest, CopyFromASmallerManagerTakesItsTopLeftCorner) {
    CDibMgr small(nullptr, 2, 2);
    small.Flush(0x00445566);
    // A marked corner shows that pixels keep their place and are not stretched to the larger
    // bitmap.
    PutDibPixel(small, 1, 1, 0x00010101);
    CDibMgr large(nullptr, 4, 3);
    large.Flush(0x00777777);
    large.CopyFrom(&small);
    EXPECT_EQ(0x00445566u, DibPixel(large, 0, 0));
    EXPECT_EQ(0x00010101u, DibPixel(large, 1, 1));
    // Beyond the other's bitmap the pixels stay as they were.
    EXPECT_EQ(0x00777777u, DibPixel(large, 2, 0));
    EXPECT_EQ(0x00777777u, DibPixel(large, 0, 2));

    CDibMgr fromDc(nullptr, 4, 3);
    fromDc.CopyFrom(small.GetDC());
    EXPECT_EQ(0x00010101u, DibPixel(fromDc, 1, 1));
}

TEST_F(DibMgrTest, CopiesShareOneBitmapReleasedByTheLastOfThem) {
    // The counts cover the whole process, so each later check is relative to these values.
    const int contexts = GdiLiveObjectCount(OBJ_MEMDC);
    const int bitmaps = GdiLiveObjectCount(OBJ_BITMAP);
    // Made on the heap so that it can be deleted while a copy is still in use.
    auto* original = new CDibMgr(nullptr, 3, 3);
    original->Backup();
    {
        CDibMgr copy(*original);
        EXPECT_EQ(original->GetSafeHdc(), copy.GetSafeHdc());
        EXPECT_EQ(original->GetBits(), copy.GetBits());
        EXPECT_TRUE(copy.IsBackup());
        copy.Flush(0x00123456);
        EXPECT_EQ(0x00123456u, DibPixel(*original, 2, 2));
    }
    EXPECT_TRUE(original->IsValid()) << "a copy going away leaves the bitmap to the others";
    CDibMgr assigned;
    assigned = *original;
    delete original;
    EXPECT_TRUE(assigned.IsValid());
    EXPECT_EQ(0x00123456u, DibPixel(assigned, 0, 0));
    // One context is left for all sharers, although the manager that created it is gone.
    EXPECT_EQ(contexts + 1, GdiLiveObjectCount(OBJ_MEMDC));

    // A resize through one sharer is seen by every other.
    CDibMgr second(assigned);
    ASSERT_TRUE(second.Resize(8, 1));
    EXPECT_EQ(8, assigned.GetWidth());
    EXPECT_EQ(second.GetBits(), assigned.GetBits());

    // Clear gives up this manager's share only; the contexts and bitmaps return to the starting
    // counts when the last sharer lets go.
    second.Clear();
    EXPECT_TRUE(assigned.IsValid());
    assigned.Clear();
    EXPECT_EQ(contexts, GdiLiveObjectCount(OBJ_MEMDC));
    EXPECT_EQ(bitmaps, GdiLiveObjectCount(OBJ_BITMAP));
}

TEST_F(DibMgrTest, AssignmentReleasesWhatTheTargetHeld) {
    const int contexts = GdiLiveObjectCount(OBJ_MEMDC);
    CDibMgr target(nullptr, 2, 2);
    CDibMgr source(nullptr, 3, 3);
    target = source;
    // Two contexts were made, and the one that only the target held is released, so one remains.
    EXPECT_EQ(contexts + 1, GdiLiveObjectCount(OBJ_MEMDC));
    EXPECT_EQ(source.GetSafeHdc(), target.GetSafeHdc());
    // Self-assignment must not lose the shared bitmap.
    target = target;
    EXPECT_TRUE(target.IsValid());
}

}  // namespace
