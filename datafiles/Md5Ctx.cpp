// The MD5_CTX class and the hexadecimal digest of a string.
#include <cstring>

#include "Md5.h"
#include "Md5Core.h"

// Wraps the md5core routines in an object that carries its own state, count, buffer and padding
// table, and renders digests as hex. Construction readies it for a first message, and MD5Final for
// the next, so one object can digest messages in turn.
MD5_CTX::MD5_CTX() { Reset(); }

MD5_CTX::~MD5_CTX() = default;

void MD5_CTX::Reset() {
    std::memcpy(state, md5core::kInitialState, sizeof(state));
    // A zero count makes the buffer logically empty, so its old bytes are overwritten before they
    // are used.
    count[0] = count[1] = 0;
    std::memcpy(PADDING, md5core::kPadding, sizeof(PADDING));
}

void MD5_CTX::MD5Update(const BYTE* input, UINT length) {
    md5core::Absorb(state, count, buffer, input, length);
}

// Pads from the object's own table, then starts the object afresh with an
// emptied buffer.
void MD5_CTX::MD5Final(BYTE digest[16]) {
    md5core::Finish(state, count, buffer, PADDING, digest);
    std::memset(buffer, 0, sizeof(buffer));
    Reset();
}

// Changes the state alone; count and buffer don't learn of the block.
void MD5_CTX::MD5Transform(const BYTE block[64]) {
    DWORD words[16];
    Decode(words, block);
    md5core::Compress(state, words);
}

void MD5_CTX::Decode(DWORD output[16], const BYTE input[64]) { md5core::Decode(output, input, 16); }

CString Md5Hex(const CString& text) {
    static const char kDigits[] = "0123456789abcdef";
    MD5_CTX context;
    context.MD5Update(reinterpret_cast<const BYTE*>(text.GetString()),
                      static_cast<UINT>(text.GetLength()));
    BYTE digest[16];
    context.MD5Final(digest);

    char hex[32];
    for (int i = 0; i < 16; ++i) {
        // High half first, so 0xA7 becomes "a7".
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return CString(hex, 32);
}
