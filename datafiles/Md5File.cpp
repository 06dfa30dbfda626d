// The MD5 digest of a whole file.
#include <cstdio>
#include <cstring>

#include "Md5.h"
#include "Md5Core.h"
#include "platform/files/FileStreams.h"

DWORD MD5File(_tagMd5Context* context, const char* path) {
    FILE* stream = PlatformFopen(path, "rb");
    // An empty file also returns 0, but by then its context holds a finished digest; here the
    // context is left untouched.
    if (!stream) return 0;

    std::memset(context, 0, sizeof(*context));
    std::memcpy(context->state, md5core::kInitialState, sizeof(context->state));
    BYTE chunk[2048];
    DWORD total = 0;
    for (;;) {
        const size_t read = std::fread(chunk, 1, sizeof(chunk), stream);
        total += static_cast<DWORD>(read);
        MD5Update(context, chunk, static_cast<UINT>(read));
        // A short read ends the loop, so a 4096-byte file takes a third read of 0 bytes.
        if (read < sizeof(chunk)) break;
    }
    std::fclose(stream);
    MD5Final(context);
    return total;
}
