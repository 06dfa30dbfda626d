/*
 * Turns error states into text and into thrown heap objects. Each GetErrorMessage picks its text
 * and hands it to CopyMessage, which does the buffer handling for all three. ErrnoToCause maps
 * errno values to cause codes, and the AfxThrow functions throw a pointer to a new object, so a
 * catch clause must name a pointer type.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstdio>

namespace {

BOOL CopyMessage(const char* text, char* buffer, UINT maxLength, UINT* helpContext) {
    // Zeroed first, so the caller gets a defined value even when the buffer is unusable.
    if (helpContext) *helpContext = 0;
    if (!buffer || maxLength == 0) return FALSE;
    // snprintf cuts a long text and still ends it: maxLength 4 turns "out of memory" into "out".
    std::snprintf(buffer, maxLength, "%s", text);
    return TRUE;
}

}  // namespace

BOOL CException::GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext) const {
    return CopyMessage("unknown error", buffer, maxLength, helpContext);
}

BOOL CMemoryException::GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext) const {
    return CopyMessage("out of memory", buffer, maxLength, helpContext);
}

BOOL CFileException::GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext) const {
    CString text;
    text.Format("file error %d (%d) on %s", m_cause, static_cast<int>(m_lOsError),
                m_strFileName.GetString());
    return CopyMessage(text, buffer, maxLength, helpContext);
}

int CFileException::ErrnoToCause(int error) {
    switch (error) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return accessDenied;
        case EBADF: return invalidFile;
        case ESPIPE: return badSeek;
        case EIO: return hardIO;
        case EWOULDBLOCK: return sharingViolation;
        case ENOSPC: return diskFull;
        default: return genericException;
    }
}

void AfxThrowMemoryException() { throw new CMemoryException(); }

void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
    throw new CFileException(cause, osError, fileName);
}
