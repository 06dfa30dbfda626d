/*
 * Refills a name-to-path map in one pass over the root's children; the map is emptied first, so a
 * document without a root leaves it empty.
 */
#include "ImagePathTable.h"

void ReplaceImagePaths(const TiXmlDocument& table, std::map<CString, CString>& paths) {
    paths.clear();
    const TiXmlElement* root = table.FirstChildElement();
    if (!root) return;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        CString name(entry->Attribute("name"));
        name.MakeLower();
        paths.emplace(name, CString(entry->Attribute("path")));
    }
}
