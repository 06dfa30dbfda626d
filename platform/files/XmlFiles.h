// TinyXML's two path-taking calls, with the file opened by the platform.
// TinyXML's own LoadFile(const char*) and SaveFile(const char*) call fopen
// themselves, past the path resolver: never use them.
#pragma once

#include <tinyxml.h>

// What TiXmlDocument::LoadFile(path, encoding) does: the document's value
// becomes the path, the file is read in binary through PlatformFopen and
// loaded with LoadXmlText (XmlText.h); a file that cannot be opened gives TiXmlBase::TIXML_ERROR_OPENING_FILE
// ("Failed to open file"), set as TinyXML sets it (a document that already
// holds an error keeps it).
bool LoadXmlFile(TiXmlDocument& document, const char* path,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// What TiXmlDocument::SaveFile(path) does: the file is created or emptied
// through PlatformFopen ("w") and the document printed to it, with the UTF-8
// byte-order mark when it was read with one. True when the stream saw no
// error and closed cleanly.
bool SaveXmlFile(const TiXmlDocument& document, const char* path);
