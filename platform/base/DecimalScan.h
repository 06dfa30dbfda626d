// Reading a decimal integer as the C library's "%d" does (leading blanks, a
// sign, digits; what follows is left), but saturated to the int range, so
// that an outside text with a huge number gives INT_MAX or INT_MIN instead
// of undefined behaviour. And reading a decimal fraction as plain decimal
// text only, whatever the locale: no hexadecimal form, no "inf" or "nan".
#pragma once

#include "WinTypes.h"

// Scans at p; on success advances p past the number. FALSE, with p and value
// unchanged, when the text there does not begin with a number.
BOOL ScanDecimalIntAt(const char*& p, int& value);
// The same for a whole text; a null text is not a number.
BOOL ScanDecimalInt(const char* text, int& value);

// Leading blanks, a sign, digits with at most one point (at least one digit),
// then an exponent when one with digits follows; what follows is left. A
// magnitude beyond the double range gives 0. FALSE, with p and value
// unchanged, when the text there does not begin with such a number.
BOOL ScanDecimalDoubleAt(const char*& p, double& value);
