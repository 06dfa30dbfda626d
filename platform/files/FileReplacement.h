// Replacing a file's contents in one step: the new contents are written to a
// temporary file of their own beside the file, which is then renamed over
// it, so that at every moment the file holds either its old or its new
// contents, and saves running at the same time never share a temporary file.
//
//   FileReplacement replacement;
//   if (int error = replacement.Begin(path)) return error;
//   ...write the new contents to replacement.TemporaryPath()...
//   return replacement.Commit();
//
// The replacement stands in for opening the file for writing: a file this
// process may not write is refused before anything is made, and the file
// keeps what an overwrite would keep, its mode, owner and group, and its
// place behind a symbolic link.
#pragma once

#include <string>

#include "platform/base/CString.h"

class FileReplacement {
public:
    FileReplacement() = default;
    // Removes the temporary file unless it was put in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Prepares the replacement of the file at path (a system path). A
    // symbolic link is followed to the file it leads to, which is the one
    // replaced; the link stays. Returns 0, or the run-time error number
    // (FileStreams.h) that an open of the file for writing would give:
    // EACCES for a folder and for an existing file that the process may not
    // write (as an Open fault for the file does, FileFaults.h), or the error
    // of making the temporary file. The temporary file is then new and
    // empty, in the same folder as the file, under a name of its own.
    int Begin(const char* path);

    // The temporary file's system path; empty until Begin succeeded.
    const CString& TemporaryPath() const { return m_temporary; }

    // Gives the temporary file the mode of the file it replaces and, where
    // the process may set them, its owner and group (a new file keeps the
    // mode it was made with), then renames it over the file. Returns 0, or
    // the run-time error number of the failed rename (Rename faults apply),
    // when the temporary file is removed and the file stays as it was.
    int Commit();

private:
    void RemoveTemporary();

    std::string m_target;           // the file replaced, native, links followed
    std::string m_nativeTemporary;  // empty when there is none to remove
    CString m_temporary;
    bool m_targetExists = false;
};
