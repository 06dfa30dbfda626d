// The free-function MD5 over a caller-owned _tagMd5Context.
#include "Md5.h"

#include "Md5Core.h"

// Forwards the free functions to md5core, which works directly on the caller's record; the caller
// must set state and count before the first update.
void MD5Transform(const DWORD words[16], DWORD state[4]) { md5core::Compress(state, words); }

void MD5Update(_tagMd5Context* context, const BYTE* input, UINT length) {
    md5core::Absorb(context->state, context->count, context->buffer, input, length);
}

void MD5Final(_tagMd5Context* context) {
    md5core::Finish(context->state, context->count, context->buffer, md5core::kPadding,
                    context->digest);
}
