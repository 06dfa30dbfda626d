#include "DataFile.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "ApplicationName.h"
#include "IntegrityKey.h"
#include "ProtectionRuns.h"
#include "WholeFile.h"
#include "platform/base/MessageBox.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/FileStreams.h"
#include "platform/files/XmlText.h"

namespace {

// The messages, in GBK: the file ... does not exist / is damaged (reinstall
// or call support) / failed its verification / could not be saved.
const char kMissingFile[] = "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [%s] \xB2\xBB\xB4\xE6\xD4\xDA\xA3\xA1";
const char kDamagedFile[] =
    "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [%s]<%s> \xB1\xBB\xCB\xF0\xBB\xB5\xA3\xA1\n"
    "\xC8\xED\xBC\xFE\xC8\xE7\xB9\xFB\xCE\xDE\xB7\xA8\xD5\xFD\xB3\xA3\xD4\xCB\xD0\xD0\xA3\xAC"
    "\xC7\xEB\xD6\xD8\xD0\xC2\xB0\xB2\xD7\xB0\xB1\xBE\xC8\xED\xBC\xFE\xBB\xF2\xD5\xDF"
    "\xC1\xAA\xCF\xB5\xBF\xCD\xB7\xFE\xA1\xA3";
const char kVerificationFailed[] =
    "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [%s]<%s> \xD1\xE9\xD6\xA4\xCA\xA7\xB0\xDC\xA3\xA1";
const char kSaveFailed[] =
    "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE [%s] \xB1\xA3\xB4\xE6\xCA\xA7\xB0\xDC\xA3\xA1(%d)";

void ShowError(const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR, 0); }

void ShowMissingFile(const char* name) {
    CString text;
    text.Format(kMissingFile, name);
    ShowError(text);
}

// The damaged-file and verification messages: the stored file's path and
// the application name.
void ShowFileAndApplication(const char* format, const CString& path) {
    CString text;
    text.Format(format, path.GetString(), g_strApplicationName.GetString());
    ShowError(text);
}

void ShowSaveFailed(const CString& path, int error) {
    CString text;
    text.Format(kSaveFailed, path.GetString(), error);
    ShowError(text);
}

// What TinyXML records when it cannot open a file; an earlier error stays.
void SetOpeningError(TiXmlDocument& doc) {
    doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
}

bool IsExistingFile(const char* path) { return !PathIsDirectoryA(path) && PathFileExistsA(path); }

// Reads the stored file once and checks its key under the current
// application name; text then holds exactly the bytes that were checked.
bool ReadCheckedFile(const CString& path, CString& text) {
    return ReadWholeFile(path, text) &&
           CheckXmlText(text, CurrentDataFileSalt(), GetApplicationName()) == XmlKeyState::Valid;
}

// Parses the checked text as TinyXML's file loading would: line ends become
// LF and a leading byte-order mark gives the encoding.
bool ParseCheckedText(TiXmlDocument& doc, const CString& path, const CString& text) {
    doc.SetValue(path.GetString());
    return LoadXmlText(doc, text, static_cast<size_t>(text.GetLength()), TIXML_DEFAULT_ENCODING);
}

}  // namespace

BOOL GetDataFilePath(const char* name, CString& path) {
    if (!name || !*name) return FALSE;
    const CString given(name);
    const int length = given.GetLength();
    if (length > 4 && given.Right(4).CompareNoCase(".xml") == 0)
        path = given.Left(length - 4) + ".xdat";
    else
        path = given;
    return TRUE;
}

bool LoadDataFile(TiXmlDocument* doc, const char* name) {
    CString path;
    if (!GetDataFilePath(name, path)) return false;
    if (!IsExistingFile(path)) {
        SetOpeningError(*doc);
        if (IsExistingFile(name)) ShowMissingFile(name);
        return false;
    }
    CString text;
    if (!ReadCheckedFile(path, text)) {
        SetOpeningError(*doc);
        ShowFileAndApplication(kDamagedFile, path);
        return false;
    }
    return ParseCheckedText(*doc, path, text);
}

bool SaveDataFile(TiXmlDocument* doc, const char* name) {
    CString path;
    if (!GetDataFilePath(name, path)) return false;

    // The new text is made complete in a temporary file of this save's own
    // beside the stored file, which it replaces in one rename; until then
    // the stored file is untouched. A stored file that may not be written is
    // refused first, as opening it for writing would be.
    FileReplacement replacement;
    int error = replacement.Begin(path);
    const CString& temporary = replacement.TemporaryPath();
    if (error != 0 || !SaveXmlDocument(*doc, temporary, &error)) {
        ShowSaveFailed(path, error);
        return false;
    }
    ProtectDataFile(temporary);
    if (!CheckDataFile(temporary)) {
        ShowFileAndApplication(kVerificationFailed, path);
        return true;
    }
    if ((error = replacement.Commit()) != 0) {
        ShowSaveFailed(path, error);
        return false;
    }
    return true;
}

bool SaveXmlDocument(const TiXmlDocument& doc, const char* fileName, int* error) {
    FILE* stream = nullptr;
    const int opened = fopen_s(&stream, fileName, "w");
    if (opened != 0 || !stream) {
        if (error) *error = opened;
        return false;
    }
    bool saved = SaveXmlDocument(doc, stream, error);
    // Buffered bytes reach the file only now; losing them is a failed save.
    if (fclose(stream) != 0 && saved) {
        saved = false;
        if (error) *error = errno ? errno : EIO;
    }
    return saved;
}

bool SaveXmlDocument(const TiXmlDocument& doc, FILE* stream, int* error) {
    doc.SaveFile(stream);
    std::fflush(stream);
    const int streamError = std::ferror(stream);
    if (error) *error = streamError;
    return streamError == 0;
}
