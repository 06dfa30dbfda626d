/*
 * Moves a whole file between disk and a CString, turning a CException from the file calls into
 * FALSE. Both writers share WriteFileText: one aims it at the target itself, the other at a
 * temporary file that is committed only after the write succeeded.
 */
#include "WholeFile.h"

#include <climits>

#include "platform/files/CFile.h"
#include "platform/files/FileReplacement.h"

namespace {

// Writes the text into a new or emptied file, through to the disk when asked.
BOOL WriteFileText(const char* path, const CString& text, bool durable) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
            return FALSE;
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        if (durable) file.Flush();
        file.Close();
        return TRUE;
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
}

}  // namespace

BOOL ReadWholeFile(const char* path, CString& text) {
    text.Empty();
    if (!path || !*path) return FALSE;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
        const ULONGLONG size = file.GetLength();
        // The buffer below takes length + 1, which must still fit an int: INT_MAX - 1 is the
        // largest size accepted.
        if (size == 0 || size >= INT_MAX) return FALSE;
        const int length = static_cast<int>(size);
        const UINT read = file.Read(text.GetBuffer(length + 1), static_cast<UINT>(length));
        file.Close();
        if (read < static_cast<UINT>(length)) {
            text.Empty();
            return FALSE;
        }
        // Passing the length keeps NUL bytes in the data; without it the text would end at the
        // first one.
        text.ReleaseBuffer(length);
        return TRUE;
    } catch (CException* error) {
        error->Delete();
        text.Empty();
        return FALSE;
    }
}

BOOL WriteWholeFile(const char* path, const CString& text) {
    if (!path || !*path) return FALSE;
    return WriteFileText(path, text, false);
}

BOOL ReplaceWholeFile(const CString& path, const CString& text) {
    if (path.IsEmpty()) return FALSE;
    FileReplacement replacement;
    // The order matters: the text is flushed and its file closed before Commit, and a failed step
    // skips the ones after it.
    return replacement.Begin(path) == 0 && WriteFileText(replacement.TemporaryPath(), text, true) &&
           replacement.Commit() == 0;
}
