// The MD5 compression and message padding (RFC 1321) that both digest
// interfaces of the library run on. Internal to the library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace md5core {

extern const uint32_t kInitialState[4];

// One compression of sixteen message words into the state.
void Compress(uint32_t state[4], const uint32_t words[16]);

// Unpacks bytes into words, least significant byte first, and back.
void Decode(uint32_t* words, const unsigned char* bytes, size_t wordCount);
void Encode(unsigned char* bytes, const uint32_t* words, size_t wordCount);

// Adds bytes to a message whose bit count, state and pending partial block
// are held by the caller's record.
void Absorb(uint32_t state[4], uint32_t count[2], unsigned char buffer[64],
            const unsigned char* input, size_t length);

// The padding table of the free functions, and what each MD5_CTX's own table
// starts as: 0x80 followed by 63 zero bytes.
extern const unsigned char kPadding[64];

// Pads the message from the given table, appends its bit count and writes
// the 16-byte digest.
void Finish(uint32_t state[4], uint32_t count[2], unsigned char buffer[64],
            const unsigned char padding[64], unsigned char digest[16]);

}  // namespace md5core
