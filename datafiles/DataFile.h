// Loading and saving the system's XML data files. A caller names a file by
// its plain name, ending in ".xml"; on disk it lives under the same name
// ending in ".xdat", in protected form (IntegrityKey.h). Loading checks the
// key before the text is parsed; saving writes, signs and checks the new
// text beside the stored file and only then puts it in its place. Damaged,
// missing and unsaved files are reported to the user in message boxes.
#pragma once

#include <cstdio>
#include <tinyxml.h>

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"

// The name a data file is stored under: a name longer than ".xml" whose
// last four bytes are ".xml" in any case ends in ".xdat" instead; any other
// name stays as it is. FALSE for a null or empty name (path untouched).
ZARNFRAME_API BOOL GetDataFilePath(const char* name, CString& path);

// True when the stored file was found, carried a matching key and parsed
// into doc. Otherwise doc holds an error: "Failed to open file" for a
// missing or damaged file, TinyXML's own for text that does not parse.
ZARNFRAME_API bool LoadDataFile(TiXmlDocument* doc, const char* name);

// True when doc was written to the stored file, also when the written text
// then failed its check (the user is told, and the stored file stays as it
// was). A failed save leaves the stored file as it was.
ZARNFRAME_API bool SaveDataFile(TiXmlDocument* doc, const char* name);

// TinyXML's saves with an error number in *error (error may be null): the
// result of opening the file for writing, or the stream's error indicator
// when writing failed; 0 for none.
ZARNFRAME_API bool SaveXmlDocument(const TiXmlDocument& doc, const char* fileName, int* error);
ZARNFRAME_API bool SaveXmlDocument(const TiXmlDocument& doc, FILE* stream, int* error);
