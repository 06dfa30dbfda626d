// The class library's 8-bit string. Text is in code page 936 (GBK): case
// rules fold only single-byte ASCII letters and step over double-byte
// characters, so a trail byte that happens to be a letter is never changed.
#pragma once

#include <cstdarg>
#include <string>

#include "WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const char* text);  // a null pointer gives an empty string
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    CString(const std::string& text) : m_text(text) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text[static_cast<size_t>(index)]; }
    void SetAt(int index, char ch) { m_text[static_cast<size_t>(index)] = ch; }
    char operator[](int index) const { return GetAt(index); }

    operator const char*() const { return m_text.c_str(); }
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    // Byte-wise comparison, unsigned; 0 when equal.
    int Compare(const char* text) const;
    // Case-insensitive comparison under the GBK rule.
    int CompareNoCase(const char* text) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    // White space here is exactly blank, tab, LF, VT, FF and CR.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(char ch);
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);

    int Find(const char* sub, int start = 0) const;
    int Find(char ch, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    int Replace(const char* oldText, const char* newText);
    int Replace(char oldCh, char newCh);
    int Remove(char ch);
    int Insert(int index, const char* text);
    int Insert(int index, char ch);
    int Delete(int index, int count = 1);

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // printf formatting, always in the C locale.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // A writable buffer of at least minLength bytes plus a terminator.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    // Ends a GetBuffer: -1 takes the text up to its first NUL.
    void ReleaseBuffer(int newLength = -1);

    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

private:
    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);

// GBK-aware ASCII case rules on raw bytes, for code that holds no CString.
bool IsGbkLeadByte(unsigned char byte);
// Lowers an ASCII letter and keeps every other byte: a case rule that also
// holds for UTF-8 text, whose multi-byte characters use no ASCII bytes.
inline char AsciiToLower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
}
int GbkCompareNoCase(const char* a, const char* b);
void GbkMakeLower(std::string& text);
void GbkMakeUpper(std::string& text);
