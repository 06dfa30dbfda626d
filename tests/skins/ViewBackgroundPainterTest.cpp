/*
 * Checks the painter that keeps two gradient bitmaps of a view's background and copies parts of
 * them to other device contexts. Colours come from the resource manager on OnSkinChanged, Resize
 * sizes and draws the bitmaps, and the two copy calls translate a screen rectangle into the view's
 * coordinates. The painter is one shared instance, so state set by one test lasts until it is set
 * again. Expected pixels come from FillVerticalGradient, which has its own tests at the end.
 */
#include <gtest/gtest.h>

#include "SkinFixtures.h"
#include "SkinsTestSupport.h"
#include "platform/window/TestHarness.h"
#include "skins/ResourceManager.h"
#include "skins/VerticalGradient.h"
#include "skins/ViewBackgroundPainter.h"

namespace {

// The same two colours as in the table of PageColours: "#004080", and "200,100,40", which is C8 64
// 28 in hex.
const COLORREF kTop = RGB(0x00, 0x40, 0x80);
const COLORREF kBottom = RGB(0xC8, 0x64, 0x28);
// The gradient fill leaves 0 in the fourth byte, so a drawn pixel cannot equal this value.
const uint32_t kUntouched = 0x11111111;

// A manager whose template "t" defines the two page colours.
class PageColours {
public:
    PageColours() {
        // The table must be in the package before the template is chosen below. The second name is
        // in capitals to go through the lower-casing of stored names.
        AddMember(m_package, "skin\\ColorTable.xml",
                  std::string("<c><t><standard><c name='color_page_bgcolor' rgb='#004080' />"
                              "<c name='COLOR_PAGE_BGCOLOR2' rgb='200,100,40' /></standard></t></c>"));
        manager.SetPackagePtr(&m_package);
        manager.ChangeTemplate("t");
    }
    CResourceManager manager;

private:
    Package m_package;
};

// The gradient as FillVerticalGradient draws it over width x height.
class ExpectedGradient {
public:
    ExpectedGradient(int width, int height, COLORREF top, COLORREF bottom) : m_dib(nullptr, width, height) {
        const RECT rect{0, 0, width, height};
        FillVerticalGradient(m_dib.GetDC(), &rect, top, bottom);
    }
    // Column 0 stands for the whole row, as a vertical gradient is constant along it.
    uint32_t Row(int y) const { return DibPixel(m_dib, 0, y); }

private:
    CDibMgr m_dib;
};

// The shared painter is created before any fixture of the suite, so its lasting objects are
// already in the count that DrawingTest takes at the start.
class ViewBackgroundPainterTest : public DrawingTest {
protected:
    // The painter's own bitmaps live as long as the library.
    static void SetUpTestSuite() { CViewBackgroundPainter::getInstance(); }
    // Runs before the members are destroyed, so the painter lets go of the manager in colours
    // while that still exists.
    ~ViewBackgroundPainterTest() override { painter->SetResourceManager(nullptr); }

    CViewBackgroundPainter* painter = CViewBackgroundPainter::getInstance();
    PageColours colours;
    TestHarness harness;
};

TEST_F(ViewBackgroundPainterTest, OneInstance) {
    EXPECT_NE(nullptr, painter);
    EXPECT_EQ(painter, CViewBackgroundPainter::getInstance());
}

// The view's top left corner is at (50, 60) on the screen, so the rectangle from (50, 160) to
// (150, 260) covers columns 0 to 99 and rows 100 to 199 of the bitmaps. These must arrive at the
// target's own origin.
TEST_F(ViewBackgroundPainterTest, CopiesThePartUnderAScreenRectangle) {
    CWnd* view = harness.CreateHostWindow(CRect(50, 60, 250, 560));
    painter->SetResourceManager(&colours.manager);
    painter->OnSkinChanged();
    painter->Resize(view->m_hWnd, 100, 400);

    // The second bitmap is the same gradient with its colours swapped.
    const ExpectedGradient level1(100, 400, kTop, kBottom), level2(100, 400, kBottom, kTop);
    // Were these rows alike, a copy from the wrong height could pass unnoticed.
    ASSERT_NE(level1.Row(100), level1.Row(199));
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        CDibMgr target(nullptr, 120, 120);
        target.Flush(kUntouched);
        if (level == 1)
            painter->BitBltFromMemDC_Level_1(target.GetDC(), CRect(50, 160, 150, 260));
        else
            painter->BitBltFromMemDC_Level_2(target.GetDC(), CRect(50, 160, 150, 260));
        const ExpectedGradient& expected = level == 1 ? level1 : level2;
        for (int y : {0, 1, 50, 99}) {
            EXPECT_EQ(expected.Row(100 + y), DibPixel(target, 0, y)) << y;
            EXPECT_EQ(expected.Row(100 + y), DibPixel(target, 99, y)) << y;
        }
        // The copy is 100 x 100 in a target of 120 x 120, so the first column and row past it must
        // keep their fill.
        EXPECT_EQ(kUntouched, DibPixel(target, 100, 0));
        EXPECT_EQ(kUntouched, DibPixel(target, 0, 100));
    }
}

TEST_F(ViewBackgroundPainterTest, ResizeToTheSameSizeOnlyRedraws) {
    CWnd* view = harness.CreateHostWindow(CRect(0, 0, 30, 40));
    painter->SetResourceManager(&colours.manager);
    painter->OnSkinChanged();
    painter->Resize(view->m_hWnd, 30, 40);
    // Taken after the first Resize, so that only the repeated call can change the count.
    const GdiPixelBufferStats before = GdiGetPixelBufferStats();
    GdiCallRecorder calls;
    painter->Resize(view->m_hWnd, 30, 40);
    EXPECT_EQ(before.allocated, GdiGetPixelBufferStats().allocated);
    ASSERT_EQ(2u, calls.gradients.size());
    const TRIVERTEX& top1 = calls.gradients[0].vertices[0];
    const TRIVERTEX& bottom1 = calls.gradients[0].vertices[1];
    EXPECT_EQ(0, top1.x);
    EXPECT_EQ(0, top1.y);
    EXPECT_EQ(30, bottom1.x);
    EXPECT_EQ(40, bottom1.y);
    // Vertex colours have 16 bits per channel with the byte value in the upper half, so 0x40
    // becomes 0x4000 and 0xC8 becomes 0xC800.
    EXPECT_EQ(0x4000, top1.Green);
    EXPECT_EQ(0xC800, bottom1.Red);
    EXPECT_EQ(0xC800, calls.gradients[1].vertices[0].Red) << "the second bitmap upside down";
    EXPECT_EQ(static_cast<ULONG>(GRADIENT_FILL_RECT_V), calls.gradients[0].mode);

    painter->Resize(view->m_hWnd, 31, 40);
    // One more column is enough to need new pixel buffers, one for each of the two bitmaps.
    EXPECT_EQ(before.allocated + 2, GdiGetPixelBufferStats().allocated);
}

TEST_F(ViewBackgroundPainterTest, ColoursNoSkinDefinesAreMagenta) {
    // A manager that defines neither colour, then none at all: the records
    // keep the missing colour.
    CResourceManager bare;
    painter->SetResourceManager(&bare);
    // Stores the missing colour while the bare manager is set. The later call without a manager
    // must leave that record alone.
    painter->OnSkinChanged();
    painter->SetResourceManager(nullptr);
    // A null window is accepted here; the bitmaps still get their size and are drawn.
    painter->Resize(nullptr, 10, 10);
    painter->OnSkinChanged();
    CDibMgr target(nullptr, 10, 10);
    painter->BitBltFromMemDC_Level_1(target.GetDC(), CRect(0, 0, 10, 10));
    // Magenta has equal red and blue, so the value reads the same in either byte order.
    EXPECT_EQ(0x00FF00FFu, DibPixel(target, 0, 0));
    EXPECT_EQ(0x00FF00FFu, DibPixel(target, 9, 9));
    painter->BitBltFromMemDC_Level_2(target.GetDC(), CRect(0, 0, 10, 10));
    EXPECT_EQ(0x00FF00FFu, DibPixel(target, 5, 5));
}

// While the window existed, its corner at (300, 300) would be taken off the rectangle. Once it is
// destroyed nothing is taken off, so screen row 100 reads bitmap row 100.
TEST_F(ViewBackgroundPainterTest, WithoutTheViewWindowRectanglesStayOnTheScreen) {
    CWnd* view = harness.CreateHostWindow(CRect(300, 300, 400, 700));
    painter->SetResourceManager(&colours.manager);
    painter->OnSkinChanged();
    painter->Resize(view->m_hWnd, 100, 400);
    DestroyWindow(view->m_hWnd);

    const ExpectedGradient level1(100, 400, kTop, kBottom);
    CDibMgr target(nullptr, 10, 10);
    painter->BitBltFromMemDC_Level_1(target.GetDC(), CRect(0, 100, 10, 110));
    EXPECT_EQ(level1.Row(100), DibPixel(target, 0, 0));
    EXPECT_EQ(level1.Row(109), DibPixel(target, 0, 9));

    // Beyond the bitmap the target keeps its pixels; a null target is no target.
    target.Flush(kUntouched);
    // The bitmap is 100 x 400, so only columns 95 to 99 and rows 395 to 399 exist. They land on
    // target pixels 0 to 4 each way, which puts row 399 at target row 4.
    painter->BitBltFromMemDC_Level_1(target.GetDC(), CRect(95, 395, 105, 405));
    EXPECT_EQ(level1.Row(399), DibPixel(target, 4, 4));
    EXPECT_EQ(kUntouched, DibPixel(target, 5, 4));
    EXPECT_EQ(kUntouched, DibPixel(target, 4, 5));
    painter->BitBltFromMemDC_Level_1(nullptr, CRect(0, 0, 10, 10));
    painter->BitBltFromMemDC_Level_2(nullptr, CRect(0, 0, 10, 10));
}

using FillVerticalGradientTest = DrawingTest;

// The rectangle leaves out column 0, which shows that the fill keeps to it. The two vertices are
// its corners, joined by one vertical gradient rectangle, and their alpha of 0 clears the fourth
// byte of the pixels drawn.
TEST_F(FillVerticalGradientTest, VerticesAndRows) {
    CDibMgr dib(nullptr, 3, 4);
    dib.Flush(0xFFFFFFFF);
    GdiCallRecorder calls;
    const RECT rect{1, 0, 3, 4};
    FillVerticalGradient(dib.GetDC(), &rect, RGB(255, 255, 255), RGB(0, 0, 0));
    ASSERT_EQ(1u, calls.gradients.size());
    const GdiGradientCall& call = calls.gradients[0];
    ASSERT_EQ(2u, call.vertices.size());
    EXPECT_EQ(0xFF00, call.vertices[0].Red);
    EXPECT_EQ(0xFF00, call.vertices[0].Green);
    EXPECT_EQ(0xFF00, call.vertices[0].Blue);
    EXPECT_EQ(0, call.vertices[0].Alpha);
    EXPECT_EQ(1, call.vertices[0].x);
    EXPECT_EQ(3, call.vertices[1].x);
    EXPECT_EQ(4, call.vertices[1].y);
    ASSERT_EQ(1u, call.rects.size());
    EXPECT_EQ(0u, call.rects[0].UpperLeft);
    EXPECT_EQ(1u, call.rects[0].LowerRight);

    EXPECT_EQ(0x00FFFFFFu, DibPixel(dib, 1, 0)) << "the top row is the top colour, fourth byte 0";
    EXPECT_EQ(DibPixel(dib, 1, 2), DibPixel(dib, 2, 2)) << "constant along a row";
    // The colours run from white to black, so a lower row has the smaller pixel value.
    EXPECT_GT(DibPixel(dib, 1, 2), DibPixel(dib, 1, 3));
    EXPECT_EQ(0xFFFFFFFFu, DibPixel(dib, 0, 0)) << "outside the rectangle";
}

// Covers a null context, a CDC with no device context attached and a null rectangle. Each must
// return before a gradient call is made, which the recorder confirms for all three together.
TEST_F(FillVerticalGradientTest, NothingWithoutAContextOrRectangle) {
    GdiCallRecorder calls;
    const RECT rect{0, 0, 2, 2};
    FillVerticalGradient(nullptr, &rect, 0, 0);
    CDC empty;
    FillVerticalGradient(&empty, &rect, 0, 0);
    CDibMgr dib(nullptr, 2, 2);
    FillVerticalGradient(dib.GetDC(), nullptr, 0, 0);
    EXPECT_TRUE(calls.gradients.empty());
}

}  // namespace
