#include "TemplateNumbers.h"

#include <tinyxml.h>

#include <climits>
#include <cmath>

#include "platform/base/CLocale.h"

namespace {

const int kMaxDecimalText = 15;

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
        if (i > 0 && *p++ != ',') return;
        int side = 0;
        if (!ScanDecimalIntAt(p, side)) return;
        *sides[i] = side;
    }
}

int TruncateToInt(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int SaturateToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

CString FormatTemplateDecimal(double value, int decimals) {
    value = FiniteOrZero(value);
    std::string text = FormatCLocale("%.*f", decimals, value);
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
