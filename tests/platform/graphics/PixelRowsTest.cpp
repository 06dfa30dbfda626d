// The row loops of fills, copies and blends on every road this processor runs,
// held byte for byte against the scalar formulas of AlphaBlend: exhaustively
// over the inputs of each formula, and over random rows of odd lengths at
// odd places.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/PixelRows.h"

namespace {

uint32_t Divide255(uint32_t x) { return (x + 127) / 255; }

uint8_t ConstantByte(uint32_t s, uint32_t d, uint32_t alpha) {
    return static_cast<uint8_t>(Divide255(s * alpha + d * (255 - alpha)));
}

// A premultiplied pixel of four bytes over four bytes, constant alpha c.
void PremultipliedPixel(const uint8_t* s, const uint8_t* d, uint32_t c, uint8_t* out) {
    uint32_t scaled[4];
    for (int i = 0; i < 4; ++i) scaled[i] = c == 255 ? s[i] : Divide255(s[i] * c);
    for (int i = 0; i < 4; ++i) {
        const uint32_t sum = scaled[i] + Divide255(d[i] * (255 - scaled[3]));
        out[i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    }
}

class PixelRows : public testing::TestWithParam<SpanRoad> {
protected:
    void SetUp() override {
        if (GetParam() > FastestSpanRoad()) GTEST_SKIP() << "the processor does not run this road";
        m_previous = SetPixelRowsRoad(GetParam());
    }
    void TearDown() override { SetPixelRowsRoad(m_previous); }

private:
    SpanRoad m_previous = SpanRoad::Portable;
};

// Counts the bytes that differ and names the first; where() describes the
// inputs, asked only then.
class Mismatches {
public:
    template <typename Where>
    void Check(uint8_t got, uint8_t expected, Where where) {
        if (got == expected) return;
        if (m_count++ == 0) m_first = where() + ": got " + std::to_string(got) + ", expected " + std::to_string(expected);
    }
    int Count() const { return m_count; }
    const std::string& First() const { return m_first; }

private:
    int m_count = 0;
    std::string m_first;
};

// Every source byte against every destination byte at every constant alpha.
TEST_P(PixelRows, ConstantAlphaIsExactForEveryInput) {
    std::vector<uint8_t> source(256), row(256);
    for (int s = 0; s < 256; ++s) source[s] = static_cast<uint8_t>(s);
    Mismatches mismatches;
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (uint32_t d = 0; d < 256; ++d) {
            std::memset(row.data(), static_cast<int>(d), row.size());
            BlendPixelRow(row.data(), source.data(), 64, alpha);
            for (uint32_t s = 0; s < 256; ++s)
                mismatches.Check(row[s], ConstantByte(s, d, alpha), [&] {
                    return "s " + std::to_string(s) + " d " + std::to_string(d) + " a " + std::to_string(alpha);
                });
        }
    EXPECT_EQ(mismatches.Count(), 0) << mismatches.First();
}

// Rows of 86 pixels whose colour bytes run through 0..255 under one source
// alpha; the fourth byte is the alpha.
std::vector<uint8_t> PremultipliedSources(uint32_t alpha) {
    std::vector<uint8_t> pixels(86 * 4);
    for (int i = 0; i < 86; ++i) {
        for (int k = 0; k < 3; ++k) pixels[4 * i + k] = static_cast<uint8_t>((3 * i + k) & 0xFF);
        pixels[4 * i + 3] = static_cast<uint8_t>(alpha);
    }
    return pixels;
}

void CheckPremultiplied(const std::vector<uint8_t>& source, const std::vector<uint8_t>& before, uint32_t c,
                        Mismatches& mismatches) {
    std::vector<uint8_t> row = before;
    BlendPremultipliedPixelRow(row.data(), source.data(), static_cast<int>(row.size() / 4), c);
    for (size_t i = 0; i < row.size(); i += 4) {
        uint8_t expected[4];
        PremultipliedPixel(&source[i], &before[i], c, expected);
        for (int k = 0; k < 4; ++k)
            mismatches.Check(row[i + k], expected[k], [&] {
                return "s " + std::to_string(source[i + k]) + " sa " + std::to_string(source[i + 3]) + " d " +
                       std::to_string(before[i + k]) + " c " + std::to_string(c);
            });
    }
}

// The blend of a premultiplied source in two steps: the source scaled by the
// constant alpha, then the destination scaled by the inverse of the scaled
// alpha and added. The second step sees every scaled byte, scaled alpha and
// destination byte at c = 255 (scaling skipped) and at c = 254 (scaled
// values 0..254); the first sees every source byte and alpha at every c.
TEST_P(PixelRows, PremultipliedAlphaIsExactForEveryInput) {
    Mismatches mismatches;
    for (uint32_t c : {255u, 254u})
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            const std::vector<uint8_t> source = PremultipliedSources(alpha);
            for (uint32_t d = 0; d < 256; ++d)
                CheckPremultiplied(source, std::vector<uint8_t>(source.size(), static_cast<uint8_t>(d)), c, mismatches);
        }
    std::mt19937 random(7);
    for (uint32_t c = 0; c < 256; ++c)
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            const std::vector<uint8_t> source = PremultipliedSources(alpha);
            std::vector<uint8_t> before(source.size());
            for (uint8_t& byte : before) byte = static_cast<uint8_t>(random());
            CheckPremultiplied(source, before, c, mismatches);
        }
    EXPECT_EQ(mismatches.Count(), 0) << mismatches.First();
}

// Random rows of 0 to 70 pixels at every offset from a 32-byte boundary;
// the bytes around the row stay as they were.
TEST_P(PixelRows, BlendsOfRandomRowsTouchOnlyTheirPixels) {
    std::mt19937 random(11);
    Mismatches mismatches;
    for (int round = 0; round < 2000; ++round) {
        const int count = static_cast<int>(random() % 71);
        const int offset = 4 * static_cast<int>(random() % 8);
        const uint32_t alpha = random() % 256;
        const bool premultiplied = random() % 2;
        std::vector<uint8_t> source(4 * count + 64), before(4 * count + 64);
        for (uint8_t& byte : source) byte = static_cast<uint8_t>(random());
        for (uint8_t& byte : before) byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> row = before;
        auto where = [&] { return "count " + std::to_string(count) + " offset " + std::to_string(offset); };
        if (premultiplied) {
            BlendPremultipliedPixelRow(row.data() + offset, source.data() + offset, count, alpha);
        } else {
            BlendPixelRow(row.data() + offset, source.data() + offset, count, alpha);
        }
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            const int pixel = (i - offset) / 4;
            if (i < offset || pixel >= count) {
                mismatches.Check(row[i], before[i], [&] { return where() + " outside"; });
            } else if (!premultiplied) {
                mismatches.Check(row[i], ConstantByte(source[i], before[i], alpha), where);
            } else {
                uint8_t expected[4];
                PremultipliedPixel(&source[offset + 4 * pixel], &before[offset + 4 * pixel], alpha, expected);
                mismatches.Check(row[i], expected[(i - offset) % 4], where);
            }
        }
    }
    EXPECT_EQ(mismatches.Count(), 0) << mismatches.First();
}

// Copies of rows laid out in every way a transfer meets them, against one
// memcpy per row: the bytes between and around the rows stay. The copies
// that stream past the caches give the same bytes, also where the rows
// start and end inside a cache line.
TEST_P(PixelRows, CopiesMatchARowByRowCopy) {
    struct Case {
        const char* name;
        size_t rowBytes;
        int rows;
        ptrdiff_t dstStride;
        ptrdiff_t srcStride;
    } cases[] = {
        {"back to back", 40, 7, 40, 40},
        {"back to back, bottom-up", 40, 7, -40, -40},
        {"gaps", 36, 9, 52, 44},
        {"gaps, bottom-up", 36, 9, -52, -44},
        {"opposite orders", 40, 6, 40, -40},
        {"one source row", 28, 5, 32, 0},
        {"one pixel", 4, 11, 12, 8},
        {"two pixels", 8, 11, -12, -16},
        {"three pixels", 12, 3, 20, 12},
        {"short", 84, 5, 100, -92},
        {"limit of short rows", 128, 4, 132, 128},
        {"long", 516, 4, 520, 532},
        {"streamed", 4084, 300, -4100, -4092},
        {"streamed from one row", 4000, 300, 4004, 0},
        {"streamed, back to back", 4000, 300, -4000, -4000},
        {"lines, back to back", 2560, 3, 2560, 2560},
        {"odd rows", 2508, 40, 7680, 2508},
        {"odd rows, bottom-up", 2508, 40, -7680, -2508},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto span = [&c](ptrdiff_t stride) { return (c.rows - 1) * (stride < 0 ? -stride : stride) + c.rowBytes; };
        for (auto copy : {CopyPixelRows, StreamPixelRows})
        for (size_t misalign : {size_t(0), size_t(4), size_t(12), size_t(36), size_t(60)}) {
            std::vector<uint8_t> source(span(c.srcStride) + 32), target(span(c.dstStride) + 80);
            for (uint8_t& byte : source) byte = static_cast<uint8_t>(random());
            for (uint8_t& byte : target) byte = static_cast<uint8_t>(random());
            std::vector<uint8_t> expected = target;
            auto first = [&c](std::vector<uint8_t>& bytes, ptrdiff_t stride, size_t at) {
                return bytes.data() + at + (stride < 0 ? (c.rows - 1) * -stride : 0);
            };
            uint8_t* dst = first(target, c.dstStride, 16 + misalign);
            const uint8_t* src = first(source, c.srcStride, 16);
            uint8_t* model = first(expected, c.dstStride, 16 + misalign);
            for (int y = 0; y < c.rows; ++y) std::memcpy(model + y * c.dstStride, src + y * c.srcStride, c.rowBytes);
            copy(dst, c.dstStride, src, c.srcStride, c.rowBytes, c.rows);
            EXPECT_TRUE(target == expected) << (copy == StreamPixelRows ? "streamed, " : "") << "misaligned by "
                                            << misalign;
        }
    }
}

// Fills of rows of 0 to 150 pixels and of long rows, at every offset from
// a 32-byte boundary, top-down and bottom-up, against one store per pixel:
// the bytes between and around the rows stay.
TEST_P(PixelRows, FillsMatchOneStorePerPixel) {
    std::mt19937 random(17);
    for (int round = 0; round < 600; ++round) {
        const int count = round < 500 ? static_cast<int>(random() % 151) : 500 + static_cast<int>(random() % 3000);
        const int rows = 1 + static_cast<int>(random() % 5);
        const size_t offset = 4 * (random() % 8);
        const ptrdiff_t gap = 4 * static_cast<ptrdiff_t>(random() % 5);
        const ptrdiff_t stride = (random() % 2 ? 1 : -1) * (4 * count + gap);
        const uint32_t value = static_cast<uint32_t>(random());
        const size_t span = static_cast<size_t>((rows - 1) * (stride < 0 ? -stride : stride) + 4 * count);
        std::vector<uint8_t> target(span + 96);
        for (uint8_t& byte : target) byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> expected = target;
        const size_t first = 32 + offset + static_cast<size_t>(stride < 0 ? (rows - 1) * -stride : 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < count; ++x)
                std::memcpy(&expected[first + static_cast<size_t>(y * stride + 4 * x)], &value, 4);
        FillPixelRows(target.data() + first, stride, count, rows, value);
        ASSERT_TRUE(target == expected) << "count " << count << " rows " << rows << " offset " << offset
                                        << " stride " << stride;
    }
}

std::string RoadName(const testing::TestParamInfo<SpanRoad>& info) {
    switch (info.param) {
    case SpanRoad::Portable: return "Portable";
    case SpanRoad::Sse2: return "Sse2";
    case SpanRoad::Avx2: return "Avx2";
    case SpanRoad::Avx512: return "Avx512";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Roads, PixelRows,
                         testing::Values(SpanRoad::Portable, SpanRoad::Sse2, SpanRoad::Avx2, SpanRoad::Avx512),
                         RoadName);

}  // namespace
