/*
 * Builds and frees the record through which the kit addresses a caller's pixels by row. Creation
 * checks the layout, allocates the record and then its row table, and counts the record as live
 * only once both exist. Release frees both and lowers the count.
 */
#include "RasterBitmap.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/base/InjectedFailures.h"

namespace {

InjectedFailures g_failuresToInject;
std::atomic<int> g_liveBitmaps{0};


bool IsValidLayout(const void* pixels, int pitch, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return false;
    if (width > INT32_MAX / 4) return false;
    const int64_t rowBytes = int64_t{width} * 4;
    // Widened before negation, since the lowest int has no positive counterpart in 32 bits. For
    // width 10, pitches 40 and -44 pass, while 36 is too short and 42 is not a multiple of 4.
    const int64_t magnitude = pitch < 0 ? -int64_t{pitch} : int64_t{pitch};
    return magnitude >= rowBytes && magnitude % 4 == 0;
}

}  // namespace

RasterBitmap* CreateRasterBitmapOnMemory(void* pixels, int pitch, int width, int height) {
    if (!IsValidLayout(pixels, pitch, width, height)) return nullptr;
    if (g_failuresToInject.Take()) return nullptr;

    auto* bitmap = new (std::nothrow) RasterBitmap{};
    if (!bitmap) return nullptr;
    bitmap->rows = new (std::nothrow) uint8_t*[height];
    if (!bitmap->rows) {
        delete bitmap;
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pitch = pitch;
    bitmap->bpp = 32;
    bitmap->format = IPIX_FMT_A8R8G8B8;
    bitmap->pixels = static_cast<uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        // A negative pitch walks back through memory: with pitch -40, row 2 starts 80 bytes before
        // pixels.
        bitmap->rows[row] = bitmap->pixels + static_cast<ptrdiff_t>(row) * pitch;
    }
    bitmap->mode = RASTER_BITMAP_OUTSIDE_PIXELS;
    bitmap->user = nullptr;
    ++g_liveBitmaps;
    return bitmap;
}

void ReleaseRasterBitmap(RasterBitmap* bitmap) {
    if (!bitmap) return;
    delete[] bitmap->rows;
    delete bitmap;
    --g_liveBitmaps;
}

void SetRasterBitmapFailures(int count) { g_failuresToInject.Set(count); }

int GetLiveRasterBitmapCount() { return g_liveBitmaps; }
