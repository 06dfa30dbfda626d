#include "IntegrityKey.h"

#include "Md5.h"
#include "XmlDeclaration.h"

namespace {

const char kKeyAttribute[] = "key";

CString KeyMaterial(const CString& salt, const char* applicationName) {
    return applicationName ? salt + applicationName : salt;
}

bool IsWhiteSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Whether only white space, after an optional UTF-8 byte-order mark, stands
// before the first "<?xml" of a text that has one.
bool HasOnlyBlankPrefix(const CString& text) {
    const int end = text.Find("<?xml");
    int at = text.Left(3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < end && IsWhiteSpace(text[at])) ++at;
    return at == end;
}

CString DigestOf(const CString& decl, const CString& body) {
    CString signedText = decl + body;
    return Md5Hex(signedText.Trim());
}

}  // namespace

CString SignXmlText(const char* applicationName, const CString& text, _tagProtectContext& context) {
    if (text.IsEmpty()) return CString();
    CString decl, body;
    SplitXmlDeclaration(text, decl, body);
    SetDeclAttribute(decl, kKeyAttribute, KeyMaterial(context.m_strSalt, applicationName));
    SetDeclAttribute(decl, kKeyAttribute, DigestOf(decl, body));
    CString result = decl + body;
    return result.Trim();
}

XmlKeyState CheckXmlText(const CString& text, const CString& salt, const char* applicationName) {
    CString decl, body, storedKey;
    SplitXmlDeclaration(text, decl, body);
    if (!GetDeclAttribute(decl, kKeyAttribute, storedKey)) return XmlKeyState::NoKey;
    if (!HasOnlyBlankPrefix(text)) return XmlKeyState::Changed;
    SetDeclAttribute(decl, kKeyAttribute, KeyMaterial(salt, applicationName));
    return DigestOf(decl, body).CompareNoCase(storedKey) == 0 ? XmlKeyState::Valid
                                                              : XmlKeyState::Changed;
}
