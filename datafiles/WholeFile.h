// Reading and writing a data file's text whole, in binary, through the
// platform's files.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"

// The file's bytes, read with other writers denied. FALSE, with the text
// emptied, when the file cannot be opened or read whole, is empty, or is too
// large for a string.
ZARNFRAME_API BOOL ReadWholeFile(const char* path, CString& text);
// Creates or empties the file, opened exclusively, and writes the text.
ZARNFRAME_API BOOL WriteWholeFile(const char* path, const CString& text);

// Replaces the file's contents so that a failure or a stop at any moment
// leaves either the old file or the new one: the text goes to a sibling
// temporary file, which is written through to the disk and then renamed
// over the path. The temporary file is removed when anything fails.
BOOL ReplaceWholeFile(const CString& path, const CString& text);

// The sibling a file's new contents are written to before they replace it.
CString TemporarySiblingPath(const CString& path);
