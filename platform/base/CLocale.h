// Number formatting and scanning in the C locale, whatever locale the host
// process has set: template numbers and written-back rates must not depend on
// the user's decimal separator.
#pragma once

#include <cstdarg>
#include <string>

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_previous;
};

std::string FormatInCLocale(const char* format, va_list args);
std::string FormatCLocale(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ScanCLocale(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
