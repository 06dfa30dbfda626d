/*
 * Checks how GDI objects are created, described, selected, saved and deleted, mostly by comparing
 * return values and by reading objects back with GetObject and GetObjectType. Header and Bitfields
 * build the bitmap descriptions that the section tests pass to CreateDIBSection. Live object
 * counts are compared with absolute numbers, so a test has to delete what it makes, while the
 * pixel buffer counters are compared with a reading taken beforehand. The usual order at the end
 * is to select the old object back, then delete the context and the object.
 */
#include <climits>
#include <vector>

#include "GdiTestSupport.h"

namespace {

// Fields not set here stay zero, biSizeImage included. A negative height asks for a top-down
// bitmap.
BITMAPINFO Header(int width, int height, WORD bits = 32, DWORD compression = BI_RGB) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = compression;
    return info;
}

// A BI_BITFIELDS header followed by its four masks, as the animation bitmaps make it.
struct BitfieldsInfo {
    // The header must come first with the masks directly behind it, because the struct is passed
    // as a BITMAPINFO pointer. BITMAPINFO itself has room for a single colour entry after its
    // header, too little for the masks.
    BITMAPINFOHEADER header;
    DWORD masks[4];
};

BitfieldsInfo Bitfields(int width, int height) {
    BitfieldsInfo info{};
    info.header = Header(width, height, 32, BI_BITFIELDS).bmiHeader;
    // The image size uses the height without its sign: 300 by -200 gives 1200 * 200 = 240000
    // bytes.
    info.header.biSizeImage = static_cast<DWORD>(((width * 4 + 3) & ~3) * (height < 0 ? -height : height));
    // Red, green, blue and the fourth byte, in that order; a section with red and blue exchanged
    // is refused in a test below.
    info.masks[0] = 0x00FF0000;
    info.masks[1] = 0x0000FF00;
    info.masks[2] = 0x000000FF;
    info.masks[3] = 0xFF000000;
    return info;
}

using GdiObjects = GdiTest;

TEST_F(GdiObjects, NewMemoryContextHoldsTheDefaultObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);

    BITMAP bm{};
    // Even a new context has a bitmap selected, one pixel of one bit. Its handle is kept so that
    // it can be selected back later.
    HGDIOBJ defaultBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_EQ(GetObject(defaultBitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);

    // The first selection of a bitmap hands back the default one, which goes back before deletion.
    BITMAPINFO info = Header(4, 4);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // SelectObject returns the object it replaces, so each call here proves what was selected
    // before it.
    EXPECT_EQ(SelectObject(dc, bitmap), defaultBitmap);
    EXPECT_EQ(SelectObject(dc, defaultBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    // The handle of a deleted context has type 0, so a stale handle can be told from a live one.
    EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST_F(GdiObjects, BottomUpSectionStartsAtTheBottomRowAndTopDownAtTheTop) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        BITMAPINFO info = Header(3, 2 * (topDown ? -1 : 1));
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        // The section is 3 by 2, hence six pixels.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], 0u) << "zero-filled";

        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SetPixel(dc, 0, 0, RGB(0x12, 0x34, 0x56));  // top left as drawn
        // In a bottom-up section the top row is the second in memory, so the top left pixel has
        // index 3, one row of three pixels further on.
        const int memoryIndex = topDown ? 0 : 3;
        // RGB keeps red in the lowest byte, while the pixel in memory keeps it in bits 16 to 23.
        // SetPixel must exchange red and blue, and leaves the fourth byte 0.
        EXPECT_EQ(pixels[memoryIndex], 0x00123456u);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x12, 0x34, 0x56));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST_F(GdiObjects, DibSectionDescribesItselfAsGiven) {
    BitfieldsInfo info = Bitfields(300, -200);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                      nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bitmap, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmWidth, 300);
    // The BITMAP part reports the height without its sign, while the header part below keeps the
    // -200 that was passed in.
    EXPECT_EQ(ds.dsBm.bmHeight, 200);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 1200);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, -200);
    EXPECT_EQ(ds.dsBmih.biCompression, static_cast<DWORD>(BI_BITFIELDS));
    EXPECT_EQ(ds.dsBmih.biSizeImage, 300u * 4 * 200);
    EXPECT_EQ(ds.dsBitfields[0], 0x00FF0000u);
    EXPECT_EQ(ds.dsBitfields[1], 0x0000FF00u);
    EXPECT_EQ(ds.dsBitfields[2], 0x000000FFu);

    BITMAP bm{};
    // The buffer size chooses the answer: room for a DIBSECTION gets the full description, room
    // for a BITMAP just that part. A null buffer asks for the size, which is that of BITMAP even
    // for a section.
    EXPECT_EQ(GetObject(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmBits, bits);
    EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    DeleteObject(bitmap);
}

TEST_F(GdiObjects, SectionsThatCannotBeMadeAllocateNothing) {
    // The sizes sit at the limits of 32-bit arithmetic. 32768 * 4 * 16384 is exactly 2^31, and
    // 65536 * 4 * 65536 is 2^34, which becomes 0 when cut to 32 bits. INT_MIN has no positive
    // counterpart in an int, so its sign can't simply be dropped.
    struct Case {
        int width;
        int height;
        const char* why;
    } cases[] = {
        {0, 10, "zero width"},
        {-5, 10, "negative width"},
        {10, 0, "zero height"},
        {32768, 16384, "exactly 2^31 bytes"},
        {INT_MAX, 1, "a row beyond 31 bits"},
        {65536, 65536, "a product that wraps in 32 bits"},
        {1, INT_MIN, "the most negative height"},
    };
    const GdiPixelBufferStats before = GdiGetPixelBufferStats();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        BITMAPINFO info = Header(c.width, c.height);
        // Starts non-null, so the check below proves that a failed call sets the pointer to null.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    // Comparing with the earlier reading shows that no size was rejected after its pixels had been
    // allocated.
    EXPECT_EQ(GdiGetPixelBufferStats().allocated, before.allocated);

    BITMAPINFO sixteen = Header(4, 4, 16);
    EXPECT_EQ(CreateDIBSection(nullptr, &sixteen, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    BitfieldsInfo swapped = Bitfields(4, -4);
    // The masks describe a valid layout, but with red and blue exchanged, and that order is not
    // accepted.
    std::swap(swapped.masks[0], swapped.masks[2]);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&swapped), DIB_RGB_COLORS, nullptr,
                               nullptr, 0),
              nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
}

TEST_F(GdiObjects, PixelsAreFreedOnceWithTheSection) {
    const GdiPixelBufferStats before = GdiGetPixelBufferStats();
    BITMAPINFO info = Header(8, -8);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_BITMAP), 1);
    EXPECT_TRUE(DeleteObject(bitmap));
    // A second deletion reports failure and must not free the pixels again, which the freed count
    // of 1 below confirms.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GdiGetPixelBufferStats().allocated - before.allocated, 1);
    EXPECT_EQ(GdiGetPixelBufferStats().freed - before.freed, 1);
}

TEST_F(GdiObjects, CompatibleBitmapsAreThirtyTwoBits) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 3);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    DIBSECTION ds{};
    // Although the buffer has room for a DIBSECTION, a compatible bitmap fills in a BITMAP alone;
    // the returned size is how a caller tells the two apart.
    EXPECT_EQ(GetObject(bitmap, sizeof(ds), &ds), static_cast<int>(sizeof(BITMAP))) << "not a DIB section";
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(GdiObjects, SelectedObjectsCannotBeDeleted) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ oldBitmap = SelectObject(first, bitmap);
    HGDIOBJ oldPen = SelectObject(first, pen);

    // The refused selection must leave the bitmap in the first context, as selecting it out of
    // there later confirms.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "a bitmap lives in one context at a time";
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(pen));
    // The failed deletion leaves the pen intact, so it can still be selected out and deleted
    // below.
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));

    EXPECT_EQ(SelectObject(first, oldPen), pen);
    EXPECT_EQ(SelectObject(first, oldBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(first);
    DeleteDC(second);
}

TEST_F(GdiObjects, DeletingAContextReleasesItsObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, bitmap);
    SelectObject(dc, brush);
    // The saved state refers to the brush and the bitmap too, so deleting the context must release
    // them from the saved state as well as from the current one.
    SaveDC(dc);
    EXPECT_TRUE(DeleteDC(dc));
    // These deletions succeed although nothing was selected back first; a reference left behind by
    // the context would make them fail.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiObjects, StockObjectsSurviveDeletion) {
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        // Deleting a stock object reports success but has no effect: the handle keeps its type and
        // is handed out again.
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_NE(GetObjectType(stock), 0u);
        EXPECT_EQ(GetStockObject(index), stock);
    }
    EXPECT_EQ(GdiLiveObjectCount(), 0) << "stock objects are not counted";
}

TEST_F(GdiObjects, DefaultGuiFontIsSimSunTwelvePixels) {
    LOGFONT lf{};
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(LOGFONT)));
    // A negative height gives the size of the characters themselves, not of the cell around them.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
    EXPECT_STREQ(lf.lfFaceName, "\xCB\xCE\xCC\xE5");
}

TEST_F(GdiObjects, FontDescriptionRoundTripsExactly) {
    LOGFONT lf;
    // The filler makes bytes after the end of the face name visible: a font that stored the name
    // as a string would lose them, and memcmp would find the difference.
    std::memset(&lf, 0xA5, sizeof(lf));  // every byte set, the face's tail included
    lf.lfHeight = 17;
    lf.lfWeight = 700;
    // Nine bytes are the eight of the name and its terminating zero; the rest of the array keeps
    // 0xA5.
    std::memcpy(lf.lfFaceName, "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", 9);
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    LOGFONT back{};
    // Five 4-byte numbers, eight single bytes and a 32-byte face name make 60.
    EXPECT_EQ(GetObject(font, sizeof(back), &back), 60);
    EXPECT_EQ(std::memcmp(&lf, &back, sizeof(lf)), 0);
    DeleteObject(font);
}

TEST_F(GdiObjects, SaveAndRestoreBringBackPenColoursAndClip) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HRGN region = CreateRectRgn(0, 0, 5, 5);

    // Saved states are numbered from 1, and the number can be given to RestoreDC later.
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, pen);
    SetTextColor(dc, RGB(1, 2, 3));
    SelectClipRgn(dc, region);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 5, 5}));
    // This second state holds the red pen, the new text colour and the 5 by 5 clip.
    EXPECT_EQ(SaveDC(dc), 2);

    // A negative number counts back from the latest state, so -1 undoes the second save. The pen
    // is still selected afterwards and can't be deleted yet.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen) << "the second save held the pen";
    EXPECT_FALSE(DeleteObject(pen));
    // A positive number names the state itself. This one was saved before the changes, so the
    // black pen, black text and unclipped canvas return.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    // Without a clip region the clip box is the whole 10 by 10 bitmap.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    // Restoring a state uses it up, so level 1 can't be restored twice.
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing left to restore";

    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(region));
}

TEST_F(GdiObjects, MapModeIsTextOnly) {
    HDC dc = CreateCompatibleDC(nullptr);
    // SetMapMode returns the previous mode, and 0 when it refuses the new one. The refused mode
    // leaves MM_TEXT in force.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 8), 0);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    DeleteDC(dc);
}

TEST_F(GdiObjects, ForcedFailuresOfCreation) {
    // Without a count one creation fails. The setting covers sections and compatible bitmaps
    // alike, as the pair of failures further down shows.
    GdiFailNextCreations(GdiFault::Bitmap);
    BITMAPINFO info = Header(2, 2);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    EXPECT_NE(bitmap, nullptr) << "only the next one fails";
    DeleteObject(bitmap);

    GdiFailNextCreations(GdiFault::Bitmap, 2);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 2, 2), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 2, 2), nullptr);

    GdiFailNextCreations(GdiFault::DeviceContext);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);

    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Tahoma");
    GdiFailNextCreations(GdiFault::Font);
    EXPECT_EQ(CreateFontIndirect(&lf), nullptr);

    // This fault is tied to a face and not to a number of calls: another face still works, and
    // Tahoma fails until GdiClearFaults.
    GdiFailFontFace("tahoma");
    EXPECT_EQ(CreateFontIndirect(&lf), nullptr) << "face names compare ignoring case";
    LOGFONT other = lf;
    std::strcpy(other.lfFaceName, "\xCB\xCE\xCC\xE5");
    HFONT font = CreateFontIndirect(&other);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
    GdiClearFaults();
    font = CreateFontIndirect(&lf);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
}

// Handles are found again and again, past any small set of lately used
// ones, and a deleted handle finds nothing, even after new objects come.
TEST_F(GdiObjects, HandlesFindTheirObjectsUntilDeleted) {
    struct Made {
        HGDIOBJ handle;
        DWORD type;
    };
    std::vector<Made> made;
    // Pens, brushes and regions take turns, 100 of each, so a handle that found the wrong object
    // would often show a wrong type.
    for (int i = 0; i < 300; ++i) {
        switch (i % 3) {
        case 0: made.push_back({CreatePen(PS_SOLID, 1, RGB(i, 0, 0)), OBJ_PEN}); break;
        case 1: made.push_back({CreateSolidBrush(RGB(0, i, 0)), OBJ_BRUSH}); break;
        default: made.push_back({CreateRectRgn(0, 0, i, i), OBJ_REGION}); break;
        }
    }
    // The second round looks up each handle again after the 299 others have been looked up in
    // between.
    for (int round = 0; round < 2; ++round)
        for (const Made& object : made) EXPECT_EQ(GetObjectType(object.handle), object.type);
    // Deletes the objects at even positions, 150 of the 300, leaving gaps between live ones.
    for (size_t i = 0; i < made.size(); i += 2) ASSERT_TRUE(DeleteObject(made[i].handle));
    std::vector<HBRUSH> later;
    // The new brushes outnumber the deleted objects, so freed places may be taken again. An old
    // handle must still find nothing and not the newcomer.
    for (int i = 0; i < 200; ++i) later.push_back(CreateSolidBrush(RGB(0, 0, i)));
    // Odd positions were kept and still have their type; even ones were deleted and give 0.
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(GetObjectType(made[i].handle), i % 2 ? made[i].type : 0u) << i;
    for (HBRUSH brush : later) EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    for (size_t i = 1; i < made.size(); i += 2) DeleteObject(made[i].handle);
    for (HBRUSH brush : later) DeleteObject(brush);
    EXPECT_EQ(GdiLiveObjectCount(), 0);
}

TEST_F(GdiObjects, LiveCountsPerKind) {
    HPEN pen = CreatePen(PS_SOLID, 2, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_PEN), 1);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_BRUSH), 1);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_REGION), 1);
    EXPECT_EQ(GdiLiveObjectCount(OBJ_MEMDC), 1);
    // The total without a kind is the sum of the four above, so contexts count as well.
    EXPECT_EQ(GdiLiveObjectCount(), 4);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(region);
    DeleteDC(dc);
}

// Each mode of CombineRgn over two overlapping rectangles, read back pixel
// by pixel as the clip of a fill; the destination may be a source.
TEST_F(GdiObjects, CombinedRegionsHoldThePointsTheirModeSays) {
    // The rectangles share {4, 3, 7, 6}. The intersection is therefore a single rectangle, while
    // union, exclusive or and difference leave shapes that need several.
    const RECT a{1, 1, 7, 6}, b{4, 3, 10, 9};
    // Left and top belong to the rectangle, right and bottom do not, as in GDI regions.
    auto inside = [](const RECT& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; };
    struct Case {
        // The kind is the value CombineRgn should return, and the rule says from membership in a
        // and b whether a point belongs to the result.
        int mode;
        int kind;
        bool (*rule)(bool inA, bool inB);
    };
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, [](bool inA, bool inB) { return inA && inB; }},
        {RGN_OR, COMPLEXREGION, [](bool inA, bool inB) { return inA || inB; }},
        {RGN_XOR, COMPLEXREGION, [](bool inA, bool inB) { return inA != inB; }},
        {RGN_DIFF, COMPLEXREGION, [](bool inA, bool inB) { return inA && !inB; }},
        {RGN_COPY, SIMPLEREGION, [](bool inA, bool) { return inA; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        HRGN first = CreateRectRgnIndirect(&a), second = CreateRectRgnIndirect(&b);
        // The first region is source and destination at once, so the result must not overwrite a
        // before it has been read in full.
        ASSERT_EQ(CombineRgn(first, first, second, c.mode), c.kind);
        Canvas canvas(12, 12, true, 0xFFFFFFFF);
        SelectClipRgn(canvas.dc(), first);
        const RECT all{0, 0, 12, 12};
        HBRUSH black = CreateSolidBrush(0);
        FillRect(canvas.dc(), &all, black);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool expected = c.rule(inside(a, x, y), inside(b, x, y));
                // The fill is cut by the clip, so pixels that are no longer white show exactly the
                // points of the combined region.
                EXPECT_EQ(canvas.Pixel(x, y) != 0xFFFFFFFFu, expected) << "at " << x << "," << y;
            }
        SelectClipRgn(canvas.dc(), nullptr);
        DeleteObject(black);
        DeleteObject(first);
        DeleteObject(second);
    }
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    // A missing second source, a mode of 0 and a missing destination each give ERROR.
    EXPECT_EQ(CombineRgn(region, region, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(region, region, region, 0), ERROR);
    EXPECT_EQ(CombineRgn(nullptr, region, region, RGN_OR), ERROR);
    DeleteObject(region);
}

}  // namespace
