// The class library's exception objects. They are thrown by pointer and the
// catcher calls Delete.
#pragma once

#include "CString.h"

// Carries an error from the throw to the catch as a heap object reached through a base pointer.
// Delete destroys the object itself, so it fits only objects made with new, as the AfxThrow
// functions make them. The virtual destructor lets it free a derived object, and the virtual
// GetErrorMessage gives the text of the actual type.
class CException {
public:
    virtual ~CException() = default;
    void Delete() { delete this; }
    virtual BOOL GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext = nullptr) const;
};

class CMemoryException : public CException {
public:
    BOOL GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    // The defaults mean no error, so a record can stand on the stack for CFile::Open to fill; such
    // a record must not get Delete.
    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    BOOL GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
    // The cause that matches a C library error number.
    static int ErrnoToCause(int error);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
