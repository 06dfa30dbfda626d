/*
 * Runs protection or checking over one file or a folder tree and keeps the tally in the caller's
 * context. Both operations share one path, and a RunKind record supplies the routines and summary
 * format that differ. A folder run first lists what it will handle, then passes each entry to its
 * routine; this code raises the total, while the routines in IntegrityKey.cpp count successes and
 * failures. The path entry points reset a used context and append a summary, but the folder entry
 * points do neither.
 */
#include "ProtectionRuns.h"

#include <set>
#include <vector>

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
using UnreadRoutine = BOOL (*)(_tagProtectContext&, const char*);

// What a run does with each file, with a folder it cannot read, and the
// line that sums it up.
struct RunKind {
    FileRoutine file;
    // Counts the folder as one failed entry, so the totals can exceed the number of files.
    UnreadRoutine unreadable;
    const char* summary;
};

BOOL ProtectOne(_tagProtectContext& context, const CString& path, const char* applicationName) {
    return ProtectFile(context, path, applicationName);
}

// CheckFile takes a plain character pointer, so this wrapper gives it the signature FileRoutine
// needs.
BOOL CheckOne(_tagProtectContext& context, const CString& path, const char* applicationName) {
    return CheckFile(context, path, applicationName);
}

const RunKind kProtection = {ProtectOne, FailUnreadProtection, kProtectSummary};
const RunKind kCheck = {CheckOne, FailUnreadCheck, kCheckSummary};

// What a folder walk finds: a file that matched, or a folder it could not
// read.
struct FoundEntry {
    CString path;
    bool unreadableFolder;
};

// folder, a separator unless it ends in one, and the name.
CString JoinSearchSpec(const CString& folder, const char* name) {
    // Avoids a doubled separator: "C:\" gives "C:\*.*", and "data" gives "data\*.*".
    const bool endsInSeparator =
        !folder.IsEmpty() && FindLastPathSeparator(folder) == folder.GetLength() - 1;
    return endsInSeparator ? folder + name : folder + "\\" + name;
}

// Lists the folder's matches, then walks its sub-folders down to depth. A
// folder reached again (through a link, by the same volume and index) is
// walked once; a folder that cannot be listed is found as unreadable.
void WalkFolder(const CString& pattern, const CString& folder, int depth,
                std::set<FileIdentity>& walked, std::vector<FoundEntry>& found) {
    FileIdentity identity;
    // Without this test a link back to a parent would recurse endlessly at depth -1. A folder
    // whose identity cannot be read is still walked, but unguarded.
    if (GetFileIdentity(folder, identity) && !walked.insert(identity).second) return;
    CFileFind finder;
    // Every folder that can be read lists "." and ".." at least.
    BOOL more = finder.FindFile(JoinSearchSpec(folder, "*.*"));
    if (!more) {
        found.push_back({folder, true});
        return;
    }
    CStringArray files;
    // A separate search is needed because the "*.*" listing serves only to reach sub-folders,
    // whatever their names.
    CollectFiles(pattern, folder, files);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) found.push_back({files[i], false});
    // Tested after the files are collected, so depth 0 still yields this folder's own matches.
    // Depth 1 adds its direct sub-folders, -1 has no limit, and anything lower acts like 0.
    if (depth == 0 || depth < -1) return;
    while (more) {
        // FindNextFile loads the entry that the calls below read, and its result tells only
        // whether another follows; the last entry is therefore handled with more already FALSE.
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            WalkFolder(pattern, finder.GetFilePath(), depth == -1 ? -1 : depth - 1, walked, found);
    }
}

// A context left with counts from an earlier run starts again.
void ResetUsedContext(_tagProtectContext& context) {
    // A context with a zero total keeps its report text and a salt set by the caller. After a
    // counted run both are replaced, so such a salt must be set again before reuse.
    if (context.m_nTotal <= 0) return;
    if (context.m_pReport) context.m_pReport->Empty();
    context.m_strSalt = CurrentDataFileSalt();
    context.m_nTotal = context.m_nFailed = context.m_nSucceeded = 0;
}

void AppendSummary(const _tagProtectContext& context, const char* format) {
    if (!context.m_pReport) return;
    CString line;
    // The argument order must match both formats: five files with one failure print 5, 4, 1.
    line.Format(format, context.m_nTotal, context.m_nSucceeded, context.m_nFailed);
    *context.m_pReport += line;
}

void RunOverFolder(_tagProtectContext& context, const CString& folder, const char* applicationName,
                   const RunKind& kind) {
    std::set<FileIdentity> walked;
    std::vector<FoundEntry> found;
    // The list is complete before any file is rewritten, so backups and other files made during
    // the run cannot enter it.
    WalkFolder("*" + context.m_strExtension, folder, -1, walked, found);
    for (const FoundEntry& entry : found) {
        ++context.m_nTotal;
        if (entry.unreadableFolder)
            kind.unreadable(context, entry.path);
        else
            kind.file(context, entry.path, applicationName);
    }
}

// TRUE means at least one success, not that all succeeded: three files with two failures still
// return TRUE, so callers needing more must read m_nFailed. An empty path returns before the
// summary; a path that does not exist gets a summary of zeros and FALSE.
BOOL RunOverPath(const CString& path, _tagProtectContext& context, const char* applicationName,
                 const RunKind& kind) {
    ResetUsedContext(context);
    if (path.IsEmpty()) return FALSE;
    if (PathIsDirectoryA(path)) {
        RunOverFolder(context, path, applicationName, kind);
    } else if (PathFileExistsA(path)) {
        context.m_nTotal = 1;
        // A file named directly is processed whatever its extension; the pattern applies only to
        // folder walks.
        kind.file(context, path, applicationName);
    }
    AppendSummary(context, kind.summary);
    return context.m_nSucceeded > 0;
}

}  // namespace

// Uses a fresh context, hence the current salt and no report. For a single file the result is
// exactly that file's outcome.
BOOL ProtectDataFile(const CString& path) {
    _tagProtectContext context;
    return ProtectPath(path, context, GetApplicationName());
}

BOOL CheckDataFile(const CString& path) {
    _tagProtectContext context;
    return CheckPath(path, context, GetApplicationName());
}

BOOL ProtectPath(const CString& path, _tagProtectContext& context, const char* applicationName) {
    return RunOverPath(path, context, applicationName, kProtection);
}

BOOL CheckPath(const CString& path, _tagProtectContext& context, const char* applicationName) {
    return RunOverPath(path, context, applicationName, kCheck);
}

// Counts add to those already in the context, so several folders can share one tally. The return
// value says nothing about failures; read the counters.
BOOL ProtectFolder(_tagProtectContext& context, const CString& folder, const char* applicationName) {
    RunOverFolder(context, folder, applicationName, kProtection);
    return TRUE;
}

BOOL CheckFolder(_tagProtectContext& context, const CString& folder, const char* applicationName) {
    RunOverFolder(context, folder, applicationName, kCheck);
    return TRUE;
}

void CollectFiles(const CString& pattern, const CString& folder, CStringArray& files) {
    CFileFind finder;
    BOOL more = finder.FindFile(JoinSearchSpec(folder, pattern));
    while (more) {
        more = finder.FindNextFile();
        files.Add(finder.GetFilePath());
    }
}

// Appends to files without clearing it, and drops unreadable folders silently, so the caller
// cannot tell that a branch was skipped.
void CollectFilesRecursive(const CString& pattern, const CString& folder, CStringArray& files,
                           int depth) {
    std::set<FileIdentity> walked;
    std::vector<FoundEntry> found;
    WalkFolder(pattern, folder, depth, walked, found);
    for (const FoundEntry& entry : found)
        if (!entry.unreadableFolder) files.Add(entry.path);
}
