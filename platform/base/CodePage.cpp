/*
 * Converts whole strings between GBK and Unicode through iconv. The public functions share
 * Convert, which carries on past bad input and reports whether anything was lost. The plain
 * conversions ignore that report and return the text with replacements, while the exact and
 * testing forms are built on it.
 */
#include "CodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

const char kGbk[] = "CP936";

// Runs one iconv conversion; a byte that cannot convert is replaced and
// skipped. Returns false when anything was replaced.
bool Convert(const char* to, const char* from, const char* input, size_t inputLength,
             const std::string& replacement, std::string& output) {
    output.clear();
    const bool fromUtf8 = std::strcmp(from, "UTF-8") == 0;
    iconv_t cd = iconv_open(to, from);
    // If the converter cannot be opened, the output stays empty and the result is false, so the
    // plain conversions return empty text.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool clean = true;
    char* in = const_cast<char*>(input);
    size_t inLeft = inputLength;
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof(buffer);
        size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        // E2BIG means only that the 1024-byte buffer is full; its content is already saved, so the
        // loop goes on with an empty one.
        if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL: an unconvertible or truncated sequence. A UTF-8
        // character is skipped whole, so that it gives one replacement.
        clean = false;
        output += replacement;
        // An unconvertible three-byte UTF-8 character loses its first byte, then its two
        // continuation bytes (10xxxxxx); from GBK just one byte is skipped.
        do {
            ++in;
            --inLeft;
        } while (fromUtf8 && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        // Puts the converter back in its initial state before the next sequence.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return clean;
}

}  // namespace

std::string GbkToUtf8(const char* gbk) {
    std::string result;
    if (gbk) Convert("UTF-8", kGbk, gbk, std::strlen(gbk), "?", result);
    return result;
}

std::optional<std::string> GbkToUtf8Exactly(const char* gbk) {
    std::string result;
    // A null pointer counts as an exact, empty conversion.
    if (gbk && !Convert("UTF-8", kGbk, gbk, std::strlen(gbk), "?", result)) return std::nullopt;
    return result;
}

std::u32string GbkToUtf32(const char* gbk) {
    std::string bytes;
    if (gbk) {
        const char32_t replacement = 0xFFFD;
        Convert("UTF-32LE", kGbk, gbk, std::strlen(gbk),
                std::string(reinterpret_cast<const char*>(&replacement), 4), bytes);
    }
    // Each character takes four bytes, so 12 bytes give three.
    std::u32string result(bytes.size() / 4, U'\0');
    std::memcpy(result.data(), bytes.data(), result.size() * 4);
    return result;
}

CString Utf8ToGbk(const char* utf8) {
    std::string result;
    if (utf8) Convert(kGbk, "UTF-8", utf8, std::strlen(utf8), "?", result);
    return CString(result);
}

bool IsConvertibleGbk(const char* gbk) { return GbkToUtf8Exactly(gbk).has_value(); }

bool IsConvertibleUtf8(const char* utf8) {
    std::string result;
    return !utf8 || Convert(kGbk, "UTF-8", utf8, std::strlen(utf8), "?", result);
}
