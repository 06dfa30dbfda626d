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
// leaves either the old file or the new one: the text goes to a temporary
// file of its own beside the file (FileReplacement.h), which is written
// through to the disk and then renamed over it. FALSE, with the file as it
// was and the temporary file removed, when the file may not be written or
// anything fails.
BOOL ReplaceWholeFile(const CString& path, const CString& text);
