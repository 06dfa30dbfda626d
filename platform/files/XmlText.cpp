#include "XmlText.h"

#include <cstring>
#include <string>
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

}  // namespace

bool ParseXmlText(TiXmlDocument& document, const char* text, size_t length,
                  TiXmlEncoding encoding) {
    const size_t used = TextLength(text, length);
    std::vector<char> padded(used + kTerminatingNuls, '\0');
    if (used > 0) std::memcpy(padded.data(), text, used);
    document.Parse(padded.data(), nullptr, encoding);
    return !document.Error();
}

bool LoadXmlText(TiXmlDocument& document, const char* text, size_t length,
                 TiXmlEncoding encoding) {
    document.Clear();
    const size_t used = TextLength(text, length);
    std::string normalized;
    normalized.reserve(used);
    for (size_t i = 0; i < used; ++i) {
        if (text[i] != '\r') {
            normalized += text[i];
            continue;
        }
        normalized += '\n';
        if (i + 1 < used && text[i + 1] == '\n') ++i;
    }
    return ParseXmlText(document, normalized.data(), normalized.size(), encoding);
}
