#include "XmlText.h"

#include <cstring>
#include <vector>

namespace {

// A step of the parser is at most four bytes, so it ends within these.
const size_t kTerminatingNuls = 8;

// The bytes before the first NUL.
size_t TextLength(const char* text, size_t length) {
    if (!text) return 0;
    const void* nul = std::memchr(text, '\0', length);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length;
}

// The parser reads a buffer that ends in NULs.
bool ParsePadded(TiXmlDocument& document, std::vector<char>& padded, TiXmlEncoding encoding) {
    document.Parse(padded.data(), nullptr, encoding);
    return !document.Error();
}

}  // namespace

bool ParseXmlText(TiXmlDocument& document, const char* text, size_t length,
                  TiXmlEncoding encoding) {
    const size_t used = TextLength(text, length);
    std::vector<char> padded(used + kTerminatingNuls, '\0');
    if (used > 0) std::memcpy(padded.data(), text, used);
    return ParsePadded(document, padded, encoding);
}

// Copied in runs between carriage returns, each return (and a line feed
// after it) becoming one line feed.
bool LoadXmlText(TiXmlDocument& document, const char* text, size_t length,
                 TiXmlEncoding encoding) {
    document.Clear();
    const size_t used = TextLength(text, length);
    std::vector<char> normalized(used + kTerminatingNuls, '\0');
    size_t out = 0;
    for (size_t i = 0; i < used;) {
        const void* cr = std::memchr(text + i, '\r', used - i);
        const size_t run = cr ? static_cast<size_t>(static_cast<const char*>(cr) - (text + i)) : used - i;
        std::memcpy(normalized.data() + out, text + i, run);
        out += run;
        i += run;
        if (!cr) break;
        normalized[out++] = '\n';
        if (++i < used && text[i] == '\n') ++i;
    }
    return ParsePadded(document, normalized, encoding);
}
