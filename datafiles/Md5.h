// MD5 digests (RFC 1321) in the two forms the library offers: free functions
// over a caller-owned record, with a whole-file digest, and the class
// MD5_CTX with its lower-case hexadecimal rendering of a string's digest.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// A digest in progress, owned by the caller. MD5File sets it up itself.
struct _tagMd5Context {
    DWORD count[2];   // message bits so far, modulo 2^64, low word first
    DWORD state[4];   // chaining values A, B, C, D
    BYTE buffer[64];  // bytes of the block not yet transformed
    BYTE digest[16];  // the result, written by MD5Final
};
static_assert(sizeof(_tagMd5Context) == 104, "record layout");

// One compression of a block already unpacked into sixteen words (each from
// four bytes, least significant first); the result is added into state.
ZARNFRAME_API void MD5Transform(const DWORD words[16], DWORD state[4]);
ZARNFRAME_API void MD5Update(_tagMd5Context* context, const BYTE* input, UINT length);
// Finishes the message and writes context->digest; the context keeps its contents.
ZARNFRAME_API void MD5Final(_tagMd5Context* context);
// Digests the whole file into context->digest and returns the number of
// bytes read; 0, with the context untouched, when the file cannot be opened.
ZARNFRAME_API DWORD MD5File(_tagMd5Context* context, const char* path);

class ZARNFRAME_API MD5_CTX {
public:
    MD5_CTX();
    virtual ~MD5_CTX();

    void MD5Update(const BYTE* input, UINT length);
    // Writes the digest and makes the object ready for a new message.
    void MD5Final(BYTE digest[16]);
    void MD5Transform(const BYTE block[64]);
    void Decode(DWORD output[16], const BYTE input[64]);

    DWORD state[4];
    DWORD count[2];
    BYTE buffer[64];
    BYTE PADDING[64];

private:
    void Reset();
};

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
ZARNFRAME_API CString Md5Hex(const CString& text);
