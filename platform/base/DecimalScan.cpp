/*
 * Reads decimal integers and fractions from the front of a text by hand, so that no locale takes
 * part. Both scanners work on a copy of the caller's pointer and write the pointer and the value
 * only once a number is certain, which leaves both unchanged on failure. ScanDecimalInt wraps the
 * integer scanner for callers that need no end position.
 */
#include "DecimalScan.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>

namespace {

bool IsScanBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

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
        // The magnitude stops growing at 2^40 * 10 + 9 at most, far inside int64_t, while the
        // remaining digits are still stepped over.
        if (magnitude <= INT64_C(1) << 40) magnitude = magnitude * 10 + (*q - '0');
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT_MAX ? INT_MAX : signedValue < INT_MIN ? INT_MIN : static_cast<int>(signedValue);
    p = q;
    return TRUE;
}

BOOL ScanDecimalInt(const char* text, int& value) {
    if (!text) return FALSE;
    return ScanDecimalIntAt(text, value);
}

BOOL ScanDecimalDoubleAt(const char*& p, double& value) {
    const char* q = p;
    while (IsScanBlank(*q)) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    // Accepts "5." and ".5" but refuses a lone "." or "-.".
    if (!IsDigit(*q) && !(*q == '.' && IsDigit(q[1]))) return FALSE;
    const char* end = q;
    while (IsDigit(*end)) ++end;
    if (*end == '.') ++end;
    while (IsDigit(*end)) ++end;
    if (*end == 'e' || *end == 'E') {
        // The exponent is taken only with a digit: "3e+" reads as 3 and leaves p at the 'e'.
        const char* exponent = end + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (IsDigit(*exponent)) {
            end = exponent;
            while (IsDigit(*end)) ++end;
        }
    }
    // The text from q to end is plain decimal, which from_chars reads in full.
    double magnitude = 0.0;
    const std::from_chars_result result =
        std::from_chars(q, end, magnitude, std::chars_format::general);
    // from_chars reports this for too large and too small alike, so 1e999 and 1e-999 both give 0.
    if (result.ec == std::errc::result_out_of_range) magnitude = 0.0;
    value = negative ? -magnitude : magnitude;
    p = end;
    return TRUE;
}
