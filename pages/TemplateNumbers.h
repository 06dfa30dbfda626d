// Reading and writing the numbers of page templates. Numbers are scanned and
// printed in the C locale, whatever locale the host has set. Values that a
// template may carry but no layout can use (non-finite fractions, integers
// beyond the int range) are tamed here, so that the layout never meets them.
#pragma once

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/DecimalScan.h"
#include "platform/base/Geometry.h"

class TiXmlElement;


// Scans a plain decimal number (ScanDecimalDoubleAt): "0x1p-1" reads as 0,
// "inf" and "nan" as no number, and a magnitude beyond the double range
// gives 0. FALSE, with value unchanged, when the text does not begin with a
// number.
BOOL ScanTemplateDouble(const char* text, double& value);

// The attribute readers: TRUE when the attribute is present, whatever its
// text; the value changes only when the text begins with a number.
BOOL ReadIntAttribute(const TiXmlElement* element, const char* name, int& value);
BOOL ReadDoubleAttribute(const TiXmlElement* element, const char* name, double& value);

// "%d,%d,%d,%d" into left, top, right and bottom, read only when the
// attribute is present and not empty; members the text does not supply keep
// their values.
void ReadRectAttribute(const TiXmlElement* element, const char* name, CRect& rc);

// Truncation toward zero of a computed size or offset, saturated to the int
// range; a non-finite value gives 0.
int TruncateToInt(double value);
int SaturateToInt(int64_t value);

// rc moved inward by per-side counts taken as pixels (margins, border flags);
// the counts come from the template, so the sums are kept in the int range.
CRect InsetBySides(const CRect& rc, const CRect& sides);

// A non-finite fraction counts as 0.
double FiniteOrZero(double value);

// The pixel a fraction of an extent stands for: the product truncated toward
// zero, saturated to the int range; a non-finite fraction counts as 0.
int FractionToPixels(int64_t extent, double fraction);

// pixels / extent (extent > 0), moved away from zero by the few units in the
// last place that the rounded quotient may need so that FractionToPixels
// gives pixels back.
double FractionForPixels(int64_t pixels, int64_t extent);

// A text for fraction that reads back (ScanTemplateDouble, FractionToPixels)
// to the same pixel of extent: its "%.3f" text when that does, otherwise the
// shortest decimal that does. A non-positive extent gives the "%.3f" text.
CString FormatFractionOfExtent(double fraction, int64_t extent);

// value with the given number of decimals ("%.2f", "%.3f") in the C locale,
// in at most 15 characters. A value too large for that is written in the
// shortest exponent form that fits, which reads back as nearly the same
// number; a non-finite value is written as 0.
CString FormatTemplateDecimal(double value, int decimals);
