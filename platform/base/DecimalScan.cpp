/*
 * Reads signed decimal integers by hand, saturating at the int limits. Output and read position
 * change only on success, so callers can continue after the number or keep their default.
 */
#include "DecimalScan.h"

#include <climits>
#include <cstdint>

namespace {

bool IsScanBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

BOOL ScanDecimalIntAt(const char*& p, int& value) {
    const char* q = p;
    while (IsScanBlank(*q)) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return FALSE;
    // Past 2^40 the magnitude only has to stay beyond the int range.
    int64_t magnitude = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        // Further digits are still passed over, so the position ends after the entire number.
        if (magnitude <= INT64_C(1) << 40) magnitude = magnitude * 10 + (*q - '0');
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT_MAX ? INT_MAX : signedValue < INT_MIN ? INT_MIN : static_cast<int>(signedValue);
    p = q;
    return TRUE;
}

BOOL ScanDecimalInt(const char* text, int& value) {
    if (!text) return FALSE;
    // Only the local pointer advances.
    return ScanDecimalIntAt(text, value);
}
