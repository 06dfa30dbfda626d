/*
 * Carries out protection and check runs through one shared path, which differs only in the file
 * routine and the summary format passed in. A path run resets a used context, handles a single
 * file or gathers a whole tree, then appends the summary. The folder runs go straight to the tree
 * walk. The total is counted here, while the success count that decides a path run's result has to
 * come from the file routine.
 */
#include "ProtectionRuns.h"

#include "ApplicationName.h"
#include "IntegrityKey.h"
#include "platform/files/CFileFind.h"
#include "platform/files/FileOperations.h"
#include "platform/files/PathResolver.h"

namespace {

const char kProtectSummary[] =
    "------------\xB9\xB2\xBC\xD3\xC3\xDC%d\xB8\xF6xml\xA3\xAC\xB3\xC9\xB9\xA6%d\xB8\xF6\xA3\xAC"
    "\xCA\xA7\xB0\xDC%d\xB8\xF6------------\r\n";
const char kCheckSummary[] =
    "------------\xB9\xB2\xD0\xA3\xD1\xE9%d\xB8\xF6xml\xA3\xAC\xB3\xC9\xB9\xA6%d\xB8\xF6\xA3\xAC"
    "\xCA\xA7\xB0\xDC%d\xB8\xF6------------\r\n";

using FileRoutine = BOOL (*)(_tagProtectContext&, const CString&, const char*);

BOOL ProtectOne(_tagProtectContext& context, const CString& path, const char* applicationName) {
    return ProtectFile(context, path, applicationName);
}

BOOL CheckOne(_tagProtectContext& context, const CString& path, const char* applicationName) {
    return CheckFile(context, path, applicationName);
}

// A context left with counts from an earlier run starts again.
void ResetUsedContext(_tagProtectContext& context) {
    // A total of zero marks an unused context, so text the caller already put in its report is
    // kept. The extension also survives a reset.
    if (context.m_nTotal <= 0) return;
    if (context.m_pReport) context.m_pReport->Empty();
    context.m_strSalt = CurrentDataFileSalt();
    context.m_nTotal = context.m_nFailed = context.m_nSucceeded = 0;
}

void AppendSummary(const _tagProtectContext& context, const char* format) {
    if (!context.m_pReport) return;
    CString line;
    // Both formats take three ints in this order: total, succeeded, failed.
    line.Format(format, context.m_nTotal, context.m_nSucceeded, context.m_nFailed);
    *context.m_pReport += line;
}

void RunOverFolder(_tagProtectContext& context, const CString& folder, const char* applicationName,
                   FileRoutine routine) {
    CStringArray files;
    // The list is complete before the first file is handled, so files that the routine creates or
    // renames cannot disturb the search. The extension ".xdat" gives the pattern "*.xdat".
    CollectFilesRecursive("*" + context.m_strExtension, folder, files, -1);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        ++context.m_nTotal;
        routine(context, files[i], applicationName);
    }
}

BOOL RunOverPath(const CString& path, _tagProtectContext& context, const char* applicationName,
                 FileRoutine routine, const char* summary) {
    ResetUsedContext(context);
    if (path.IsEmpty()) return FALSE;
    // The folder test comes first because PathFileExistsA is also true for a folder. A path that
    // is neither still gets a summary, with zero counts, and the result is FALSE.
    if (PathIsDirectoryA(path)) {
        RunOverFolder(context, path, applicationName, routine);
    } else if (PathFileExistsA(path)) {
        context.m_nTotal = 1;
        routine(context, path, applicationName);
    }
    AppendSummary(context, summary);
    return context.m_nSucceeded > 0;
}

// folder, a separator unless it ends in one, and the name.
CString JoinSearchSpec(const CString& folder, const char* name) {
    // Both "C:\data" and "C:\data\" give "C:\data\*.xdat" for the name "*.xdat".
    const bool endsInSeparator =
        !folder.IsEmpty() && FindLastPathSeparator(folder) == folder.GetLength() - 1;
    return endsInSeparator ? folder + name : folder + "\\" + name;
}

}  // namespace

BOOL ProtectDataFile(const CString& path) {
    _tagProtectContext context;
    return ProtectPath(path, context, GetApplicationName());
}

BOOL CheckDataFile(const CString& path) {
    _tagProtectContext context;
    return CheckPath(path, context, GetApplicationName());
}

BOOL ProtectPath(const CString& path, _tagProtectContext& context, const char* applicationName) {
    return RunOverPath(path, context, applicationName, ProtectOne, kProtectSummary);
}

BOOL CheckPath(const CString& path, _tagProtectContext& context, const char* applicationName) {
    return RunOverPath(path, context, applicationName, CheckOne, kCheckSummary);
}

// Unlike ProtectPath, this neither resets the context nor adds a summary, so counts add up over
// several calls.
BOOL ProtectFolder(_tagProtectContext& context, const CString& folder, const char* applicationName) {
    RunOverFolder(context, folder, applicationName, ProtectOne);
    return TRUE;
}

BOOL CheckFolder(_tagProtectContext& context, const CString& folder, const char* applicationName) {
    RunOverFolder(context, folder, applicationName, CheckOne);
    return TRUE;
}

void CollectFiles(const CString& pattern, const CString& folder, CStringArray& files) {
    CFileFind finder;
    BOOL more = finder.FindFile(JoinSearchSpec(folder, pattern));
    while (more) {
        // FindNextFile loads the entry that FindFile located and tells whether another follows, so
        // it must run before the entry is queried, and the last entry is still handled.
        more = finder.FindNextFile();
        files.Add(finder.GetFilePath());
    }
}

void CollectFilesRecursive(const CString& pattern, const CString& folder, CStringArray& files,
                           int depth) {
    CollectFiles(pattern, folder, files);
    if (depth == 0 || depth < -1) return;

    CFileFind finder;
    // Sub-folders need a search of their own, since their names seldom match the file pattern.
    BOOL more = finder.FindFile(JoinSearchSpec(folder, "*.*"));
    while (more) {
        more = finder.FindNextFile();
        // Skipping "." and ".." keeps the recursion from circling in the same folders. A depth of
        // 2 becomes 1 and then 0, while -1 is passed on unchanged.
        if (finder.IsDirectory() && !finder.IsDots())
            CollectFilesRecursive(pattern, finder.GetFilePath(), files, depth == -1 ? -1 : depth - 1);
    }
}
