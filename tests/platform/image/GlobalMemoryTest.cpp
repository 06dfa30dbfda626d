/*
 * Follows global memory blocks from allocation through counted locking to release, and checks the
 * answers for null and freed handles. Live counts are compared with a figure taken at the start,
 * so blocks that already exist do not disturb them.
 */
#include "platform/image/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemoryTest, MoveableBlockLocksToItsBytes) {
    const int before = GetLiveGlobalCount();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 5u);
    EXPECT_EQ(GetLiveGlobalCount(), before + 1);

    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, "hello", 5);
    // A moveable handle is not an address, so the bytes are reachable only through a lock.
    EXPECT_NE(static_cast<void*>(bytes), static_cast<void*>(block));
    EXPECT_EQ(GlobalLock(block), bytes);  // a second lock, same place
    // Two locks need two unlocks. The first returns true (2 to 1), the second false (1 to 0),
    // which here means unlocked, not failed.
    EXPECT_TRUE(GlobalUnlock(block));     // still locked once
    EXPECT_FALSE(GlobalUnlock(block));    // unlocked now
    EXPECT_FALSE(GlobalUnlock(block));    // nothing to unlock
    EXPECT_EQ(std::memcmp(GlobalLock(block), "hello", 5), 0);
    GlobalUnlock(block);

    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GetLiveGlobalCount(), before);
    EXPECT_FALSE(IsLiveGlobal(block));
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    // Success gives null; a refused free gives the handle back.
    EXPECT_EQ(GlobalFree(block), block);  // not a block any more
}

TEST(GlobalMemoryTest, FixedBlockHandleIsItsAddressAndZeroInitWorks) {
    HGLOBAL block = GlobalAlloc(GPTR, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), static_cast<void*>(block));
    const auto* bytes = reinterpret_cast<const unsigned char*>(block);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, ZeroByteBlockIsValidAndLocksToAPointer) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    void* bytes = GlobalLock(block);
    // memcpy needs a valid pointer even for 0 bytes.
    EXPECT_NE(bytes, nullptr);
    std::memcpy(bytes, "", 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, InjectedFailuresGiveNull) {
    const int before = GetLiveGlobalCount();
    // Arms one failure, which the next allocation uses up; the one after succeeds.
    SetGlobalAllocFailures(1);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);
    EXPECT_EQ(GetLiveGlobalCount(), before);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(block, nullptr);
    GlobalFree(block);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

}  // namespace
