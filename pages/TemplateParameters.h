// The parameter maps of pages, blocks and splitter lines, and the template's
// `parameters` elements they are read from and written back to. Keys compare
// exactly, letter case included.
#pragma once

#include "platform/base/Collections.h"

class TiXmlElement;

// The first child element named exactly "parameters", or null.
TiXmlElement* FirstParametersElement(TiXmlElement* element);

// Inserts every child of a parameters element that has text, the tag as key;
// a key already in the map keeps its value.
void InsertParameterTexts(TiXmlElement* parameters, ParamMap& map);

// What an item's reader hands to SetParamers: every child element of the
// parameters element, its text or an empty value, a later tag replacing an
// earlier one. Children whose tag is "menu" in any case are left out when
// skipMenu is set, and the last of them is returned through menu.
ParamMap CollectParameters(TiXmlElement* parameters, bool skipMenu, TiXmlElement** menu);

// SetParams and SetParamers: an empty map changes nothing; otherwise each
// given pair is assigned over the existing ones.
void MergeParameters(ParamMap& own, const ParamMap& given);

// _ChangeParameter: the map stores value under name; with bSave and a
// parameters element, the element's first child of that name takes value as
// its text, or a new child holding it is appended. A name that is no XML
// name would print as a text that no longer parses: it stays in the map.
void ChangeParameter(TiXmlElement* parameters, ParamMap& map, const char* name, const char* value,
                     BOOL bSave);
