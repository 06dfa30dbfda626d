// Rows of 32-bit pictures reached directly: two rectangles put side by side
// in one pass give what one copy of each gives.
#include "pages/FramePixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A picture of random pixels, its rows in memory bottom-up or top-down.
class Picture {
public:
    Picture(int width, int height, bool bottomUp, std::mt19937& random) : m_width(width), m_height(height) {
        m_image.Create(width, bottomUp ? height : -height, 32, 0);
        m_pixels = FramePixels::OfImage(m_image);
        if (m_pixels.IsEmpty()) return;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) m_pixels.Row(y)[x] = random();
    }

    const FramePixels& Pixels() const { return m_pixels; }
    std::vector<uint32_t> All() const {
        std::vector<uint32_t> all;
        for (int y = 0; y < m_height; ++y) all.insert(all.end(), m_pixels.Row(y), m_pixels.Row(y) + m_width);
        return all;
    }

private:
    CImage m_image;
    FramePixels m_pixels;
    int m_width;
    int m_height;
};

struct Layout {
    bool leftBottomUp, rightBottomUp, toBottomUp;
};

class FramePixelsSideBySide : public testing::TestWithParam<Layout> {};

TEST_P(FramePixelsSideBySide, IsOneCopyOfEachPart) {
    const Layout layout = GetParam();
    std::mt19937 random(41);
    for (int trial = 0; trial < 60; ++trial) {
        const int width = 1 + int(random() % 67), height = 1 + int(random() % 13);
        Picture left(width, height, layout.leftBottomUp, random), right(width, height, layout.rightBottomUp, random);
        const int toWidth = 2 * width + 3, toHeight = height + 3;
        Picture to(toWidth, toHeight, layout.toBottomUp, random), expected(toWidth, toHeight, layout.toBottomUp, random);
        ASSERT_FALSE(left.Pixels().IsEmpty());
        ASSERT_FALSE(to.Pixels().IsEmpty());
        CopyFramePixels(to.Pixels(), 0, 0, toWidth, toHeight, expected.Pixels(), 0, 0);
        const int leftWidth = int(random() % (width + 1)), rightWidth = int(random() % (width + 1));
        const int xl = int(random() % (width - leftWidth + 1)), xr = int(random() % (width - rightWidth + 1));
        const int rows = 1 + int(random() % height), y = int(random() % (height - rows + 1));
        const int xd = int(random() % (toWidth - leftWidth - rightWidth + 1)), yd = int(random() % (toHeight - rows + 1));
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << leftWidth << "+" << rightWidth << " x "
                                        << rows);

        CopyFramePixels(left.Pixels(), xl, y, leftWidth, rows, expected.Pixels(), xd, yd);
        CopyFramePixels(right.Pixels(), xr, y, rightWidth, rows, expected.Pixels(), xd + leftWidth, yd);
        CopyFramePixelsSideBySide(left.Pixels(), xl, leftWidth, right.Pixels(), xr, rightWidth, y, rows, to.Pixels(),
                                  xd, yd);
        ASSERT_EQ(expected.All(), to.All());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FramePixelsSideBySide,
                         testing::Values(Layout{true, true, true}, Layout{false, false, false},
                                         Layout{true, false, true}, Layout{false, true, false},
                                         Layout{true, true, false}));

}  // namespace
