/*
 * Scales the colour bytes of each pixel by its fourth byte in place, so a second call on the same
 * image would darken it again.
 */
#include "PremultiplyAlpha.h"

void PremultiplyAlpha(ATL::CImage* image) {
    if (!image || image->IsNull() || image->GetBPP() < 32 || image->GetWidth() <= 0) return;
    if (!image->GetBits()) return;
    const int bytesPerPixel = image->GetBPP() / 8;
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* pixel = static_cast<BYTE*>(image->GetPixelAddress(0, y));
        for (int x = 0; x < image->GetWidth(); ++x, pixel += bytesPerPixel) {
            const unsigned alpha = pixel[3];
            // A value of 200 with alpha 128 gives 25600 / 255, stored as 100.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<BYTE>(pixel[channel] * alpha / 255);
        }
    }
}
