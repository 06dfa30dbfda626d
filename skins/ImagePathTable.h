// The image-path table: an XML document whose root's child elements, whatever
// their tags, each give an image's "name" and the "path" of its file
// relative to a template folder.
#pragma once

#include <map>
#include <tinyxml.h>

#include "platform/base/CString.h"

// Empties the map and fills it from the document: lower-cased name -> path
// as written (empty when absent); the first entry of a name wins.
void ReplaceImagePaths(const TiXmlDocument& table, std::map<CString, CString>& paths);
