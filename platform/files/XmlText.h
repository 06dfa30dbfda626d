// The one way XML text reaches TinyXML's parser. Every template, skin table
// and package member is parsed here.
//
// TinyXML 2.6 in its UTF-8 mode takes a lead byte's trail bytes (up to
// three) without looking for the terminating NUL, so a text that ends in a
// lead byte makes it read, and parse, bytes beyond the text. The parser is
// therefore given a copy of the text followed by enough NUL bytes that no
// step can leave the copy.
#pragma once

#include <cstddef>
#include <tinyxml.h>

// TiXmlDocument::Parse of the text's bytes up to its first NUL (or all
// length bytes when it holds none). The document keeps what it held before,
// as with Parse. True when the document is not in error afterwards.
bool ParseXmlText(TiXmlDocument& document, const char* text, size_t length,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// What TiXmlDocument::LoadFile does with a file's bytes: the document is
// emptied, the text is taken up to its first NUL, its line ends (CR LF and
// lone CR) become LF, and it is parsed with ParseXmlText.
bool LoadXmlText(TiXmlDocument& document, const char* text, size_t length,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
