// Lower-case hex text of a 16-byte digest, for comparing with published values.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

inline std::string DigestHex(const BYTE digest[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}
