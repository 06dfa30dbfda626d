/*
 * Checks the wrapper classes over GDI handles: which wrapper FromHandle finds for a handle, and
 * who deletes the handle. A wrapper that created or attached a handle is returned for it and
 * deletes it when destroyed, unless Detach has given the handle back. For other live handles of
 * the right type FromHandle supplies a temporary wrapper. The later tests select, clip and draw
 * through these wrappers and check the handles or pixels underneath.
 */
#include "GdiTestSupport.h"

namespace {

using Wrappers = GdiTest;

TEST_F(Wrappers, FromHandleGivesOneTemporaryPerContextUntilItIsDeleted) {
    HDC hdc = CreateCompatibleDC(nullptr);
    CDC* first = CDC::FromHandle(hdc);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CDC::FromHandle(hdc), first);
    EXPECT_EQ(first->m_hDC, hdc);
    EXPECT_EQ(first->GetSafeHdc(), hdc);
    // Deleting through the temporary destroys the real context and ends the temporary, so first
    // must not be used after this line.
    EXPECT_TRUE(first->DeleteDC());
    EXPECT_EQ(GetObjectType(hdc), 0u);
    EXPECT_EQ(CDC::FromHandle(hdc), nullptr);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ(CDC::FromHandle(reinterpret_cast<HDC>(pen)), nullptr) << "not a device context";
    DeleteObject(pen);
}

TEST_F(Wrappers, AttachedContextIsFoundAndOwned) {
    HDC hdc = nullptr;
    {
        CDC dc;
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        hdc = dc.m_hDC;
        EXPECT_EQ(CDC::FromHandle(hdc), &dc);
        // The refused Attach leaves the wrapper with the handle it had.
        EXPECT_FALSE(dc.Attach(hdc)) << "already holds one";
    }
    EXPECT_EQ(GetObjectType(hdc), 0u) << "the destructor deleted it";

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // From here the handle belongs to the caller, who has to delete it; the destructor of dc finds
    // nothing to delete.
    HDC detached = dc.Detach();
    EXPECT_EQ(dc.m_hDC, nullptr);
    EXPECT_NE(CDC::FromHandle(detached), &dc);
    DeleteDC(detached);
}

// A paint context of the window system releases its handle itself.
class ReleasingDC : public CDC {
public:
    // The flag lives outside the object because the test reads it after the object is gone.
    explicit ReleasingDC(bool* released) : m_released(released) { CreateCompatibleDC(nullptr); }
    // Detach empties the base class first, so its destructor does not delete the same context
    // again.
    ~ReleasingDC() override {
        ::DeleteDC(Detach());
        *m_released = true;
    }

private:
    bool* m_released;
};

TEST_F(Wrappers, DerivedContextsDestroyThroughTheBase) {
    bool released = false;
    // Held as a CDC pointer, so the derived destructor runs only because the base destructor is
    // virtual.
    CDC* dc = new ReleasingDC(&released);
    delete dc;
    EXPECT_TRUE(released);
}

TEST_F(Wrappers, SelectObjectReturnsWrappersOfThePreviousObjects) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -14;
    std::strcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 3, 3));

    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
    CBrush* oldBrush = dc.SelectObject(&brush);
    EXPECT_EQ(oldBrush->m_hObject, GetStockObject(WHITE_BRUSH));
    CFont* oldFont = dc.SelectObject(&font);
    EXPECT_EQ(oldFont->m_hObject, GetStockObject(SYSTEM_FONT));
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(oldBitmap, nullptr);
    BITMAP bm{};
    oldBitmap->GetBitmap(&bm);
    // The previous bitmap is the one by one default that a new memory context holds.
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(CPen::FromHandle(pen), &pen);

    EXPECT_FALSE(pen.GetSafeHandle() == nullptr);
    // Locals are destroyed in reverse order, so the bitmap, font, brush and pen go before dc. They
    // have to be deselected here, as a selected object cannot be deleted.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);

    LOGFONT back{};
    EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -14);
    bitmap.GetBitmap(&bm);
    // The bitmap has 32 bits although dc still held its one-bit default bitmap when this one was
    // made.
    EXPECT_EQ(bm.bmBitsPixel, 32);
}

TEST_F(Wrappers, DeletingThroughAWrapper) {
    CPen pen(PS_SOLID, 1, 0);
    HGDIOBJ handle = pen.m_hObject;
    CGdiObject* temporary = CGdiObject::FromHandle(static_cast<HPEN>(handle));
    EXPECT_EQ(temporary, &pen) << "the attached wrapper is found first";
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_EQ(pen.m_hObject, nullptr);
    // The first deletion cleared the handle, so a second one has nothing to delete and returns
    // false.
    EXPECT_FALSE(pen.DeleteObject());

    HBRUSH brush = CreateSolidBrush(RGB(7, 7, 7));
    CBrush* wrapper = CBrush::FromHandle(brush);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CBrush::FromHandle(brush), wrapper);
    EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(brush)), nullptr) << "not a pen";
    EXPECT_TRUE(wrapper->DeleteObject()) << "a temporary may delete its object";
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST_F(Wrappers, RegionsClipAContext) {
    Canvas canvas(6, 6, true, 0xFFFFFFFF);
    CDC* dc = CDC::FromHandle(canvas.dc());
    CRgn region;
    const CRect rect(1, 1, 3, 3);
    ASSERT_TRUE(region.CreateRectRgnIndirect(&rect));
    EXPECT_EQ(dc->SelectClipRgn(&region), SIMPLEREGION);
    // The fill covers the whole canvas; the clip alone limits it to the region.
    dc->FillSolidRect(0, 0, 6, 6, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Changed(0xFFFFFFFF), (RECT{1, 1, 3, 3}));
    EXPECT_EQ(dc->SetMapMode(MM_TEXT), MM_TEXT);
}

TEST_F(Wrappers, TextThroughTheWrapper) {
    Canvas canvas(60, 20, true, 0xFFFFFFFF);
    CDC* dc = CDC::FromHandle(canvas.dc());
    CFont* font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    CFont* old = dc->SelectObject(font);
    const CSize size = dc->GetTextExtent(CString("Hello"));
    EXPECT_GT(size.cx, 0);
    // Opaque mode would paint the background of the text cell as well, and the changed area would
    // no longer be just the ink.
    dc->SetBkMode(TRANSPARENT);
    EXPECT_TRUE(dc->TextOut(0, 0, CString("Hello")));
    const RECT ink = canvas.Changed(0xFFFFFFFF);
    EXPECT_GT(ink.right, ink.left) << "the text was drawn";
    // Allows the ink to reach one pixel past the measured width.
    EXPECT_LE(ink.right, size.cx + 1);
    dc->SelectObject(old);
}

}  // namespace
