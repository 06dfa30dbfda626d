/*
 * Implements a byte string over std::string that accepts null pointers as empty text and
 * out-of-range positions as the nearest valid one. Case folding and case-blind comparison walk the
 * bytes in GBK pairs, while searching, trimming and replacing work on single bytes. Formatting
 * goes through the C-locale helpers. GetBuffer opens the text for direct writing, and
 * ReleaseBuffer must follow to set the real length again.
 */
#include "CString.h"

#include <algorithm>
#include <cstring>

#include "CLocale.h"

namespace {

bool IsTrimSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

char FoldUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; }

// Applies fold to every single-byte character, stepping over double-byte
// characters whole.
template <typename Fold>
void FoldGbk(std::string& text, Fold fold) {
    // A trail byte can have the value of a letter: in the pair 0x81 0x41 the second byte equals
    // 'A' and must stay. A lead byte at the very end has no partner and goes to fold, which leaves
    // it alone because it is no ASCII letter.
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        text[i] = fold(text[i]);
    }
}

// Maps a signed position or count into 0 to limit, so that the substr and insert calls below
// cannot throw: -3 gives 0, and 9 with limit 5 gives 5.
size_t Clamp(int value, size_t limit) {
    if (value <= 0) return 0;
    return std::min(static_cast<size_t>(value), limit);
}

}  // namespace

bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Folding is to lower case, which decides the order against the signs between 'Z' and 'a': "A"
// sorts after "_", since 'a' is 0x61 and '_' is 0x5F. Trail bytes are compared as they are.
int GbkCompareNoCase(const char* a, const char* b) {
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    bool inDoubleByte = false;
    for (;; ++pa, ++pb) {
        unsigned char ca = *pa;
        unsigned char cb = *pb;
        if (!inDoubleByte) {
            ca = static_cast<unsigned char>(AsciiToLower(static_cast<char>(ca)));
            cb = static_cast<unsigned char>(AsciiToLower(static_cast<char>(cb)));
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        // The bytes are known to be equal here, so one zero test ends both strings.
        if (ca == 0) return 0;
        // Both strings hold the same byte here, so they agree on the pairing.
        inDoubleByte = !inDoubleByte && IsGbkLeadByte(*pa);
    }
}

void GbkMakeLower(std::string& text) { FoldGbk(text, AsciiToLower); }
void GbkMakeUpper(std::string& text) { FoldGbk(text, FoldUpper); }

CString::CString(const char* text) : m_text(text ? text : "") {}

// Copies exactly length bytes, embedded NULs included, so the caller must supply at least that
// many.
CString::CString(const char* text, int length) {
    if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

// Stops at the first NUL on either side and reduces the result of strcmp, whose size is
// unspecified, to -1, 0 or 1.
int CString::Compare(const char* text) const {
    int result = std::strcmp(m_text.c_str(), text ? text : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const { return GbkCompareNoCase(m_text.c_str(), text); }

CString& CString::MakeLower() {
    GbkMakeLower(m_text);
    return *this;
}

CString& CString::MakeUpper() {
    GbkMakeUpper(m_text);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

// Cutting the tail first leaves TrimLeft fewer bytes to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
    size_t first = 0;
    while (first < m_text.size() && IsTrimSpace(m_text[first])) ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimRight() {
    size_t end = m_text.size();
    while (end > 0 && IsTrimSpace(m_text[end - 1])) --end;
    m_text.erase(end);
    return *this;
}

CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::TrimLeft(char ch) {
    size_t first = m_text.find_first_not_of(ch);
    // When the text holds nothing but ch, the search finds no other byte and the whole text goes.
    m_text.erase(0, first == std::string::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimRight(char ch) {
    size_t last = m_text.find_last_not_of(ch);
    m_text.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

int CString::Find(const char* sub, int start) const {
    // A start equal to the length is accepted, so an empty sub is found at the end: searching
    // "abc" from 3 gives 3.
    if (!sub || start < 0 || static_cast<size_t>(start) > m_text.size()) return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch, int start) const {
    // Unlike the string search, a start at the length fails at once, as no byte is left to match.
    if (start < 0 || static_cast<size_t>(start) >= m_text.size()) return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const {
    if (!chars) return -1;
    size_t at = m_text.find_first_of(chars);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty pattern would match without advancing pos, and the loop below would never end.
    if (!oldText || !*oldText) return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    int count = 0;
    std::string result;
    size_t pos = 0;
    // The search runs over the original text, so inserted text is not searched again and matches
    // do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
    for (size_t at; (at = m_text.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        result.append(m_text, pos, at - pos).append(to);
        ++count;
    }
    if (count == 0) return 0;
    result.append(m_text, pos, std::string::npos);
    m_text.swap(result);
    return count;
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    for (char& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char ch) {
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, const char* text) {
    // A negative index inserts at the front and one past the end appends.
    m_text.insert(Clamp(index, m_text.size()), text ? text : "");
    return GetLength();
}

int CString::Insert(int index, char ch) {
    m_text.insert(Clamp(index, m_text.size()), 1, ch);
    return GetLength();
}

int CString::Delete(int index, int count) {
    size_t first = Clamp(index, m_text.size());
    // The erase stops at the end of the text, so a count that is too large removes just the rest.
    if (count > 0) m_text.erase(first, static_cast<size_t>(count));
    return GetLength();
}

CString CString::Left(int count) const { return CString(m_text.substr(0, Clamp(count, m_text.size()))); }

CString CString::Mid(int first) const {
    return CString(m_text.substr(Clamp(first, m_text.size())));
}

CString CString::Mid(int first, int count) const {
    size_t start = Clamp(first, m_text.size());
    // The count is limited to what remains after start: Mid(4, 10) of "abcdef" has start 4 and two
    // bytes left, giving "ef".
    return CString(m_text.substr(start, Clamp(count, m_text.size() - start)));
}

CString CString::Right(int count) const {
    size_t n = Clamp(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// The result is complete before it is assigned, so an argument may point into this string's own
// text.
void CString::FormatV(const char* format, va_list args) { m_text = FormatInCLocale(format, args); }

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_text += FormatInCLocale(format, args);
    va_end(args);
}

// Growth fills with NULs that count towards GetLength until ReleaseBuffer cuts them off. The
// pointer is good only until the string next changes its storage.
char* CString::GetBuffer(int minLength) {
    if (minLength > 0 && static_cast<size_t>(minLength) > m_text.size())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

// Sets the length exactly, so it also shortens text that is longer.
char* CString::GetBufferSetLength(int length) {
    m_text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        m_text.resize(std::strlen(m_text.c_str()));
    } else {
        // An explicit length can only shorten: asking for more than the buffer holds keeps its
        // present size.
        m_text.resize(std::min(static_cast<size_t>(newLength), m_text.size()));
    }
}

// In the concatenations a null pointer adds nothing.
CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) { return CString(a.str() + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(a + b.str()); }

bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
// Two CStrings compare over their full length, but against a pointer only the text before the
// first NUL counts.
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
