// The pixel kit's bitmap record: a 32-bit picture over pixels that belong to
// someone else (a DIB section, a window surface). The record addresses the
// rows top first and never frees the pixels.
#pragma once

#include <cstdint>

// Pixel formats of the kit. A8R8G8B8: one little-endian 32-bit value per
// pixel, alpha in bits 24-31, red 16-23, green 8-15, blue 0-7, so the bytes
// in memory are blue, green, red, alpha. Colours are taken as premultiplied
// by alpha when the kit blends.
enum RasterPixelFormat {
    IPIX_FMT_A8R8G8B8 = 1,
};

// Bits of RasterBitmap::mode.
enum RasterBitmapMode : uint32_t {
    // The pixels are the caller's: releasing the record leaves them alone.
    RASTER_BITMAP_OUTSIDE_PIXELS = 1u << 0,
};

struct RasterBitmap {
    int width;        // pixels
    int height;       // pixels
    int pitch;        // bytes from the start of one row to the next
    int bpp;          // bits per pixel: 32
    int format;       // RasterPixelFormat
    uint8_t* pixels;  // row 0, the top row as shown
    uint8_t** rows;   // rows[i] == pixels + i * pitch
    uint32_t mode;    // RasterBitmapMode bits
    void* user;       // the caller's own field; the kit never reads it
};

// A record of width x height A8R8G8B8 pixels over the caller's memory, row i
// at pixels + i * pitch. Null for null pixels, a size that is not positive, a
// pitch (of either sign) smaller than width * 4 or not a multiple of 4, or
// when the record cannot be allocated.
RasterBitmap* CreateRasterBitmapOnMemory(void* pixels, int pitch, int width, int height);
// Frees the record and its row table, never the pixels. Null is accepted.
void ReleaseRasterBitmap(RasterBitmap* bitmap);

// Test seams. The next `count` record creations fail as if out of memory.
void SetRasterBitmapFailures(int count);
// Records made and not yet released.
int GetLiveRasterBitmapCount();
