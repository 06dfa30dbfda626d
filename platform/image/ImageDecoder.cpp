/*
 * Picks a decoder from the leading bytes of a picture, runs it and logs the attempt. File decoding
 * reads the bytes and hands them to the memory path, which makes sure the one-time start-up has
 * run, sniffs the format and dispatches on it. The decoders call back into the size check and the
 * allocation kept here. The log is shared by all threads under its own mutex.
 */
#include "ImageDecoder.h"

#include <png.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "ImageCodecs.h"
#include "ImageFileAccess.h"

namespace {

// The latest decodes, so that a long-running process does not grow without
// bound: when full, the older half is dropped. The count goes on.
const size_t kMostDecodeRecords = 4096;

struct DecodeLog {
    std::mutex lock;
    std::vector<ImageDecodeRecord> records;
    int count = 0;
};

std::once_flag g_startOnce;
// Written only inside the call_once below; call_once returns after that write is visible, so a
// plain bool is enough.
bool g_started = false;
std::atomic<int> g_startCount{0};

DecodeLog& Log() {
    static DecodeLog log;
    return log;
}

void Record(const std::string& source, ImageFormat format, bool succeeded) {
    DecodeLog& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    // At 4096 records the first 2048 go, and the new one makes 2049.
    if (log.records.size() == kMostDecodeRecords)
        log.records.erase(log.records.begin(), log.records.begin() + kMostDecodeRecords / 2);
    log.records.push_back({source, format, succeeded});
    ++log.count;
}

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
    // The length test must come first: it keeps memcmp from reading past data shorter than the
    // magic.
    return size >= length && std::memcmp(data, magic, length) == 0;
}

bool DecodeByFormat(ImageFormat format, const uint8_t* data, size_t size, DecodedImage* image) {
    switch (format) {
    case ImageFormat::Png: return DecodePng(data, size, image);
    case ImageFormat::Jpeg: return DecodeJpeg(data, size, image);
    case ImageFormat::Gif: return DecodeGif(data, size, image);
    case ImageFormat::Bmp: return DecodeBmp(data, size, image);
    case ImageFormat::Unknown: break;
    }
    return false;
}

}  // namespace

bool StartImageDecoders() {
    std::call_once(g_startOnce, [] {
        ++g_startCount;
        // Dividing by 100 drops the release number: 10640 and 10637 both give 106, so only major
        // and minor must agree.
        g_started = png_access_version_number() / 100 == PNG_LIBPNG_VER / 100;
    });
    return g_started;
}

int GetImageDecoderStartCount() { return g_startCount; }

bool FitsDecodeLimit(int64_t width, int64_t height) {
    // The sides are bounded before they are multiplied, so the product stays within 2^28 and
    // cannot overflow. 8192 x 4096 is exactly 2^25 and passes; 16384 x 4096 fails.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

void AllocateDecodedImage(DecodedImage* image, int width, int height, int bitsPerPixel) {
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    // Rows are packed without padding: 3 pixels at 24 bits take 9 bytes, not 12.
    image->stride = width * (bitsPerPixel / 8);
    image->pixels.assign(size_t(image->stride) * size_t(height), 0);
}

ImageFormat SniffImageFormat(const uint8_t* data, size_t size) {
    if (!data) return ImageFormat::Unknown;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return ImageFormat::Jpeg;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) {
        return ImageFormat::Gif;
    }
    if (StartsWith(data, size, "BM", 2)) return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image,
                 const std::string& source) {
    *image = DecodedImage{};
    const ImageFormat format = SniffImageFormat(data, size);
    bool decoded = false;
    try {
        decoded = StartImageDecoders() && DecodeByFormat(format, data, size, image);
    } catch (const std::bad_alloc&) {
        decoded = false;
    }
    // A decoder may fail after sizing the image or filling some rows, so the partial picture is
    // discarded here.
    if (!decoded) *image = DecodedImage{};
    Record(source, format, decoded);
    return decoded;
}

bool DecodeImageFile(const char* path, DecodedImage* image) {
    std::vector<uint8_t> bytes;
    if (!path || !ReadImageFileBytes(path, &bytes)) {
        *image = DecodedImage{};
        // Failed reads count as attempts too; a successful read is recorded once, by DecodeImage.
        Record(path ? path : "", ImageFormat::Unknown, false);
        return false;
    }
    return DecodeImage(bytes.data(), bytes.size(), image, path);
}

int GetImageDecodeCount() {
    DecodeLog& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    return log.count;
}

std::vector<ImageDecodeRecord> GetImageDecodeLog() {
    DecodeLog& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    // The copy is made before the guard unlocks.
    return log.records;
}

void ClearImageDecodeLog() {
    DecodeLog& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    log.records.clear();
    log.count = 0;
}
