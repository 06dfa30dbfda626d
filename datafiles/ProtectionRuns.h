// Protection and check runs: over one data file or every protected file of
// a folder tree, counted in a _tagProtectContext and, when the context
// carries a report, summed up in a line of it.
#pragma once

#include "ProtectContext.h"
#include "platform/base/Collections.h"

// Runs over path with a fresh context and the current application name.
ZARNFRAME_API BOOL ProtectDataFile(const CString& path);
ZARNFRAME_API BOOL CheckDataFile(const CString& path);

// TRUE when at least one file was protected (checked as valid). A context
// used before starts again from zero and an emptied report.
ZARNFRAME_API BOOL ProtectPath(const CString& path, _tagProtectContext& context,
                               const char* applicationName);
ZARNFRAME_API BOOL CheckPath(const CString& path, _tagProtectContext& context,
                             const char* applicationName);

// Every protected file of the folder tree, in the order found. Always TRUE.
ZARNFRAME_API BOOL ProtectFolder(_tagProtectContext& context, const CString& folder,
                                 const char* applicationName);
ZARNFRAME_API BOOL CheckFolder(_tagProtectContext& context, const CString& folder,
                               const char* applicationName);

// Appends the full paths of the folder's entries that match pattern.
ZARNFRAME_API void CollectFiles(const CString& pattern, const CString& folder, CStringArray& files);
// The same for the folder and its sub-folders down to depth: -1 without
// limit, 0 the folder alone (as is any value below -1).
ZARNFRAME_API void CollectFilesRecursive(const CString& pattern, const CString& folder,
                                         CStringArray& files, int depth);

// Rewrites an extension so that it is one '.' followed by its own
// characters: ".xdat", "*.xdat" and "xdat" give ".xdat"; "" gives ".xml".
ZARNFRAME_API void NormalizeExtension(CString& extension);
