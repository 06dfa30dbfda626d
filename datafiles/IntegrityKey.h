// The integrity key of protected data files: signing a text, checking a
// text, and protecting and checking one file with their report lines.
//
// A protected text begins with its XML declaration, which carries
// key="K": K is the MD5 digest (Md5Hex) of the trimmed text while the
// attribute holds the key material instead, the salt followed by the
// application name.
#pragma once

#include "ProtectContext.h"

enum class XmlKeyState {
    Valid,    // the key matches the text
    NoKey,    // the declaration holds no key, or there is no declaration
    Changed,  // the text differs from what was signed
};

// The protected form of text; "" for an empty text.
ZARNFRAME_API CString SignXmlText(const char* applicationName, const CString& text,
                                  _tagProtectContext& context);
// Whether text carries a matching key. Anything but white space or a
// UTF-8 byte-order mark before the declaration counts as a change, since the
// key does not cover it.
ZARNFRAME_API XmlKeyState CheckXmlText(const CString& text, const CString& salt,
                                       const char* applicationName);

// Count and report a path that could not be read, with the check's or the
// protection's line for a file not read; FALSE.
BOOL FailUnreadCheck(_tagProtectContext& context, const char* path);
BOOL FailUnreadProtection(_tagProtectContext& context, const char* path);

// TRUE when the file carries a matching key. Counts and reports the outcome.
ZARNFRAME_API BOOL CheckFile(_tagProtectContext& context, const char* path,
                             const char* applicationName);
// TRUE when the file was rewritten in protected form. Counts and reports
// the outcome. A file that may not be written, and one whose signed text
// would not check (its declaration holds "key" in another form), fail as a
// write does and stay as they were.
ZARNFRAME_API BOOL ProtectFile(_tagProtectContext& context, const CString& path,
                               const char* applicationName);
