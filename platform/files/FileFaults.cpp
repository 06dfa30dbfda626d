/*
 * Keeps a process-wide list of faults that make chosen file operations fail on purpose.
 * AddFileFault installs one and returns the id used to remove it or to ask for its hits. Code
 * about to touch a file calls TakeFileFault, which counts the call against matching faults and
 * returns the error of the first one due, or 0 to go ahead. One mutex guards the list, the
 * counters and the next id.
 */
#include "FileFaults.h"

#include <fnmatch.h>
#include <mutex>
#include <vector>

#include "NativeFile.h"
#include "PathResolver.h"
#include "platform/base/CodePage.h"

namespace {

struct InstalledFault {
    int id;
    FileFault fault;
    std::string nativeText;  // the path in UTF-8 with '/', for kPathContains and kPathPattern
    // Counts every matching call, those let through included; hits counts only the failed ones.
    int calls = 0;
    int hits = 0;
};

struct FaultTable {
    std::mutex mutex;
    std::vector<InstalledFault> faults;
    int nextId = 1;
};

// Never destroyed: files may be touched by other static destructors.
FaultTable& Table() {
    static FaultTable* table = new FaultTable;
    return *table;
}

bool ContainsIgnoringAsciiCase(const std::string& text, const std::string& part) {
    if (part.size() > text.size()) return false;
    for (size_t start = 0; start + part.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < part.size() && AsciiToLower(text[start + i]) == AsciiToLower(part[i])) ++i;
        if (i == part.size()) return true;
    }
    return false;
}

bool MatchesPath(const InstalledFault& installed, const std::string& nativePath) {
    // The second path of an operation may be empty. It must match nothing, since an empty
    // kPathContains text would otherwise be found in it.
    if (nativePath.empty()) return false;
    if (installed.fault.match == FileFault::kExactPath) {
        // Resolved anew at each check, not once when the fault is installed.
        NativePath target = ResolvePath(installed.fault.path.c_str());
        return target.IsValid() && target.path == nativePath;
    }
    // Without FNM_PATHNAME a '*' also runs across '/', so one star can span several folders.
    if (installed.fault.match == FileFault::kPathPattern)
        return fnmatch(installed.nativeText.c_str(), nativePath.c_str(), FNM_CASEFOLD) == 0;
    return ContainsIgnoringAsciiCase(nativePath, installed.nativeText);
}

bool Fails(InstalledFault& installed) {
    ++installed.calls;
    // With succeedFirst 2 and failCount 1, calls 1 and 2 pass, call 3 fails, and call 4 passes
    // because hits has reached 1.
    if (installed.calls <= installed.fault.succeedFirst) return false;
    if (installed.fault.failCount != FileFault::kFailForever &&
        installed.hits >= installed.fault.failCount) {
        return false;
    }
    ++installed.hits;
    return true;
}

}  // namespace

int AddFileFault(const FileFault& fault) {
    FaultTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    InstalledFault installed{table.nextId++, fault, GbkToUtf8(fault.path.c_str())};
    // GBK text turned UTF-8 holds no double-byte trail bytes any more.
    for (char& ch : installed.nativeText) {
        if (ch == '\\') ch = '/';
    }
    table.faults.push_back(installed);
    return installed.id;
}

void RemoveFileFault(int id) {
    FaultTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    // Ids only count up, so one already removed matches no later fault.
    std::erase_if(table.faults, [id](const InstalledFault& f) { return f.id == id; });
}

void RemoveAllFileFaults() {
    FaultTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.faults.clear();
}

int GetFileFaultHits(int id) {
    FaultTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    for (const InstalledFault& installed : table.faults) {
        if (installed.id == id) return installed.hits;
    }
    return 0;
}

int TakeFileFault(FileOperation operation, const std::string& nativePath,
                  const std::string& otherNativePath) {
    FaultTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    for (InstalledFault& installed : table.faults) {
        if (installed.fault.operation != operation) continue;
        if (!MatchesPath(installed, nativePath) && !MatchesPath(installed, otherNativePath)) continue;
        // A matching fault that lets the call pass does not end the search: later faults count the
        // call too, up to the first that fails it.
        if (Fails(installed)) return installed.fault.error;
    }
    return 0;
}
