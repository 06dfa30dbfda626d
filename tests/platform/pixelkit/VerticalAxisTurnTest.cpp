#include "platform/pixelkit/VerticalAxisTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/pixelkit/RasterPainter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Picture {
    Picture(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {
        bitmap = CreateRasterBitmapOnMemory(pixels.data(), w * 4, w, h);
    }
    ~Picture() { ReleaseRasterBitmap(bitmap); }
    Picture(const Picture& other) : Picture(other.width, other.height) { pixels = other.pixels; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }

    int width, height;
    std::vector<uint32_t> pixels;
    RasterBitmap* bitmap;
};

// Random opaque colours that change by at most `step` per channel from one
// pixel to the next (step 255: any colour anywhere).
void FillRandom(Picture& picture, std::mt19937& random, int step, bool opaque) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t value = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int left = x ? int(picture.At(x - 1, y) >> shift & 0xFF) : 128;
                const int up = y ? int(picture.At(x, y - 1) >> shift & 0xFF) : left;
                const int base = (left + up) / 2;
                const int low = std::max(0, std::max(left, up) - step), high = std::min(255, std::min(left, up) + step);
                int c = step >= 255 ? int(random() % 256) : std::clamp(base + int(random() % 9) - 4, low, high);
                value |= uint32_t(c) << shift;
            }
            if (opaque) value |= 0xFF000000u;
            picture.pixels[size_t(y) * picture.width + x] = value;
        }
    }
}

int Channel(uint32_t pixel, int shift) { return int(pixel >> shift) & 0xFF; }

BitmapPlacement Flip(const Picture& source, double x, double y, double degrees) {
    return {x, y, 0, double(source.width / 2), 0, 1, 1, 0, degrees, 0};
}

TEST(VerticalAxisTurnTest, OnlyTurnsAboutYTakeTheRoad) {
    EXPECT_TRUE(TurnsAboutVerticalAxisOnly({0, 0, 0, 0, 0, 1, 1, 0, 30, 0}));
    EXPECT_TRUE(TurnsAboutVerticalAxisOnly({0, 0, 0, 0, 0, 1, 1, 360, 30, -360}));
    EXPECT_FALSE(TurnsAboutVerticalAxisOnly({0, 0, 0, 0, 0, 1, 1, 10, 30, 0}));
    EXPECT_FALSE(TurnsAboutVerticalAxisOnly({0, 0, 0, 0, 0, 1, 1, 0, 30, 180}));
}

// The SSE2, AVX2 and AVX-512 roads give the portable road's pixels exactly:
// translucent and opaque sources over random targets, odd sizes, fractional
// places, clips, pictures one to four pixels wide, pictures squeezed across
// (several source pixels a column), nearly edge-on, magnified, and face-on
// at whole pixels (every column one source pixel).
TEST(VerticalAxisTurnTest, VectorRoadsAreThePortableRoadExactly) {
    std::vector<SpanRoad> roads;
    for (SpanRoad road : {SpanRoad::Sse2, SpanRoad::Avx2, SpanRoad::Avx512})
        if (HasSpanRoad(road)) roads.push_back(road);
    if (roads.empty()) GTEST_SKIP() << "no vector road here";
    std::mt19937 random(5);
    struct Case {
        int w, h;
        BitmapPlacement at;
        RECT area;
    };
    const Case cases[] = {
        {97, 61, {60.5, 7, 0, 48, 0, 1, 1, 0, 30, 0}, {0, 0, 131, 93}},
        {97, 61, {60, 3.25, 0, 48, 0, 1, 1, 0, 300, 0}, {11, 9, 120, 70}},
        {33, 75, {70, 1, 0.5, 16, 10, 1.5, 0.75, 0, 135, 0}, {0, 0, 131, 93}},
        {120, 40, {65, 20, -0.5, 60, 20, 1, 1, 0, 77, 0}, {0, 0, 131, 93}},
        {5, 3, {3.7, 2.2, 0, 2, 0, 1, 1, 0, 250, 0}, {0, 0, 131, 93}},
        {2, 9, {5, 2, 0, 1, 0, 3, 1, 0, 320, 0}, {0, 0, 131, 93}},
        {1, 9, {3, 2, 0, 0.5, 0, 3, 1, 0, 40, 0}, {0, 0, 131, 93}},
        {300, 50, {65, 20, 0, 150, 0, 0.4, 1, 0, 60, 0}, {0, 0, 131, 93}},
        {211, 67, {66, 5, 0, 105, 0, 1, 1, 0, 89, 0}, {0, 0, 131, 93}},
        {263, 88, {64.5, 3, 0, 131, 0, 0.5, 1, 0, 330, 0}, {3, 0, 131, 93}},
        {17, 70, {66, 9, 0, 8, 0, 4, 1, 0, 20, 0}, {0, 0, 131, 93}},
        {130, 40, {65, 5, 0, 65, 0, 1, 1, 0, 0, 0}, {0, 0, 131, 93}},
        {4, 20, {20, 5, 0, 2, 0, 6, 1, 0, 10, 0}, {0, 0, 131, 93}},
        {3, 20, {20, 5, 0, 1.5, 0, 6, 1, 0, 350, 0}, {0, 0, 131, 93}},
    };
    for (const Case& c : cases) {
        for (bool opaque : {true, false}) {
            Picture source(c.w, c.h), target(131, 93);
            FillRandom(source, random, 255, opaque);
            FillRandom(target, random, 255, false);
            Picture portable(target);
            DrawAboutVerticalAxis(portable.bitmap, c.area, source.bitmap, c.at, SpanRoad::Portable);
            EXPECT_NE(target.pixels, portable.pixels) << "something was drawn";
            for (SpanRoad road : roads) {
                Picture vector(target);
                DrawAboutVerticalAxis(vector.bitmap, c.area, source.bitmap, c.at, road);
                ASSERT_EQ(portable.pixels, vector.pixels)
                    << c.w << "x" << c.h << " at " << c.at.ay << " road " << int(road);
            }
        }
    }
}

// The sample as the flip's projection gives it: the pixel centre taken back
// through the closed form of the turn about Y (x = X + p cos f / (f - p sin),
// y = Y + v f / (f - p sin), p = u - ox, f = 2 max(w, h)), then the four
// source pixels around (u - 1/2, v - 1/2), edge pixels repeated, weighed by
// the 7-bit fractions, each channel's sum truncated.
uint32_t ModelSample(const Picture& source, double X, double Y, double degrees, int px, int py,
                     bool* inside) {
    const double a = degrees * kPi / 180, f = 2.0 * std::max(source.width, source.height);
    const double ox = source.width / 2;
    const double dx = px + 0.5 - X, dy = py + 0.5 - Y;
    const double p = dx * f / (std::cos(a) * f + dx * std::sin(a));
    const double u = p + ox, v = dy * (f - p * std::sin(a)) / f;
    *inside = u > 1 && u < source.width - 1 && v > 1 && v < source.height - 1;
    const double su = u - 0.5, sv = v - 0.5;
    const int u0 = int(std::floor(su)), v0 = int(std::floor(sv));
    const int wu = int((su - u0) * 128), wv = int((sv - v0) * 128);
    auto at = [&](int x, int y) {
        return source.At(std::clamp(x, 0, source.width - 1), std::clamp(y, 0, source.height - 1));
    };
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int top = (128 - wu) * Channel(at(u0, v0), shift) + wu * Channel(at(u0 + 1, v0), shift);
        const int bottom = (128 - wu) * Channel(at(u0, v0 + 1), shift) + wu * Channel(at(u0 + 1, v0 + 1), shift);
        result |= uint32_t(((128 - wv) * top + wv * bottom) >> 14) << shift;
    }
    return result;
}

// Whether the pixel and its four neighbours all show the inside of the
// picture (the edges' coverage is left to the tests of the edges).
bool WellInside(const Picture& source, double X, double Y, double degrees, int px, int py) {
    bool inside = true;
    for (const auto& d : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        bool in;
        ModelSample(source, X, Y, degrees, px + d.first, py + d.second, &in);
        inside = inside && in;
    }
    return inside;
}

void ExpectWithinOne(uint32_t expected, uint32_t actual, int* worst) {
    for (int shift = 0; shift < 32; shift += 8)
        *worst = std::max(*worst, std::abs(Channel(expected, shift) - Channel(actual, shift)));
}

// Inside the picture every sampled colour is the model's within 1 per
// channel, on both roads, also seen from behind (120 degrees).
TEST(VerticalAxisTurnTest, SamplesFollowTheModelOfTheProjection) {
    std::mt19937 random(9);
    Picture source(333, 211);
    FillRandom(source, random, 24, true);
    for (double degrees : {30.0, 60.0, 120.0, 300.0}) {
        for (SpanRoad road : {SpanRoad::Portable, SpanRoad::Sse2, SpanRoad::Avx2, SpanRoad::Avx512}) {
            if (!HasSpanRoad(road)) continue;
            Picture target(401, 300);
            const double X = 200.5, Y = 17;
            DrawAboutVerticalAxis(target.bitmap, RECT{0, 0, 401, 300}, source.bitmap, Flip(source, X, Y, degrees),
                                  road);
            int worst = 0, checked = 0;
            for (int py = 0; py < target.height; py += 2) {
                for (int px = py % 4 / 2; px < target.width; px += 2) {
                    bool inside;
                    const uint32_t model = ModelSample(source, X, Y, degrees, px, py, &inside);
                    if (!WellInside(source, X, Y, degrees, px, py)) continue;
                    ExpectWithinOne(model, target.At(px, py), &worst);
                    ++checked;
                }
            }
            EXPECT_LE(worst, 1) << degrees;
            EXPECT_GT(checked, 5000) << degrees;
        }
    }
}

// The column road and the general projective road it stands in for agree
// within 1 per channel inside the picture; the edges are anti-aliased on
// both (partly covered pixels blend the picture with what was there).
TEST(VerticalAxisTurnTest, ColumnRoadAgreesWithTheGeneralRoad) {
    std::mt19937 random(3);
    Picture source(257, 143);
    FillRandom(source, random, 24, true);
    for (double degrees : {30.0, 60.0, 140.0, 300.0}) {
        Picture column(301, 220), general(301, 220);
        std::fill(column.pixels.begin(), column.pixels.end(), 0xFF0000FFu);
        general.pixels = column.pixels;
        const BitmapPlacement at = Flip(source, 150, 13, degrees);
        for (Picture* target : {&column, &general}) {
            const bool previous = SetRasterPainterGeneralRoadOnly(target == &general);
            RasterPainter* painter = CreateRasterPainter(target->bitmap);
            DrawBitmap3D(painter, nullptr, source.bitmap, at.x, at.y, at.z, at.ox, at.oy, at.sx, at.sy, at.ax,
                         at.ay, at.az);
            DestroyRasterPainter(painter);
            SetRasterPainterGeneralRoadOnly(previous);
        }
        int worst = 0, edges = 0;
        for (int py = 0; py < column.height; ++py) {
            for (int px = 0; px < column.width; ++px) {
                const bool inside = WellInside(source, at.x, at.y, degrees, px, py);
                if (inside) ExpectWithinOne(general.At(px, py), column.At(px, py), &worst);
                const uint32_t pixel = column.At(px, py);
                if (!inside && pixel != 0xFF0000FFu && Channel(pixel, 0) > Channel(source.At(0, 0), 0)) ++edges;
            }
        }
        EXPECT_LE(worst, 1) << degrees;
        EXPECT_GT(edges, 20) << "blended edge pixels at " << degrees;
    }
}

}  // namespace
