/*
 * Turns a message arriving in pieces of any size into an MD5 digest. Absorb counts the bits, fills
 * the pending block and compresses whole blocks through Decode and Compress; Finish pads, adds the
 * length and writes the state out through Encode. Everything that lasts between calls lives in the
 * caller's arrays, so nothing here is shared between messages. The state must hold kInitialState
 * and the count zero before the first Absorb.
 */
#include "Md5Core.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace md5core {

// The header's extern declarations give these const arrays external linkage; without that include
// they would be local to this file and the other digest sources would not link.
const uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
const unsigned char kPadding[64] = {0x80};

namespace {

// Takes the bit of y where x is 1 and of z where x is 0, without needing ~x: x=1100, y=1010,
// z=0110 gives 1010.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Expands to two statements and names a and b more than once, so it must not stand as the body of
// an unbraced if, and its arguments must be plain variables.
#define MD5_STEP(f, a, b, c, d, x, s, t) \
    a += f(b, c, d) + (x) + (t);         \
    a = std::rotl(a, s) + (b)

// The second round's function, (b & d) | (c & ~d), as a sum of its two
// disjoint halves: the half without b can be added before b is known.
#define MD5_STEP_G(a, b, c, d, x, s, t) \
    a += (x) + (t) + (c & ~d);           \
    a += b & d;                          \
    a = std::rotl(a, s) + (b)

// Blocks need no alignment, because Decode copies each into words first; a count of zero leaves
// the state alone.
void CompressBlocks(uint32_t state[4], const unsigned char* blocks, size_t count) {
    uint32_t words[16];
    for (; count > 0; --count, blocks += 64) {
        Decode(words, blocks, 16);
        Compress(state, words);
    }
}

// Bytes of the message so far modulo 64: where the next byte goes in the buffer.
size_t BufferIndex(const uint32_t count[2]) { return (count[0] >> 3) & 0x3F; }

void AddToCount(uint32_t count[2], size_t length) {
    // Adding in 64 bits carries into the high word: a low word of 0xFFFFFFF8 plus one byte becomes
    // 0, and the high word grows by one.
    const uint64_t bits = (static_cast<uint64_t>(count[1]) << 32 | count[0]) +
                          (static_cast<uint64_t>(length) << 3);
    count[0] = static_cast<uint32_t>(bits);
    count[1] = static_cast<uint32_t>(bits >> 32);
}

}  // namespace

void Compress(uint32_t state[4], const uint32_t x[16]) {
    // The rounds work on copies, since the old state is needed again for the additions at the end.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // The variables keep their places and the argument order rotates instead. Word indexes step by
    // 1 here, then by 5 from 1, by 3 from 5 and by 7 from 0 in the later rounds, all modulo 16.
    MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478);
    MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756);
    MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070db);
    MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceee);
    MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0faf);
    MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62a);
    MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613);
    MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501);
    MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8);
    MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7af);
    MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1);
    MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7be);
    MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122);
    MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193);
    MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438e);
    MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821);

    MD5_STEP_G(a, b, c, d, x[1], 5, 0xf61e2562);
    MD5_STEP_G(d, a, b, c, x[6], 9, 0xc040b340);
    MD5_STEP_G(c, d, a, b, x[11], 14, 0x265e5a51);
    MD5_STEP_G(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    MD5_STEP_G(a, b, c, d, x[5], 5, 0xd62f105d);
    MD5_STEP_G(d, a, b, c, x[10], 9, 0x02441453);
    MD5_STEP_G(c, d, a, b, x[15], 14, 0xd8a1e681);
    MD5_STEP_G(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    MD5_STEP_G(a, b, c, d, x[9], 5, 0x21e1cde6);
    MD5_STEP_G(d, a, b, c, x[14], 9, 0xc33707d6);
    MD5_STEP_G(c, d, a, b, x[3], 14, 0xf4d50d87);
    MD5_STEP_G(b, c, d, a, x[8], 20, 0x455a14ed);
    MD5_STEP_G(a, b, c, d, x[13], 5, 0xa9e3e905);
    MD5_STEP_G(d, a, b, c, x[2], 9, 0xfcefa3f8);
    MD5_STEP_G(c, d, a, b, x[7], 14, 0x676f02d9);
    MD5_STEP_G(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942);
    MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681);
    MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122);
    MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380c);
    MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44);
    MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9);
    MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60);
    MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70);
    MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6);
    MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fa);
    MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085);
    MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05);
    MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039);
    MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5);
    MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8);
    MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665);

    MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244);
    MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97);
    MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7);
    MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039);
    MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3);
    MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92);
    MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47d);
    MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1);
    MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4f);
    MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0);
    MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314);
    MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1);
    MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82);
    MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235);
    MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bb);
    MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP
#undef MD5_STEP_G

void Decode(uint32_t* words, const unsigned char* bytes, size_t wordCount) {
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian machine the bytes already have the layout of the words, and memcpy
        // accepts an unaligned source.
        std::memcpy(words, bytes, wordCount * 4);
    } else {
        for (size_t i = 0; i < wordCount; ++i, bytes += 4)
            words[i] = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
    }
}

// Shifting gives the same bytes on any machine: 0x67452301 is written as 01 23 45 67.
void Encode(unsigned char* bytes, const uint32_t* words, size_t wordCount) {
    for (size_t i = 0; i < wordCount; ++i, bytes += 4) {
        bytes[0] = static_cast<unsigned char>(words[i]);
        bytes[1] = static_cast<unsigned char>(words[i] >> 8);
        bytes[2] = static_cast<unsigned char>(words[i] >> 16);
        bytes[3] = static_cast<unsigned char>(words[i] >> 24);
    }
}

void Absorb(uint32_t state[4], uint32_t count[2], unsigned char buffer[64],
            const unsigned char* input, size_t length) {
    // Also keeps a null input of length zero away from memcpy.
    if (length == 0) return;
    // Must be read before the count grows, or it would point past the new bytes instead of at
    // their place.
    size_t index = BufferIndex(count);
    AddToCount(count, length);

    // Complete a pending partial block first, then take whole blocks straight
    // from the input and keep the rest for later.
    if (index > 0) {
        // With 10 bytes pending and 150 given, 54 complete the block, 64 are compressed straight
        // from the input and 32 are kept.
        const size_t take = std::min(length, 64 - index);
        std::memcpy(buffer + index, input, take);
        input += take;
        length -= take;
        index += take;
        // A block that is still short must wait; going on would compress stale bytes and overwrite
        // the pending ones.
        if (index < 64) return;
        CompressBlocks(state, buffer, 1);
    }
    CompressBlocks(state, input, length / 64);
    std::memcpy(buffer, input + (length & ~size_t(63)), length % 64);
}

void Finish(uint32_t state[4], uint32_t count[2], unsigned char buffer[64],
            const unsigned char padding[64], unsigned char digest[16]) {
    // Saved first, because absorbing the padding adds to the count and the digest needs the length
    // of the message alone.
    const uint32_t bitCount[2] = {count[0], count[1]};
    const size_t index = BufferIndex(count);
    // Pads by 1 to 64 bytes so that 56 are pending: 3 pending take 53, while 60 take 60, four to
    // close that block and 56 in the next.
    Absorb(state, count, buffer, padding, index < 56 ? 56 - index : 120 - index);

    uint32_t words[16];
    // Only the 56 pending bytes are decoded; the bit count fills the last two words, low word
    // first.
    Decode(words, buffer, 14);
    words[14] = bitCount[0];
    words[15] = bitCount[1];
    Compress(state, words);
    Encode(digest, state, 4);
}

}  // namespace md5core
