// The class library's growable arrays, and the parameter map: an ordered map
// from string to string whose keys compare exactly, letter case included.
#pragma once

#include <map>
#include <vector>

#include "CString.h"

// A list of strings with signed indexes. Element access does no range check, so callers must keep
// indexes within 0 to GetSize() - 1.
class CStringArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Returns the index of the new item.
    INT_PTR Add(const CString& item) {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    const CString& GetAt(INT_PTR index) const { return m_items[static_cast<size_t>(index)]; }
    // The reference is good only until an Add or a removal moves the items.
    CString& ElementAt(INT_PTR index) { return m_items[static_cast<size_t>(index)]; }
    void SetAt(INT_PTR index, const CString& item) { m_items[static_cast<size_t>(index)] = item; }
    const CString& operator[](INT_PTR index) const { return GetAt(index); }
    CString& operator[](INT_PTR index) { return ElementAt(index); }
    // Later items move down: removing 2 at index 1 from five leaves the old items 0, 3 and 4. The
    // range must lie inside the array.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};

// Holds bare pointers and never deletes what they point to, so removal here frees no objects.
class CPtrArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    INT_PTR Add(void* item) {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void* GetAt(INT_PTR index) const { return m_items[static_cast<size_t>(index)]; }
    void SetAt(INT_PTR index, void* item) { m_items[static_cast<size_t>(index)] = item; }
    void* operator[](INT_PTR index) const { return GetAt(index); }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<void*> m_items;
};

// Order comes from the byte-wise operator<, so iteration visits "Menu" before "menu", as two
// separate keys.
typedef std::map<CString, CString> ParamMap;

// The value stored under key, or an empty string; never inserts.
CString LookupParam(const ParamMap& params, const char* key);
