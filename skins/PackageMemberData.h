// Reading whole members of the host's resource package: the skin tables as
// text and the template images as bytes.
#pragma once

#include <vector>

#include "datafiles/Package.h"
#include "platform/base/CString.h"

// The member's bytes; false when the package is null or has no such member.
bool ReadWholePackageMember(Package* package, const char* name, std::vector<BYTE>& bytes);
// The member's bytes as text, up to its first NUL byte when it holds one.
bool ReadPackageMemberText(Package* package, const char* name, CString& text);
