/*
 * Checks the two MD5 interfaces, the free functions on a _tagMd5Context and the MD5_CTX class,
 * against known digests and against each other. A message goes through the update step in pieces
 * of a chosen size, then through the final step, and the digest is compared as hex text. The free
 * functions need a context that has been given its starting state first, while an MD5_CTX is ready
 * once constructed and again after each final step. Later cases look inside the contexts at the
 * bit count, the padding table, the block transform and the field offsets.
 */
#include "datafiles/Md5.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/datafiles/DigestHex.h"

namespace {

struct DigestCase {
    const char* message;
    const char* hex;
};

// The test suite of RFC 1321, appendix A.5.
const DigestCase kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The pointer is valid only while the string lives. Passing a literal, as in Bytes("abc"), makes a
// temporary that lasts until the end of the full expression, which is long enough for a call but
// not for storing the pointer.
const BYTE* Bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

// A zero bit count and the four starting words of RFC 1321. MD5Update and MD5Final work on from
// whatever state they are given, so each free-function test has to begin with this.
_tagMd5Context FreshContext() {
    _tagMd5Context context = {};
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    return context;
}

// Digests the message through the free functions, in pieces of the given size.
std::string FreeDigest(const std::string& message, size_t piece) {
    _tagMd5Context context = FreshContext();
    // The last piece is cut to what is left: 2391 bytes in pieces of 1000 go in as 1000, 1000 and
    // 391. An empty message skips the loop and is digested by the final step alone. The piece size
    // must not be zero, or the loop would not advance.
    for (size_t at = 0; at < message.size(); at += piece)
        MD5Update(&context, Bytes(message) + at,
                  static_cast<UINT>(std::min(piece, message.size() - at)));
    MD5Final(&context);
    return DigestHex(context.digest);
}

// Takes the context by reference so that a test can inspect it, or use it for another message,
// after the final step.
std::string ClassDigest(MD5_CTX& context, const std::string& message, size_t piece) {
    for (size_t at = 0; at < message.size(); at += piece)
        context.MD5Update(Bytes(message) + at,
                          static_cast<UINT>(std::min(piece, message.size() - at)));
    BYTE digest[16];
    context.MD5Final(digest);
    return DigestHex(digest);
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t size) {
    std::mt19937 generator(12345);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

TEST(Md5Test, RfcSuiteThroughBothInterfaces) {
    for (const DigestCase& test : kRfcSuite) {
        SCOPED_TRACE(test.message);
        EXPECT_EQ(test.hex, std::string(Md5Hex(test.message)));
        EXPECT_EQ(test.hex, FreeDigest(test.message, 1000));
        MD5_CTX context;
        EXPECT_EQ(test.hex, ClassDigest(context, test.message, 1000));
    }
}

TEST(Md5Test, PiecesAcrossBlockBoundariesGiveTheWholeDigest) {
    // 2391 bytes are 37 whole blocks and 23 bytes over, so the final step has to deal with a
    // partly filled buffer.
    const std::string message = RandomBytes(64 * 37 + 23);
    const std::string whole = FreeDigest(message, message.size());
    // The sizes lie around the 64-byte block and the 56-byte padding limit. With 65, for example,
    // the first call leaves one byte buffered, and the second must fill the block with 63 more and
    // keep two.
    for (size_t piece : {1, 3, 55, 56, 63, 64, 65, 127, 1000}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(whole, FreeDigest(message, piece));
        MD5_CTX context;
        EXPECT_EQ(whole, ClassDigest(context, message, piece));
    }
}

TEST(Md5Test, MillionTimesA) {
    // A million bytes are exactly 15625 blocks, so the padding takes a block of its own.
    EXPECT_EQ(CString("7707d6ae4e027c70eea2a935c2296f21"), Md5Hex(std::string(1000000, 'a')));
}

TEST(Md5Test, PaddingLengthsAroundTheLengthField) {
    // 55 bytes fit the length into the same block, 56 need another one.
    EXPECT_EQ(CString("ef1772b6dff9a122358552954ad0df65"), Md5Hex(std::string(55, 'a')));
    // The message needs one byte of 0x80 and eight of length after it: 55 + 9 is 64 and fits, 56 +
    // 9 is 65 and does not.
    EXPECT_EQ(CString("3b0c8ac703f828b04c6c197006d17218"), Md5Hex(std::string(56, 'a')));
    EXPECT_EQ(CString("014842d480b571495a4a0363793f7367"), Md5Hex(std::string(64, 'a')));
}

TEST(Md5Test, HexIsLowerCaseAndTakesGbkBytesAsTheyAre) {
    const CString hex = Md5Hex("\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE");
    EXPECT_EQ(CString("9e82cec84f0b8d6e39c478126f3c9af5"), hex);
    EXPECT_EQ(hex, Md5Hex("\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE"));
    // The expected digest contains hex letters, so upper-case output would be caught here.
    for (int i = 0; i < hex.GetLength(); ++i) EXPECT_FALSE(hex[i] >= 'A' && hex[i] <= 'F');
}

TEST(Md5Test, ClassIsReadyForANewMessageAfterItsFinalStep) {
    MD5_CTX context;
    // The 41 bytes stay below one block, so they sit in the buffer until the final step, which
    // must then clear them.
    ClassDigest(context, "a message that leaves bytes in the buffer", 1000);
    EXPECT_EQ(0x67452301u, context.state[0]);
    EXPECT_EQ(0x10325476u, context.state[3]);
    EXPECT_EQ(0u, context.count[0]);
    EXPECT_EQ(0u, context.count[1]);
    EXPECT_EQ(std::vector<BYTE>(64, 0), std::vector<BYTE>(context.buffer, context.buffer + 64));
    EXPECT_EQ(0x80, context.PADDING[0]);
    EXPECT_EQ(0, context.PADDING[63]);
    // The same object digests a second message, which works only if the final step has restored
    // everything the first one changed.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", ClassDigest(context, "abc", 1));
}

TEST(Md5Test, ClassPadsFromItsOwnTable) {
    // With a padding table of zeros, the empty message ends in one block of
    // 64 zero bytes (56 of padding, 8 of bit count).
    DWORD zeroWords[16] = {};
    _tagMd5Context expected = FreshContext();
    // The transform updates the state in place, so the starting words become the digest's words.
    MD5Transform(zeroWords, expected.state);
    BYTE expectedDigest[16];
    // Copying the words gives the digest's bytes in the right order on a little-endian machine, as
    // MD5 writes each word low byte first.
    std::memcpy(expectedDigest, expected.state, 16);

    MD5_CTX context;
    // Without its leading 0x80 the table is all zeros. The digest follows this only if the final
    // step reads the member and not a constant.
    context.PADDING[0] = 0;
    BYTE digest[16];
    context.MD5Final(digest);
    EXPECT_EQ(DigestHex(expectedDigest), DigestHex(digest));
    // The final step puts the table back.
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", ClassDigest(context, "", 1));
}

TEST(Md5Test, FreeFinalLeavesTheContextAsItIs) {
    _tagMd5Context context = FreshContext();
    MD5Update(&context, Bytes("abc"), 3);
    MD5Final(&context);
    // The state holds the digest's words, and the bit count grew by the padding.
    BYTE stateBytes[16];
    std::memcpy(stateBytes, context.state, 16);
    EXPECT_EQ(DigestHex(context.digest), DigestHex(stateBytes));
    // Three message bytes and 53 of padding make 56, or 448 bits. The eight length bytes are not
    // added to the count.
    EXPECT_EQ(56u * 8, context.count[0]);
}

TEST(Md5Test, CountCarriesIntoTheHighWord) {
    _tagMd5Context context = FreshContext();
    // The count is in bits, so one more byte adds 8: 0xFFFFFFF8 + 8 wraps to 0 and carries 1 into
    // count[1].
    context.count[0] = 0xFFFFFFF8;
    MD5Update(&context, Bytes("x"), 1);
    EXPECT_EQ(0u, context.count[0]);
    EXPECT_EQ(1u, context.count[1]);
}

TEST(Md5Test, UpdateWithNoBytesChangesNothing) {
    _tagMd5Context context = FreshContext();
    const _tagMd5Context before = context;
    // A null pointer is accepted when the length is zero.
    MD5Update(&context, nullptr, 0);
    EXPECT_EQ(0, std::memcmp(&before, &context, sizeof(context)));
}

TEST(Md5Test, TransformTakesUnpackedWords) {
    // "abc" padded by hand into one block: the bytes, 0x80, zeros, and the
    // bit count 24 in word 14.
    DWORD words[16] = {};
    // The first byte goes into the lowest bits, giving 0x80636261. The unsigned 0x80u keeps the
    // shift into the top bit well defined.
    words[0] = 'a' | 'b' << 8 | 'c' << 16 | 0x80u << 24;
    words[14] = 24;
    _tagMd5Context context = FreshContext();
    MD5Transform(words, context.state);
    BYTE digest[16];
    std::memcpy(digest, context.state, 16);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", DigestHex(digest));

    MD5_CTX object;
    BYTE block[64] = {'a', 'b', 'c', 0x80};
    // The class takes 64 raw bytes where the free function takes words. Byte 56 is the low byte of
    // word 14, as 14 * 4 is 56.
    block[56] = 24;
    object.MD5Transform(block);
    std::memcpy(digest, object.state, 16);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", DigestHex(digest));
}

// Two count words, four state words and the 64-byte buffer give the offsets 8, 24 and 88.
// Reordering or resizing a field fails here.
TEST(Md5Test, RecordLayout) {
    EXPECT_EQ(0u, offsetof(_tagMd5Context, count));
    EXPECT_EQ(8u, offsetof(_tagMd5Context, state));
    EXPECT_EQ(24u, offsetof(_tagMd5Context, buffer));
    EXPECT_EQ(88u, offsetof(_tagMd5Context, digest));
}

}  // namespace
