/*
 * Runs printf and scanf work with the calling thread switched to the C locale, and restores its
 * former locale when the scope object is destroyed. Other threads are unaffected, because
 * uselocale acts per thread.
 */
#include "CLocale.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {

locale_t TheCLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

CLocaleScope::CLocaleScope() : m_previous(uselocale(TheCLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(static_cast<locale_t>(m_previous)); }

std::string FormatInCLocale(const char* format, va_list args) {
    if (!format) return std::string();
    CLocaleScope scope;
    // Each vsnprintf pass consumes its argument list, so measuring uses a copy and leaves args for
    // the pass that writes.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is for the terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string FormatCLocale(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatInCLocale(format, args);
    va_end(args);
    return text;
}

int ScanCLocale(const char* text, const char* format, ...) {
    if (!text || !format) return 0;
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    int count = std::vsscanf(text, format, args);
    va_end(args);
    return count;
}
