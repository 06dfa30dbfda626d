#include "platform/pixelkit/RasterPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixelkit/Projection.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pixels and a kit record over them.
class Canvas {
public:
    Canvas(int width, int height, uint32_t fill)
        : m_width(width), m_height(height), m_pixels(size_t(width) * height, fill) {
        m_bitmap = CreateRasterBitmapOnMemory(m_pixels.data(), width * 4, width, height);
    }
    ~Canvas() { ReleaseRasterBitmap(m_bitmap); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    RasterBitmap* Bitmap() const { return m_bitmap; }
    uint32_t& At(int x, int y) { return m_pixels[size_t(y) * m_width + x]; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
    RasterBitmap* m_bitmap;
};

// A painter over a canvas, destroyed with the object.
struct Painter {
    explicit Painter(Canvas& canvas) : painter(CreateRasterPainter(canvas.Bitmap())) {}
    ~Painter() { DestroyRasterPainter(painter); }
    RasterPainter* painter;
};

// Opaque pixels that differ from their neighbours.
void FillPattern(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            canvas.At(x, y) = 0xFF000000u | uint32_t((x * 37 + y * 11) & 0xFF) << 16 |
                              uint32_t((x * 7 + y * 53) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
        }
    }
}

int Channel(uint32_t pixel, int shift) { return int(pixel >> shift) & 0xFF; }

TEST(RasterPainterTest, PainterClipIsTheWholeTargetAndCountsBalance) {
    Canvas canvas(30, 20, 0);
    EXPECT_EQ(CreateRasterPainter(nullptr), nullptr);
    DestroyRasterPainter(nullptr);
    {
        Painter p(canvas);
        ASSERT_NE(p.painter, nullptr);
        EXPECT_EQ(GetRasterPainterTarget(p.painter), canvas.Bitmap());
        const RECT clip = GetRasterPainterClip(p.painter);
        EXPECT_EQ(clip.left, 0);
        EXPECT_EQ(clip.top, 0);
        EXPECT_EQ(clip.right, 30);
        EXPECT_EQ(clip.bottom, 20);
        EXPECT_EQ(GetLiveRasterPainterCount(), 1);
    }
    EXPECT_EQ(GetLiveRasterPainterCount(), 0);

    SetRasterPainterFailures(1);
    EXPECT_EQ(CreateRasterPainter(canvas.Bitmap()), nullptr);
    Painter again(canvas);
    EXPECT_NE(again.painter, nullptr);
}

TEST(RasterPainterTest, NullArgumentsAreRefused) {
    Canvas canvas(4, 4, 0);
    Painter p(canvas);
    EXPECT_EQ(DrawBitmap3D(nullptr, nullptr, canvas.Bitmap(), 0, 0, 0, 0, 0, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(DrawBitmap3D(p.painter, nullptr, nullptr, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0), -1);
}

TEST(RasterPainterTest, AngleZeroIsAnExactCopy) {
    // The flip's call at angle 0: x = centre, ox = half the width.
    Canvas source(131, 77, 0);
    FillPattern(source);
    Canvas target(300, 200, 0x00123456);
    Painter p(target);
    const int left = 25, top = 40;
    ASSERT_EQ(DrawBitmap3D(p.painter, nullptr, source.Bitmap(), left + 131 / 2, top, 0, 131 / 2, 0,
                           1, 1, 0, 0, 0),
              0);
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            const bool inside = x >= left && x < left + 131 && y >= top && y < top + 77;
            const uint32_t expected = inside ? source.At(x - left, y - top) : 0x00123456u;
            ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(RasterPainterTest, TranslucentPixelsBlendSourceOver) {
    // Premultiplied: half-transparent red over white.
    Canvas source(8, 8, 0x80800000);
    Canvas target(10, 10, 0xFFFFFFFF);
    Painter p(target);
    DrawBitmap2D(p.painter, nullptr, source.Bitmap(), 1, 1, 0, 0, 1, 1, 0);
    const uint32_t blended = target.At(4, 4);
    // d = s + d * (255 - sa) / 255, per channel.
    EXPECT_EQ(Channel(blended, 24), 0xFF);
    EXPECT_NEAR(Channel(blended, 16), 0x80 + 0xFF * 127 / 255.0, 1);
    EXPECT_NEAR(Channel(blended, 8), 0xFF * 127 / 255.0, 1);
    EXPECT_EQ(target.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target.At(9, 9), 0xFFFFFFFFu);
}

TEST(RasterPainterTest, ClipLimitsTheDrawing) {
    Canvas source(50, 50, 0xFFFF0000);
    Canvas target(60, 60, 0xFF0000FF);
    Painter p(target);
    const RECT clip{10, 20, 30, 25};
    DrawBitmap3D(p.painter, &clip, source.Bitmap(), 25, 0, 0, 25, 0, 1, 1, 0, 20, 0);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool inClip = x >= 10 && x < 30 && y >= 20 && y < 25;
            ASSERT_EQ(target.At(x, y), inClip ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
        }
    }
    const RECT empty{40, 40, 40, 50};
    DrawBitmap3D(p.painter, &empty, source.Bitmap(), 25, 0, 0, 25, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(target.At(40, 45), 0xFF0000FFu);
}

// Where the flip puts a corner, from the closed form of the turn about Y.
RasterPoint FlipLanding(double u, double v, int w, int h, double x, double y, double ox,
                        double degrees) {
    const double a = degrees * kPi / 180, f = 2.0 * std::max(w, h);
    const double d = f - (u - ox) * std::sin(a);
    return {x + (u - ox) * std::cos(a) * f / d, y + v * f / d};
}

// The flip draws the quadrilateral of the landed corners: an opaque red
// picture on blue leaves pure red well inside, pure blue well outside, and
// blends between them only within a pixel of the edges.
TEST(RasterPainterTest, FlipFillsTheQuadrilateralOfTheLandedCorners) {
    const int w = 120, h = 80;
    Canvas source(w, h, 0xFFFF0000);
    for (double degrees : {30.0, 60.0, 120.0, 300.0}) {
        Canvas target(260, 200, 0xFF0000FF);
        Painter p(target);
        const double x = 130, y = 30, ox = w / 2;
        DrawBitmap3D(p.painter, nullptr, source.Bitmap(), x, y, 0, ox, 0, 1, 1, 0, degrees, 0);
        RasterPoint c[4];
        c[0] = FlipLanding(0, 0, w, h, x, y, ox, degrees);
        c[1] = FlipLanding(w, 0, w, h, x, y, ox, degrees);
        c[2] = FlipLanding(w, h, w, h, x, y, ox, degrees);
        c[3] = FlipLanding(0, h, w, h, x, y, ox, degrees);
        // Signed distance of a pixel centre to the quadrilateral's edges
        // (positive inside), whatever the winding.
        double area2 = 0;
        for (int i = 0; i < 4; ++i) {
            area2 += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
        }
        const double winding = area2 > 0 ? 1 : -1;
        int blended = 0;
        for (int py = 0; py < target.Height(); ++py) {
            for (int px = 0; px < target.Width(); ++px) {
                double inside = 1e9;
                for (int i = 0; i < 4; ++i) {
                    const RasterPoint& a = c[i];
                    const RasterPoint& b = c[(i + 1) % 4];
                    const double ex = b.x - a.x, ey = b.y - a.y;
                    const double cross = ex * (py + 0.5 - a.y) - ey * (px + 0.5 - a.x);
                    inside = std::min(inside, winding * cross / std::hypot(ex, ey));
                }
                const uint32_t pixel = target.At(px, py);
                if (inside > 1.0) {
                    ASSERT_EQ(pixel, 0xFFFF0000u) << degrees << " at " << px << "," << py;
                } else if (inside < -1.0) {
                    ASSERT_EQ(pixel, 0xFF0000FFu) << degrees << " at " << px << "," << py;
                } else {
                    // Source-over of opaque red on opaque blue by coverage.
                    ASSERT_EQ(Channel(pixel, 24), 0xFF);
                    ASSERT_NEAR(Channel(pixel, 16) + Channel(pixel, 0), 255, 2);
                    if (pixel != 0xFFFF0000u && pixel != 0xFF0000FFu) ++blended;
                }
            }
        }
        EXPECT_GT(blended, 40) << "anti-aliased edge pixels at " << degrees;
    }
}

TEST(RasterPainterTest, FlipNearerEdgeGrowsAndTopStaysPut) {
    const int w = 100, h = 60;
    Canvas source(w, h, 0xFF00FF00);
    Canvas target(200, 120, 0);
    Painter p(target);
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), 100, 10, 0, 50, 0, 1, 1, 0, 40, 0);
    auto columnHeight = [&](int x) {
        int count = 0;
        for (int y = 0; y < target.Height(); ++y) count += target.At(x, y) == 0xFF00FF00u;
        return count;
    };
    // At 40 degrees the right edge (u = w) comes nearer: r' = -(u - ox) sin < 0.
    const RasterPoint right = FlipLanding(w, h, w, h, 100, 10, 50, 40);
    const RasterPoint left = FlipLanding(0, h, w, h, 100, 10, 50, 40);
    const int rightColumn = int(std::floor(right.x)) - 2, leftColumn = int(std::ceil(left.x)) + 1;
    EXPECT_GT(columnHeight(rightColumn), columnHeight(leftColumn));
    EXPECT_NEAR(columnHeight(rightColumn), right.y - 10, 2.5);
    EXPECT_NEAR(columnHeight(leftColumn), left.y - 10, 2.5);
    for (int x = leftColumn; x <= rightColumn; ++x) {
        EXPECT_EQ(target.At(x, 9), 0u) << x;           // nothing above the top edge
        EXPECT_EQ(target.At(x, 10), 0xFF00FF00u) << x;  // the top row is covered
    }
}

TEST(RasterPainterTest, BackSideShowsTheMirroredPicture) {
    Canvas source(40, 30, 0);
    FillPattern(source);
    Canvas target(60, 40, 0xFF000000);
    Painter p(target);
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), 30, 5, 0, 20, 0, 1, 1, 0, 180, 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(target.At(10 + x, 5 + y), source.At(39 - x, y)) << x << "," << y;
        }
    }
}

TEST(RasterPainterTest, PlainTurnRunsAgainstTheClockOnScreen) {
    // az = 90 takes (p, q) to (q, -p): the source's right edge goes up.
    Canvas source(3, 2, 0);
    FillPattern(source);
    Canvas target(10, 10, 0xFF000000);
    Painter p(target);
    DrawBitmap2D(p.painter, nullptr, source.Bitmap(), 4, 6, 0, 0, 1, 1, 90);
    // Source pixel (u, v) covers target (4 + v, 6 - 1 - u).
    for (int v = 0; v < 2; ++v) {
        for (int u = 0; u < 3; ++u) {
            EXPECT_EQ(target.At(4 + v, 5 - u), source.At(u, v)) << u << "," << v;
        }
    }
}

TEST(RasterPainterTest, EdgeOnOrBehindTheEyeDrawsNothing) {
    Canvas source(20, 20, 0xFFFFFFFF);
    Canvas target(40, 40, 0);
    Painter p(target);
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), 20, 0, 0, 10, 0, 1, 1, 0, 90, 0);
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), 20, 0, 0, 10, 0, 1, 1, 90, 0, 0);
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), 20, 0, -2, 10, 0, 1, 1, 0, 0, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) ASSERT_EQ(target.At(x, y), 0u);
    }
}

// A picture just in front of the eye throws a corner a million pixels away;
// the visible part is drawn all the same.
TEST(RasterPainterTest, CornersFarOutsideTheTargetStillDraw) {
    Canvas source(100, 100, 0xFF00FF00);
    Canvas target(200, 100, 0);
    Painter p(target);
    // f = 100 * 0.25001; the right edge (r' = -25) lands 0.001 in front of the eye.
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), 50, 0, -1.74999, 50, 0, 1, 1, 0, 30, 0);
    RasterPoint corners[4];
    ASSERT_TRUE(ProjectBitmapCorners(100, 100, {50, 0, -1.74999, 50, 0, 1, 1, 0, 30, 0}, corners));
    EXPECT_GT(corners[1].x, 1e5);
    // The left edge lands at 50 - 50 cos 30 f / (f + 25), about 28.3.
    EXPECT_EQ(target.At(20, 50), 0u);
    EXPECT_EQ(target.At(40, 50), 0xFF00FF00u);
    EXPECT_EQ(target.At(199, 50), 0xFF00FF00u);
}

// A large flip samples the right source pixel everywhere: the source encodes
// its own coordinates, and every target pixel well inside must show the
// source pixel that the inverse of the closed form gives.
TEST(RasterPainterTest, LargeFlipSamplesWhereThePerspectiveSays) {
    const int w = 1600, h = 900;
    Canvas source(w, h, 0);
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            source.At(u, v) = 0xFF000000u | uint32_t(u >> 8) << 20 | uint32_t(v >> 8) << 16 |
                              uint32_t(u & 0xFF) << 8 | uint32_t(v & 0xFF);
        }
    }
    Canvas target(1800, 1200, 0);
    Painter p(target);
    const double x = 900, y = 50, ox = w / 2, degrees = 50;
    DrawBitmap3D(p.painter, nullptr, source.Bitmap(), x, y, 0, ox, 0, 1, 1, 0, degrees, 0);
    const double a = degrees * kPi / 180, f = 2.0 * w;
    int checked = 0;
    for (int py = 0; py < target.Height(); py += 7) {
        for (int px = 0; px < target.Width(); px += 5) {
            // Invert X - x = p cos f / (f - p sin), Y - y = v f / (f - p sin).
            const double dx = px + 0.5 - x, dy = py + 0.5 - y;
            const double pp = dx * f / (std::cos(a) * f + dx * std::sin(a));
            const double u = pp + ox, v = dy * (f - pp * std::sin(a)) / f;
            if (u < 3 || u > w - 3 || v < 3 || v > h - 3) continue;
            // Skip where a filtered low byte would wrap round.
            if (std::fmod(u, 256) < 3 || std::fmod(u, 256) > 253) continue;
            if (std::fmod(v, 256) < 3 || std::fmod(v, 256) > 253) continue;
            const uint32_t pixel = target.At(px, py);
            const int su = int(pixel >> 20 & 0xF) << 8 | int(pixel >> 8 & 0xFF);
            const int sv = int(pixel >> 16 & 0xF) << 8 | int(pixel & 0xFF);
            // Source pixel k holds k and has its centre at k + 0.5.
            ASSERT_NEAR(su, u - 0.5, 1.0) << px << "," << py;
            ASSERT_NEAR(sv, v - 0.5, 1.0) << px << "," << py;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10000);
}

}  // namespace
