/*
 * Moves pairs of name and text between the child elements of a TinyXML element and a ParamMap. The
 * two readers treat a repeated tag in opposite ways: InsertParameterTexts keeps the first text,
 * CollectParameters the last. MergeParameters lays one map over another, and ChangeParameter sets
 * one pair in the map and, on request, in the element tree too.
 */
#include "TemplateParameters.h"

#include <tinyxml.h>

namespace {

bool IsAsciiLetter(unsigned char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// A name TinyXML reads back as one element name: a letter, '_' or a byte of
// a multi-byte character first, then also digits, '-', '.' and ':'.
bool IsXmlName(const char* name) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    // An empty name fails here, since its terminating NUL is none of the accepted bytes.
    if (!IsAsciiLetter(*p) && *p != '_' && *p < 0x80) return false;
    for (++p; *p; ++p) {
        const bool digit = *p >= '0' && *p <= '9';
        if (!IsAsciiLetter(*p) && !digit && *p != '_' && *p != '-' && *p != '.' && *p != ':' && *p < 0x80)
            return false;
    }
    return true;
}

}  // namespace

TiXmlElement* FirstParametersElement(TiXmlElement* element) {
    return element ? element->FirstChildElement("parameters") : nullptr;
}

void InsertParameterTexts(TiXmlElement* parameters, ParamMap& map) {
    if (!parameters) return;
    for (TiXmlElement* child = parameters->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // GetText is null for an element without text, so such a child adds no key at all.
        if (const char* text = child->GetText()) map.emplace(CString(child->Value()), CString(text));
    }
}

ParamMap CollectParameters(TiXmlElement* parameters, bool skipMenu, TiXmlElement** menu) {
    ParamMap map;
    for (TiXmlElement* child = parameters->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        CString tag(child->Value());
        if (skipMenu && tag.CompareNoCase("menu") == 0) {
            // Written only when a menu child turns up; otherwise the caller's own initial value
            // stays.
            if (menu) *menu = child;
            continue;
        }
        // A child without text still sets its key, to an empty string, and so blanks an earlier
        // value of the same tag.
        map[tag] = CString(child->GetText());
    }
    return map;
}

void MergeParameters(ParamMap& own, const ParamMap& given) {
    for (const auto& [key, value] : given) own[key] = value;
}

void ChangeParameter(TiXmlElement* parameters, ParamMap& map, const char* name, const char* value,
                     BOOL bSave) {
    if (!name || !value) return;
    if (bSave && parameters && IsXmlName(name)) {
        if (TiXmlElement* child = parameters->FirstChildElement(name)) {
            child->Clear();
            // LinkEndChild takes ownership of the node, hence the new; InsertEndChild below stores
            // a copy, so locals will do there.
            child->LinkEndChild(new TiXmlText(value));
        } else {
            TiXmlElement added(name);
            added.InsertEndChild(TiXmlText(value));
            parameters->InsertEndChild(added);
        }
    }
    map[CString(name)] = CString(value);
}
