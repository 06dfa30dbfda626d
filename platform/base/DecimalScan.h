// Reading a decimal integer as the C library's "%d" does (leading blanks, a
// sign, digits; what follows is left), but saturated to the int range, so
// that an outside text with a huge number gives INT_MAX or INT_MIN instead
// of undefined behaviour.
#pragma once

#include "WinTypes.h"

// Scans at p; on success advances p past the number. FALSE, with p and value
// unchanged, when the text there does not begin with a number.
BOOL ScanDecimalIntAt(const char*& p, int& value);
// The same for a whole text; a null text is not a number.
BOOL ScanDecimalInt(const char* text, int& value);
