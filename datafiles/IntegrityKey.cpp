#include "IntegrityKey.h"

#include "Md5.h"
#include "WholeFile.h"
#include "XmlDeclaration.h"
#include "platform/files/FileOperations.h"

namespace {

const char kKeyAttribute[] = "key";

CString KeyMaterial(const CString& salt, const char* applicationName) {
    return applicationName ? salt + applicationName : salt;
}

// Whether only white space, after an optional UTF-8 byte-order mark, stands
// before the first "<?xml" of a text that has one.
bool HasOnlyBlankPrefix(const CString& text) {
    const int declaration = text.Find("<?xml");
    if (declaration < 0) return false;
    CString prefix = text.Left(declaration);
    if (prefix.Left(3) == "\xEF\xBB\xBF") prefix = prefix.Mid(3);
    return prefix.TrimLeft().IsEmpty();
}

CString DigestOf(const CString& decl, const CString& body) {
    CString signedText = decl + body;
    return Md5Hex(signedText.Trim());
}

// Per-file report lines, in GBK, each put after the file's path: of a check,
// not read / no key in the declaration / changed / checked; of a protection,
// file not read / file not saved / protected.
const char kCheckReadFailed[] = "  \xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC\r\n";
const char kCheckNoKey[] = "  XML\xC9\xF9\xC3\xF7\xD6\xD0\xC3\xBB\xD3\xD0key\r\n";
const char kCheckChanged[] = "  \xB1\xBB\xB8\xC4\xB6\xAF\xB9\xFD\r\n";
const char kCheckValid[] = "  \xD0\xA3\xD1\xE9\xB3\xC9\xB9\xA6\r\n";
const char kProtectReadFailed[] = "  \xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n";
const char kProtectWriteFailed[] = "  \xB1\xA3\xB4\xE6\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\r\n";
const char kProtectDone[] = "  \xBC\xD3\xC3\xDC\xB3\xC9\xB9\xA6\r\n";

BOOL Fail(_tagProtectContext& context, const char* path, const char* line) {
    ++context.m_nFailed;
    if (context.m_pReport) *context.m_pReport += CString(path) + line;
    return FALSE;
}

BOOL Succeed(_tagProtectContext& context, const char* path, const char* line) {
    ++context.m_nSucceeded;
    if (context.m_pReport) *context.m_pReport += CString(path) + line;
    return TRUE;
}

// The name of the copy kept while a file is rewritten: the path with its
// trailing extension replaced by ".bak"; empty when the path does not end in
// the extension.
CString BackupPath(const CString& path, const CString& extension) {
    const int stem = path.GetLength() - extension.GetLength();
    if (extension.IsEmpty() || stem < 0 || path.Mid(stem) != extension) return CString();
    return path.Left(stem) + ".bak";
}

// Copies the file to backup unless a file of that name exists already;
// true when this call made the copy.
bool MakeBackup(const CString& path, const CString& backup) {
    return !backup.IsEmpty() && CopyFileA(path, backup, TRUE);
}

}  // namespace

CString SignXmlText(const char* applicationName, const CString& text, _tagProtectContext& context) {
    if (text.IsEmpty()) return CString();
    CString decl, body;
    SplitXmlDeclaration(text, decl, body);
    const CString material = KeyMaterial(context.m_strSalt, applicationName);
    SetDeclAttribute(decl, kKeyAttribute, material);
    const CString key = DigestOf(decl, body);
    SetDeclAttribute(decl, kKeyAttribute, key);
    // A declaration that holds "key" in another form (inside another
    // attribute, with an unclosed value) makes the look-ups above find the
    // wrong text, and some of the material, which holds the salt, would stay
    // in the declaration; it never does. Such a text fails its check either
    // way.
    decl.Replace(material, key);
    decl.Replace(context.m_strSalt, key);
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

BOOL FailUnreadCheck(_tagProtectContext& context, const char* path) {
    return Fail(context, path, kCheckReadFailed);
}

BOOL FailUnreadProtection(_tagProtectContext& context, const char* path) {
    return Fail(context, path, kProtectReadFailed);
}

BOOL CheckFile(_tagProtectContext& context, const char* path, const char* applicationName) {
    if (!path || !*path) return FALSE;
    CString text;
    if (!ReadWholeFile(path, text)) return FailUnreadCheck(context, path);
    switch (CheckXmlText(text, context.m_strSalt, applicationName)) {
        case XmlKeyState::NoKey: return Fail(context, path, kCheckNoKey);
        case XmlKeyState::Changed: return Fail(context, path, kCheckChanged);
        case XmlKeyState::Valid: break;
    }
    return Succeed(context, path, kCheckValid);
}

BOOL ProtectFile(_tagProtectContext& context, const CString& path, const char* applicationName) {
    CString text;
    if (!ReadWholeFile(path, text)) return FailUnreadProtection(context, path);
    const CString signedText = SignXmlText(applicationName, text, context);
    // A text whose declaration cannot carry a key is not put in its place:
    // its signed form would never check.
    if (CheckXmlText(signedText, context.m_strSalt, applicationName) != XmlKeyState::Valid)
        return Fail(context, path, kProtectWriteFailed);

    const CString backup = BackupPath(path, context.m_strExtension);
    const bool madeBackup = MakeBackup(path, backup);
    if (!ReplaceWholeFile(path, signedText)) return Fail(context, path, kProtectWriteFailed);
    if (madeBackup) DeleteFileA(backup);
    return Succeed(context, path, kProtectDone);
}
