/*
 * Checks the IStream made over a global memory block: reading, seeking, reference counting and who
 * frees the block. Tests fill a block, hand it to CreateStreamOnHGlobal and watch the results
 * together with the live counts of streams and blocks. Those counts are shared by the tests, so
 * each one has to release what it creates.
 */
#include "platform/image/Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A moveable block has no usable address until it is locked. It gets the text without a
// terminator, so the stream's size equals the text length. The caller owns the block until a
// stream takes it over.
HGLOBAL BlockWith(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    return block;
}

LARGE_INTEGER Offset(LONGLONG value) {
    LARGE_INTEGER offset;
    offset.QuadPart = value;
    return offset;
}

TEST(StreamTest, ReadsSeeksAndStatsTheWholeBlock) {
    // Taken before BlockWith allocates, so the later checks measure only this test's block.
    const int globals = GetLiveGlobalCount();
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith("abcdefgh"), TRUE, &stream), S_OK);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(GetLiveStreamCount(), 1);

    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 8u);
    EXPECT_EQ(stat.type, DWORD(STGTY_STREAM));
    EXPECT_EQ(stat.pwcsName, nullptr);

    char buffer[16] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    ULARGE_INTEGER position;
    // The read left the position at 3, so moving by 2 gives 5 and leaves three of the eight bytes.
    EXPECT_EQ(stream->Seek(Offset(2), STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 5u);
    EXPECT_EQ(stream->Read(buffer, 10, &read), S_FALSE);  // short: the end
    EXPECT_EQ(std::string(buffer, read), "fgh");

    EXPECT_EQ(stream->Seek(Offset(-2), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 6u);
    EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(Offset(0), 7, nullptr), STG_E_INVALIDFUNCTION);
    // Seeking past the end is allowed; it is the next read that reports the end, with zero bytes.
    EXPECT_EQ(stream->Seek(Offset(100), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Read(buffer, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream->Read(buffer, 0, nullptr), S_OK);

    // References: the block goes with the last one.
    EXPECT_EQ(stream->AddRef(), 2u);
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(GetLiveGlobalCount(), globals + 1);
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(GetLiveStreamCount(), 0);
    EXPECT_EQ(GetLiveGlobalCount(), globals);
}

TEST(StreamTest, WithoutDeleteOnReleaseTheBlockStays) {
    HGLOBAL block = BlockWith("xy");
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    stream->Release();
    EXPECT_TRUE(IsLiveGlobal(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(StreamTest, CreationFailuresLeaveTheBlockToTheCaller) {
    HGLOBAL block = BlockWith("data");
    // A non-null start value proves that a failed creation clears the pointer.
    IStream* stream = reinterpret_cast<IStream*>(1);
    SetStreamCreationFailures(1);
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), E_OUTOFMEMORY);
    EXPECT_EQ(stream, nullptr);
    // Although TRUE was passed, a failed creation does not take the block, so this test still has
    // to free it.
    EXPECT_TRUE(IsLiveGlobal(block));
    EXPECT_EQ(GetLiveStreamCount(), 0);

    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, nullptr), E_INVALIDARG);
    GlobalFree(block);
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), E_INVALIDARG);  // freed
    EXPECT_EQ(stream, nullptr);
}

TEST(StreamTest, EmptyBlockGivesAnEmptyStream) {
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(GlobalAlloc(GMEM_MOVEABLE, 0), TRUE, &stream), S_OK);
    char byte;
    // Starts at 7 so that the zero below must have been written by Read.
    ULONG read = 7;
    EXPECT_EQ(stream->Read(&byte, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    stream->Release();
}

}  // namespace
