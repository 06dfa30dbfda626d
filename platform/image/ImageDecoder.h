// Decoding of image files held in memory or read from files: PNG (libpng),
// JPEG (libjpeg-turbo), GIF (giflib; the first frame) and BMP (our own
// reader). Sources with an alpha channel or transparency decode to 32 bits
// with straight (not premultiplied) alpha; all others to 24 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp };

struct DecodedImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 24 (bytes B, G, R) or 32 (B, G, R, straight alpha)
    int stride = 0;        // width * bitsPerPixel / 8
    std::vector<uint8_t> pixels;  // top row first

    bool HasAlpha() const { return bitsPerPixel == 32; }
    uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(stride); }
    const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(stride); }
};

// The largest picture decoded, far beyond any skin image (an 8K screen is
// 7680 x 4320): at most kMaxImageSide pixels a side and kMaxImagePixels in
// all (128 MB at 32 bits). A larger one is refused from its header, before
// any memory for its pixels is allocated.
inline constexpr int64_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t(1) << 25;

// The format that the leading bytes announce.
ImageFormat SniffImageFormat(const uint8_t* data, size_t size);

// Decodes an image of any of the formats; false (and `image` empty) for an
// unknown format, damaged data, or a picture beyond the limits above. `source` names the data in the decode log ("" for memory).
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image,
                 const std::string& source = std::string());
// Reads the file (a system path: GBK, either separator) and decodes it.
bool DecodeImageFile(const char* path, DecodedImage* image);

// The decoders' one-time start-up, guarded for all threads; DecodeImage runs
// it first and fails when it did. It checks that the libpng loaded at run
// time is of the series the decoders were built against.
bool StartImageDecoders();

// One decode, as the log keeps it.
struct ImageDecodeRecord {
    std::string source;  // the file path, "" for memory, "<stream>" for streams
    ImageFormat format;  // as sniffed
    bool succeeded;
};
// Test seams: the number of decode attempts, successful or not, and the
// latest of them in order (at least the last 2,048).
int GetImageDecodeCount();
std::vector<ImageDecodeRecord> GetImageDecodeLog();
void ClearImageDecodeLog();  // also sets the count back to 0
// How many times the start-up ran: 1 once anything was decoded.
int GetImageDecoderStartCount();
