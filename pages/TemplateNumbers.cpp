#include "TemplateNumbers.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/CLocale.h"

namespace {

const int kMaxDecimalText = 15;
// Enough decimals to single out one pixel of any int extent.
const int kMaxFractionDecimals = 17;

bool ReadsBackToPixel(const CString& text, int64_t extent, int64_t pixel) {
    double value = 0.0;
    return ScanTemplateDouble(text, value) && FractionToPixels(extent, value) == pixel;
}

// The least fraction with the given number of decimals at or above
// magnitude / extent that reads back to that magnitude, if one does; the
// pixels are taken by truncation, so the range of fractions that give the
// magnitude starts at magnitude / extent.
bool FormatAboveWith(int decimals, int64_t magnitude, int64_t extent, std::string& text) {
    const double scale = std::pow(10.0, decimals);
    const double least = std::ceil(static_cast<double>(magnitude) * scale / static_cast<double>(extent));
    for (double k = std::max(least - 1.0, 0.0); k <= least + 1.0; k += 1.0) {
        text = FormatCLocale("%.*f", decimals, k / scale);
        if (ReadsBackToPixel(CString(text), extent, magnitude)) return true;
    }
    return false;
}

}  // namespace

BOOL ScanTemplateDouble(const char* text, double& value) {
    if (!text) return FALSE;
    return ScanDecimalDoubleAt(text, value);
}

BOOL ReadIntAttribute(const TiXmlElement* element, const char* name, int& value) {
    const char* text = element->Attribute(name);
    if (!text) return FALSE;
    ScanDecimalInt(text, value);
    return TRUE;
}

BOOL ReadDoubleAttribute(const TiXmlElement* element, const char* name, double& value) {
    const char* text = element->Attribute(name);
    if (!text) return FALSE;
    ScanTemplateDouble(text, value);
    return TRUE;
}

void ReadRectAttribute(const TiXmlElement* element, const char* name, CRect& rc) {
    const char* p = element->Attribute(name);
    if (!p || !*p) return;
    LONG* sides[] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
    for (size_t i = 0; i < 4; ++i) {
        // A comma is expected from the second side on, so "5,6" sets left and top and then stops
        // at the terminator.
        if (i > 0 && *p++ != ',') return;
        int side = 0;
        if (!ScanDecimalIntAt(p, side)) return;
        *sides[i] = side;
    }
}

int TruncateToInt(double value) {
    if (!std::isfinite(value)) return 0;
    // Casting an out-of-range double to int is undefined, so both limits are tested first.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int SaturateToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int FractionToPixels(int64_t extent, double fraction) {
    return TruncateToInt(static_cast<double>(extent) * FiniteOrZero(fraction));
}

double FractionForPixels(int64_t pixels, int64_t extent) {
    double fraction = static_cast<double>(pixels) / static_cast<double>(extent);
    const double away = pixels < 0 ? -HUGE_VAL : HUGE_VAL;
    for (int step = 0; step < 4 && FractionToPixels(extent, fraction) != SaturateToInt(pixels); ++step)
        fraction = std::nextafter(fraction, away);
    return fraction;
}

CString FormatFractionOfExtent(double fraction, int64_t extent) {
    CString today = FormatTemplateDecimal(fraction, 3);
    if (extent <= 0) return today;
    const int pixel = FractionToPixels(extent, fraction);
    if (ReadsBackToPixel(today, extent, pixel)) return today;
    // Truncation toward zero is symmetric, so a negative pixel takes the
    // negated text of its magnitude.
    const int64_t magnitude = pixel < 0 ? -static_cast<int64_t>(pixel) : pixel;
    std::string text;
    for (int decimals = 0; decimals <= kMaxFractionDecimals; ++decimals) {
        if (FormatAboveWith(decimals, magnitude, extent, text))
            return CString((pixel < 0 ? "-" : "") + text);
    }
    return today;
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

CString FormatTemplateDecimal(double value, int decimals) {
    value = FiniteOrZero(value);
    std::string text = FormatCLocale("%.*f", decimals, value);
    // With 2 decimals, 1234567890123.5 takes 16 characters; nine significant digits give
    // "1.23456789e+12", which is 14, and the loop stops.
    for (int digits = 9; static_cast<int>(text.size()) > kMaxDecimalText && digits > 0; --digits)
        text = FormatCLocale("%.*g", digits, value);
    return CString(text);
}

CRect InsetBySides(const CRect& rc, const CRect& sides) {
    return CRect(SaturateToInt(static_cast<int64_t>(rc.left) + sides.left),
                 SaturateToInt(static_cast<int64_t>(rc.top) + sides.top),
                 SaturateToInt(static_cast<int64_t>(rc.right) - sides.right),
                 SaturateToInt(static_cast<int64_t>(rc.bottom) - sides.bottom));
}
