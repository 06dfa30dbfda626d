#include "platform/pixelkit/SpanBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<SpanRoad> Roads() {
    std::vector<SpanRoad> roads{SpanRoad::Portable};
    for (SpanRoad road : {SpanRoad::Sse2, SpanRoad::Avx2, SpanRoad::Avx512})
        if (HasSpanRoad(road)) roads.push_back(road);
    return roads;
}

// The window system's blend of one byte, written out as its rule says.
uint32_t Rule(uint32_t s, uint32_t d, uint32_t alpha) { return (s * alpha + d * (255 - alpha) + 127) / 255; }

uint32_t RulePixel(uint32_t s, uint32_t d, uint32_t alpha) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= Rule(s >> shift & 0xFF, d >> shift & 0xFF, alpha) << shift;
    return result;
}

TEST(SpanBlendTest, PortableRoadRunsEverywhere) {
    EXPECT_TRUE(HasSpanRoad(SpanRoad::Portable));
    EXPECT_TRUE(HasSpanRoad(FastestSpanRoad()));
}

// Every source byte, destination byte and alpha, through each road: the
// four bytes of a pixel carry four different pairs.
TEST(SpanBlendTest, OneBlendIsTheRuleForEveryInput) {
    std::vector<uint32_t> sources, destinations;
    for (uint32_t pair = 0; pair < 65536; pair += 4) {
        uint32_t s = 0, d = 0;
        for (uint32_t k = 0; k < 4; ++k) {
            s |= ((pair + k) >> 8) << (8 * k);
            d |= ((pair + k) & 0xFF) << (8 * k);
        }
        sources.push_back(s);
        destinations.push_back(d);
    }
    for (SpanRoad road : Roads()) {
        SCOPED_TRACE(int(road));
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            std::vector<uint32_t> out = destinations;
            BlendSpans(sources.data(), alpha, nullptr, 0, out.data(), int(out.size()), road);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(RulePixel(sources[i], destinations[i], alpha), out[i]) << "alpha " << alpha << " at " << i;
        }
    }
}

// Two blends in one pass give what two blends one after the other give,
// over random spans of odd lengths and starts, either picture missing.
TEST(SpanBlendTest, TwoBlendsInOnePassAreTheTwoBlends) {
    std::mt19937 random(17);
    for (int trial = 0; trial < 200; ++trial) {
        const int count = int(random() % 61), start = int(random() % 5);
        std::vector<uint32_t> first(count + start), second(count + start), dst(count + start);
        for (auto* v : {&first, &second, &dst})
            for (uint32_t& p : *v) p = random();
        const uint32_t alpha = random() % 256;
        const bool withFirst = trial % 5 != 1, withSecond = trial % 5 != 2;
        std::vector<uint32_t> expected = dst;
        for (int i = start; i < start + count; ++i) {
            if (withFirst) expected[i] = RulePixel(first[i], expected[i], 255 - alpha);
            if (withSecond) expected[i] = RulePixel(second[i], expected[i], alpha);
        }
        for (SpanRoad road : Roads()) {
            std::vector<uint32_t> out = dst;
            BlendSpans(withFirst ? first.data() + start : nullptr, 255 - alpha,
                       withSecond ? second.data() + start : nullptr, alpha, out.data() + start, count, road);
            ASSERT_EQ(expected, out) << "trial " << trial;
        }
    }
}

// Each road's strips against the pixel rule (new where x % total < split),
// over random rows: strips shorter than one move, spans of 1 to 9 pixels
// around the moves' widths, a cut last strip, a strip wider than the row,
// split 0 and split total; nothing is written past the row.
TEST(SpanBlendTest, StripsShowTheNewRowOverEachStripsFirstPixels) {
    struct Case {
        int width;
        int64_t split, total;
    };
    const Case cases[] = {{100, 20, 30}, {1920, 20, 40}, {1921, 13, 40}, {97, 0, 12},   {97, 12, 12},
                          {64, 3, 7},    {64, 9, 17},    {61, 1, 2},     {50, 5, 9},    {33, 8, 16},
                          {30, 25, 70},  {30, 45, 70},   {1, 1, 3},      {129, 31, 31}, {200, 0, 1}};
    std::mt19937 random(29);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.split << "/" << c.total);
        constexpr int kGuard = 9;
        std::vector<uint32_t> fresh(c.width + kGuard), stale(c.width + kGuard), before(c.width + kGuard);
        for (auto* v : {&fresh, &stale, &before})
            for (uint32_t& p : *v) p = random();
        std::vector<uint32_t> expected = before;
        for (int x = 0; x < c.width; ++x) expected[x] = x % c.total < c.split ? fresh[x] : stale[x];
        for (SpanRoad road : Roads()) {
            std::vector<uint32_t> out = before;
            ComposeStripsRow(fresh.data(), stale.data(), out.data(), c.width, c.split, c.total, road);
            ASSERT_EQ(expected, out) << "road " << int(road);
        }
    }
}

}  // namespace
