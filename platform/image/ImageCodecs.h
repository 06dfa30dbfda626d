// The decoders behind DecodeImage, one per format. Each fills the image or
// returns false; the size limits are checked with FitsDecodeLimit first.
#pragma once

#include "ImageDecoder.h"

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* image);
bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* image);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image);

// Whether a width x height picture may be decoded: positive sides within
// kMaxImageSide and kMaxImagePixels pixels in all (ImageDecoder.h).
bool FitsDecodeLimit(int64_t width, int64_t height);
// Sizes the image for width x height at the given depth.
void AllocateDecodedImage(DecodedImage* image, int width, int height, int bitsPerPixel);
