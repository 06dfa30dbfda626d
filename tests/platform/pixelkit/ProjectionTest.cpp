#include "platform/pixelkit/Projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The flip's closed form: z = 0, oy = 0, sx = sy = 1, ax = az = 0.
RasterPoint FlipCorner(double u, double v, int w, int h, double x, double y, double ox,
                       double degrees) {
    const double a = degrees * kPi / 180;
    const double f = 2.0 * std::max(w, h);
    const double d = f - (u - ox) * std::sin(a);
    return {x + (u - ox) * std::cos(a) * f / d, y + v * f / d};
}

TEST(ProjectionTest, FlipCornersFollowTheClosedForm) {
    const int w = 200, h = 120;
    for (double degrees : {0.0, 15.0, 30.0, 60.0, 89.0, 120.0, 200.0, 270.0, 300.0, 330.0}) {
        BitmapPlacement at{160, 40, 0, 100, 0, 1, 1, 0, degrees, 0};
        RasterPoint corners[4];
        ASSERT_TRUE(ProjectBitmapCorners(w, h, at, corners));
        const double us[4] = {0, 200, 200, 0}, vs[4] = {0, 0, 120, 120};
        for (int i = 0; i < 4; ++i) {
            RasterPoint expected = FlipCorner(us[i], vs[i], w, h, 160, 40, 100, degrees);
            EXPECT_NEAR(corners[i].x, expected.x, 1e-9) << degrees << " corner " << i;
            EXPECT_NEAR(corners[i].y, expected.y, 1e-9) << degrees << " corner " << i;
        }
    }
}

TEST(ProjectionTest, TurnsComposeXThenYThenZTheOtherWay) {
    // A 100 x 100 source with its origin in the middle; f = 200.
    RasterPoint c[4];
    // About Z by 90: (p, q) -> (q, -p): the right edge goes up.
    ASSERT_TRUE(ProjectBitmapCorners(100, 100, {0, 0, 0, 50, 50, 1, 1, 0, 0, 90}, c));
    EXPECT_NEAR(c[1].x, -50, 1e-12);  // corner (100, 0): p = 50, q = -50
    EXPECT_NEAR(c[1].y, -50, 1e-12);
    EXPECT_NEAR(c[2].x, 50, 1e-12);   // corner (100, 100): p = 50, q = 50
    EXPECT_NEAR(c[2].y, -50, 1e-12);

    // About X by 90 stands the picture on edge: q' = 0, r' = q.
    ASSERT_TRUE(ProjectBitmapCorners(100, 100, {0, 0, 0, 50, 50, 1, 1, 90, 0, 0}, c));
    EXPECT_NEAR(c[0].y, 0, 1e-12);
    EXPECT_NEAR(c[0].x, -50.0 * 200 / 150, 1e-12);  // r' = -50: nearer, larger
    EXPECT_NEAR(c[3].x, -50.0 * 200 / 250, 1e-12);  // r' = +50: farther

    // X first, then Y: with ax = 90 the picture lies in the X-Z plane, so the
    // turn about Y moves depth into x.
    ASSERT_TRUE(ProjectBitmapCorners(100, 100, {0, 0, 0, 50, 50, 1, 1, 90, 90, 0}, c));
    // corner (0, 0): (p, q, r) = (-50, -50, 0) -> X: (-50, 0, -50) -> Y: (-50, 0, 50)
    EXPECT_NEAR(c[0].x, -50.0 * 200 / 250, 1e-12);
    EXPECT_NEAR(c[0].y, 0, 1e-12);

    // Scale and z: f = max(100 * 2, 100 * 1) * (1 + 2) = 600; no turn, so
    // the scaled offsets land unchanged.
    ASSERT_TRUE(ProjectBitmapCorners(100, 100, {10, 20, 1, 0, 0, 2, 1, 0, 0, 0}, c));
    EXPECT_DOUBLE_EQ(c[2].x, 210);
    EXPECT_DOUBLE_EQ(c[2].y, 120);
}

TEST(ProjectionTest, RefusesAnEyeInsideThePicture) {
    RasterPoint c[4];
    EXPECT_FALSE(ProjectBitmapCorners(100, 100, {0, 0, -2, 0, 0, 1, 1, 0, 0, 0}, c));
    EXPECT_FALSE(ProjectBitmapCorners(100, 100, {0, 0, -1.9, 0, 0, 1, 1, 0, 90, 0}, c));
    EXPECT_FALSE(ProjectBitmapCorners(100, 100, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, c));
}

TEST(ProjectionTest, RectToQuadMapsTheCornersAndInvertsBack) {
    const RasterPoint quad[4] = {{10, 5}, {90, 20}, {80, 70}, {15, 60}};
    ProjectiveMap map, inverse;
    ASSERT_TRUE(map.SetRectToQuad(40, 30, quad));
    ASSERT_TRUE(map.Invert(&inverse));
    const RasterPoint rect[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    for (int i = 0; i < 4; ++i) {
        RasterPoint out, back;
        ASSERT_TRUE(map.Apply(rect[i].x, rect[i].y, &out));
        EXPECT_NEAR(out.x, quad[i].x, 1e-9);
        EXPECT_NEAR(out.y, quad[i].y, 1e-9);
        ASSERT_TRUE(inverse.Apply(out.x, out.y, &back));
        EXPECT_NEAR(back.x, rect[i].x, 1e-9);
        EXPECT_NEAR(back.y, rect[i].y, 1e-9);
    }
    const RasterPoint line[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_FALSE(map.SetRectToQuad(40, 30, line));
}

TEST(ProjectionTest, SinCosAreExactAtRightAngles) {
    double s, c;
    for (double degrees : {0.0, 360.0, -360.0}) {
        SinCosDegrees(degrees, &s, &c);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(c, 1);
    }
    SinCosDegrees(90, &s, &c);
    EXPECT_EQ(c, 0);
    SinCosDegrees(-90, &s, &c);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(c, 0);
    SinCosDegrees(540, &s, &c);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(c, -1);
    SinCosDegrees(30, &s, &c);
    EXPECT_NEAR(s, 0.5, 1e-15);
}

}  // namespace
