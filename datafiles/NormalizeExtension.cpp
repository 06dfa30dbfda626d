/*
 * Strips leading wildcard, separator, plus and dot characters one at a time, then puts a single
 * dot back in front.
 */
#include <string_view>

#include "ProtectionRuns.h"

void NormalizeExtension(CString& extension) {
    extension.Trim();
    const std::string_view stripped("*|?\\/.+");
    while (!extension.IsEmpty() && stripped.find(extension[0]) != std::string_view::npos)
        extension.Delete(0);
    if (extension.IsEmpty()) extension = ".xml";
    if (extension[0] != '.') extension.Insert(0, '.');
}
