/*
 * Wraps TinyXML's stream-based load and save, opening the stream with PlatformFopen and closing it
 * on success and failure alike.
 */
#include "XmlFiles.h"

#include "FileStreams.h"

bool LoadXmlFile(TiXmlDocument& document, const char* path, TiXmlEncoding encoding) {
    document.SetValue(path ? path : "");
    FILE* stream = PlatformFopen(path, "rb");
    if (!stream) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const bool loaded = document.LoadFile(stream, encoding);
    fclose(stream);
    return loaded;
}

bool SaveXmlFile(const TiXmlDocument& document, const char* path) {
    FILE* stream = PlatformFopen(path, "w");
    if (!stream) return false;
    const bool saved = document.SaveFile(stream);
    // Closed first, so the stream is released even when saving failed.
    return fclose(stream) == 0 && saved;
}
