#include "XmlFiles.h"

#include <vector>

#include "FileStreams.h"
#include "XmlText.h"

namespace {

// The rest of the stream; false when a read fails.
bool ReadStream(FILE* stream, std::vector<char>& bytes) {
    char buffer[8192];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), stream)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    return !ferror(stream);
}

}  // namespace

bool LoadXmlFile(TiXmlDocument& document, const char* path, TiXmlEncoding encoding) {
    document.SetValue(path ? path : "");
    FILE* stream = PlatformFopen(path, "rb");
    if (!stream) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::vector<char> bytes;
    const bool read = ReadStream(stream, bytes);
    fclose(stream);
    if (!read) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return LoadXmlText(document, bytes.data(), bytes.size(), encoding);
}

bool SaveXmlFile(const TiXmlDocument& document, const char* path) {
    FILE* stream = PlatformFopen(path, "w");
    if (!stream) return false;
    const bool saved = document.SaveFile(stream);
    // Closed first, so the stream is released even when saving failed.
    return fclose(stream) == 0 && saved;
}
