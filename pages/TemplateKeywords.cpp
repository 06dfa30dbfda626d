/*
 * Tests template attributes against keywords, rejecting a missing attribute before CString could
 * turn it into an empty, matchable text.
 */
#include "TemplateKeywords.h"

#include <tinyxml.h>

bool AttributeIsKeyword(const TiXmlElement* element, const char* name, const char* keyword) {
    const char* text = element->Attribute(name);
    return text && CString(text).CompareNoCase(keyword) == 0;
}

_DirType ReadDirectionAttribute(const TiXmlElement* element) {
    return AttributeIsKeyword(element, "direction", "h") ? DIR_HORIZONTAL : DIR_VERTICAL;
}
