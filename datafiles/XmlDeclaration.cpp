/*
 * Handles the declaration as plain text, found by searching for its markers and quotes, not by
 * parsing XML. Splitting separates it from the body; setting an attribute first reads the old
 * value, then either replaces that exact text or inserts a new attribute.
 */
#include "XmlDeclaration.h"

namespace {

const char kDeclarationStart[] = "<?xml";
const char kDeclarationEnd[] = "?>";

}  // namespace

void SplitXmlDeclaration(const CString& text, CString& decl, CString& body) {
    const int start = text.Find(kDeclarationStart);
    const int close = text.Find(kDeclarationEnd);
    // A missing "?>" is covered too, since its -1 is less than any valid start.
    if (start < 0 || close < start) {
        decl.Empty();
        body = text;
        return;
    }
    // For `<?xml version="1.0"?><a/>` close is 19 and end is 21, so the body is `<a/>`.
    const int end = close + static_cast<int>(sizeof(kDeclarationEnd) - 1);
    decl = text.Mid(start, end - start);
    body = text.Mid(end);
}

BOOL GetDeclAttribute(const CString& decl, const CString& name, CString& value) {
    const int at = decl.Find(name);
    if (at < 0) return FALSE;
    const int open = decl.Find('"', at);
    if (open < 0) return FALSE;
    const int close = decl.Find('"', open + 1);
    if (close < 0) return FALSE;
    // In `key="abc"` the quotes are at 4 and 8, so 3 characters are taken from 5.
    value = decl.Mid(open + 1, close - open - 1);
    return TRUE;
}

BOOL InsertDeclAttribute(CString& decl, const CString& name, const CString& value) {
    const int close = decl.Find(kDeclarationEnd);
    if (close >= 0) {
        CString attribute;
        attribute.Format(" %s=\"%s\" ", name.GetString(), value.GetString());
        decl.Insert(close, attribute);
    } else {
        decl.Format("<?xml %s=\"%s\" ?> \r ", name.GetString(), value.GetString());
    }
    return TRUE;
}

BOOL SetDeclAttribute(CString& decl, const CString& name, const CString& value) {
    CString old;
    if (GetDeclAttribute(decl, name, old))
        decl.Replace(DeclAttributeText(name, old), DeclAttributeText(name, value));
    else
        InsertDeclAttribute(decl, name, value);
    return TRUE;
}

CString DeclAttributeText(const CString& name, const CString& value) {
    CString text;
    text.Format("%s=\"%s\"", name.GetString(), value.GetString());
    return text;
}
