// The keyword values of page-template attributes ("h", "true", "false"),
// which compare ignoring case.
#pragma once

#include "pages/PageItem.h"

class TiXmlElement;

// Whether the element has the attribute with the keyword as its text, in any
// letter case.
bool AttributeIsKeyword(const TiXmlElement* element, const char* name, const char* keyword);

// The direction of an item set or a splitter line: horizontal when its
// "direction" is "h", vertical otherwise (also when it has none).
_DirType ReadDirectionAttribute(const TiXmlElement* element);
