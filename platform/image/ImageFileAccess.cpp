#include "ImageFileAccess.h"

#include <cstdio>

#include "platform/files/FileStreams.h"

// Through the platform's file streams, so that paths resolve as everywhere
// else and injected file faults reach image loading and saving.

bool ReadImageFileBytes(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    FILE* file = PlatformFopen(path, "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) bytes->clear();
    return ok;
}

bool WriteImageFileBytes(const char* path, const void* data, size_t size) {
    FILE* file = PlatformFopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
