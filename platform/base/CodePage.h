// Conversion between the system's code page 936 (GBK) and Unicode, at the
// boundaries where text leaves the system: file names, glyphs, the terminal.
#pragma once

#include <optional>
#include <string>

#include "CString.h"

// Bytes that do not convert become '?' (or U+FFFD for UTF-32).
std::string GbkToUtf8(const char* gbk);
std::u32string GbkToUtf32(const char* gbk);
CString Utf8ToGbk(const char* utf8);
// The UTF-8 form of gbk, or nothing when a byte of it does not convert.
std::optional<std::string> GbkToUtf8Exactly(const char* gbk);
// Whether the text converts without loss in the given direction.
bool IsConvertibleGbk(const char* gbk);
bool IsConvertibleUtf8(const char* utf8);
