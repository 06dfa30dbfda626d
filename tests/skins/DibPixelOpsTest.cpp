/*
 * Checks the fill and copy routines for pixel memory on their plain and SSE2 paths, including
 * counts that are no multiple of a word or a block, zero and negative. Each call writes into
 * memory filled with a guard byte, so the tests see both what was written and where writing
 * stopped. ScopedSse2 picks the path for functions that choose one themselves; the others are
 * called directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SkinsTestSupport.h"

namespace {

// Must not occur among the bytes written by tests that use Written(), since counting stops at the
// first guard byte.
constexpr BYTE kGuard = 0xEE;
constexpr DWORD kValue = 0x11223344;

// A buffer of guard bytes; the area under test starts at an odd offset so
// that no path can rely on alignment.
struct Buffer {
    // At() leaves 93 bytes, and the longest write here is 64, so a guard byte remains to end the
    // loop in Written().
    std::vector<BYTE> bytes = std::vector<BYTE>(96, kGuard);
    BYTE* At() { return bytes.data() + 3; }
    // How many bytes from At() on no longer hold the guard, counted up to the
    // first guard byte.
    int Written() {
        int n = 0;
        while (At()[n] != kGuard) ++n;
        return n;
    }
    // Copies the bytes out because At() is not aligned for reading a DWORD through a pointer.
    DWORD Word(int index) {
        DWORD value;
        std::memcpy(&value, At() + 4 * index, 4);
        return value;
    }
};

TEST(DibPixelOpsTest, ProbeIsCachedAndCanBeForced) {
    ScopedSse2 unknown(-1);
#if defined(__x86_64__)
    // SSE2 belongs to the x86-64 baseline, so the probe has a known answer there.
    EXPECT_TRUE(IsSse2Available());
#endif
    const BOOL first = IsSse2Available();
    EXPECT_EQ(first, IsSse2Available());
    SetSse2ProbeResult(0);
    EXPECT_FALSE(IsSse2Available());
    SetSse2ProbeResult(1);
    EXPECT_TRUE(IsSse2Available());
}

// A count that is no multiple of four writes nothing at all: 6 gives 0 bytes, not 4.
TEST(DibPixelOpsTest, StringStoreFillsOnlyWholeMultiplesOfFour) {
    struct Case {
        int bytes;
        int written;
    } cases[] = {{8, 8}, {6, 0}, {3, 0}, {0, 0}, {-4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Buffer buffer;
        FillDwordsStosd(buffer.At(), kValue, c.bytes);
        EXPECT_EQ(c.written, buffer.Written());
    }
}

// Unlike the string store, a remainder is rounded down to whole words: 44 is two blocks of 16 and
// three words, while 18 is one block and drops its last 2 bytes.
TEST(DibPixelOpsTest, SseFillStoresBlocksThenTheWholeWordsOfTheRest) {
    struct Case {
        int bytes;
        int written;
    } cases[] = {{16, 16}, {20, 20}, {44, 44}, {18, 16}, {12, 12}, {0, 0}, {-16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Buffer buffer;
        FillDwordsSse(buffer.At(), kValue, c.bytes);
        EXPECT_EQ(c.written, buffer.Written());
        for (int i = 0; i < c.written / 4; ++i) EXPECT_EQ(kValue, buffer.Word(i));
    }
}

TEST(DibPixelOpsTest, FillWritesTheSameOnEitherPath) {
    for (int sse : {0, 1}) {
        SCOPED_TRACE(sse);
        ScopedSse2 forced(sse);
        // Multiples of four only, where both paths agree.
        for (int bytes : {20, 64, 0}) {
            Buffer buffer;
            FillDwords(buffer.At(), kValue, bytes);
            EXPECT_EQ(bytes, buffer.Written());
            for (int i = 0; i < bytes / 4; ++i) EXPECT_EQ(kValue, buffer.Word(i));
        }
    }
}

TEST(DibPixelOpsTest, CopyMovesExactlyTheCountOnEitherPath) {
    std::vector<BYTE> source(64);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(i + 1);
    for (int sse : {0, 1}) {
        ScopedSse2 forced(sse);
        for (int bytes : {0, 5, 16, 37, 61, -3}) {
            SCOPED_TRACE(testing::Message() << "sse " << sse << ", " << bytes << " bytes");
            Buffer buffer;
            CopyBlock(buffer.At(), source.data() + 1, bytes);
            // Clamped first, since -3 cast to size_t would become a huge length for memcmp.
            const int expected = bytes > 0 ? bytes : 0;
            EXPECT_EQ(expected, buffer.Written());
            EXPECT_EQ(0, std::memcmp(buffer.At(), source.data() + 1, static_cast<size_t>(expected)));
        }
    }
}

TEST(DibPixelOpsTest, SseCopyTakesTheTailAtTheSameOffset) {
    std::vector<BYTE> source(40);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(0x80 + i);
    Buffer buffer;
    // 35 is two blocks of 16 and a tail of 3, which has to come from and go to offset 32.
    CopyBlockSse(buffer.At(), source.data(), 35);
    EXPECT_EQ(35, buffer.Written());
    EXPECT_EQ(0, std::memcmp(buffer.At(), source.data(), 35));
}

// Every length up to a few loop steps of four blocks, from and to every
// offset within 16 bytes: the bytes copied are the source's, those around
// them stay.
TEST(DibPixelOpsTest, SseCopyMatchesMemcpyAtEveryLengthAndOffset) {
    std::vector<BYTE> source(256 + 32);
    // Multiplying by 7 gives 256 different bytes before the pattern repeats, so a misplaced block
    // shows.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(i * 7 + 3);
    int wrong = 0;
    for (int bytes = 0; bytes <= 256; ++bytes)
        for (int to = 0; to < 16; ++to)
            for (int from : {0, 5, 12}) {
                std::vector<BYTE> target(source.size() + 32, kGuard);
                std::vector<BYTE> expected = target;
                std::memcpy(expected.data() + to, source.data() + from, static_cast<size_t>(bytes));
                CopyBlockSse(target.data() + to, source.data() + from, bytes);
                // Comparing whole buffers also catches writes around the target. Only the first
                // mismatch is reported, out of more than 12000 combinations.
                if (target != expected && wrong++ == 0) ADD_FAILURE() << bytes << " bytes to " << to << " from " << from;
            }
}

}  // namespace
