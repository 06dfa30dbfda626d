// Reading and changing the XML declaration of a data file's text. Searches
// are case-sensitive byte searches.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"

// decl = from the first "<?xml" through the end of the first "?>"; body =
// everything after that "?>". Without both, or with the "?>" before the
// "<?xml", decl is empty and body is the whole text.
ZARNFRAME_API void SplitXmlDeclaration(const CString& text, CString& decl, CString& body);
// The text between the first two double quotes from the first occurrence of
// name on; FALSE (value untouched) when the name or a quote is missing.
ZARNFRAME_API BOOL GetDeclAttribute(const CString& decl, const CString& name, CString& value);
// Inserts ` name="value" ` before the first "?>", or replaces a declaration
// without one by `<?xml name="value" ?> \r `. Always TRUE.
ZARNFRAME_API BOOL InsertDeclAttribute(CString& decl, const CString& name, const CString& value);
// Replaces every `name="old"` by `name="value"` when the attribute is found,
// else inserts it. Always TRUE.
ZARNFRAME_API BOOL SetDeclAttribute(CString& decl, const CString& name, const CString& value);

// `name="value"`: the form that SetDeclAttribute looks for and writes.
CString DeclAttributeText(const CString& name, const CString& value);
