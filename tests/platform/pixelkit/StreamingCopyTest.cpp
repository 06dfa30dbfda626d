#include "platform/pixelkit/StreamingCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Every count up to a few cache lines, from sources at offsets within 16
// bytes and to destinations at offsets within a cache line, also at byte
// offsets that are not a whole pixel: the pixels are memcpy's, and nothing
// around the span is touched.
TEST(StreamingCopyTest, CopiesAsMemcpyFromAndToAnyOffset) {
    std::mt19937 random(5);
    std::vector<unsigned char> source(4 * 200 + 128), streamed(4 * 200 + 128), copied(4 * 200 + 128);
    for (unsigned char& byte : source) byte = static_cast<unsigned char>(random());
    for (int fromOffset : {0, 4, 8, 12, 3}) {
        for (int toOffset : {0, 4, 12, 36, 60, 1, 6}) {
            for (int count = 0; count <= 150; ++count) {
                SCOPED_TRACE(testing::Message() << "from +" << fromOffset << " to +" << toOffset << ", " << count);
                std::memset(streamed.data(), 0xEE, streamed.size());
                std::memset(copied.data(), 0xEE, copied.size());
                // Bases on cache lines, so that the offsets are offsets within a line.
                auto* fromBase = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(source.data()) + 63) & ~uintptr_t{63});
                auto* toBase = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(streamed.data()) + 63) & ~uintptr_t{63});
                const size_t toIndex = static_cast<size_t>(toBase - streamed.data()) + toOffset;
                StreamPixels(reinterpret_cast<const uint32_t*>(fromBase + fromOffset),
                             reinterpret_cast<uint32_t*>(toBase + toOffset), count);
                EndStreamedCopy();
                std::memcpy(copied.data() + toIndex, fromBase + fromOffset, static_cast<size_t>(count) * 4);
                ASSERT_EQ(copied, streamed);
            }
        }
    }
}

}  // namespace
