// zarnprotect: protects data files with their integrity key, or checks them,
// and prints the run's report.
//
//   zarnprotect [--check] [--app NAME] [--salt-file FILE] [--quiet] PATH...
//
// Each PATH is a data file or a folder, whose protected files (*.xdat) are
// run over down its whole tree. Keys are made and checked under the
// application name NAME (default: the one a page gives, "Perlwick"), since
// a host's files only check under its own name; NAME must not hold '"' or
// "?>", which cannot stand inside the declaration's key attribute. The salt
// is read from FILE ("-" for standard input; default: the library's), which
// must hold one line: exactly 8 printable ASCII characters other than '"',
// optionally followed by a line end. The report goes to standard output in
// UTF-8, its paths with '/' between folders (with --quiet, only when a file
// failed).
//
// Exit status: 0 when every file succeeded, 1 when a file failed or a path
// named no data file, 2 for a bad command line or salt file.
#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "datafiles/ApplicationName.h"
#include "datafiles/ProtectionRuns.h"
#include "platform/base/CodePage.h"

namespace {

const int kAllSucceeded = 0;
const int kSomeFailed = 1;
const int kBadUsage = 2;

struct Options {
    bool check = false;
    bool quiet = false;
    std::string application = kPageApplicationName;
    std::string saltFile;
    std::vector<std::string> paths;
};

void PrintUsage() {
    std::cerr << "usage: zarnprotect [--check] [--app NAME] [--salt-file FILE] [--quiet] PATH...\n"
                 "Protects the data file or every .xdat file below the folder at each PATH\n"
                 "(with --check, checks them) and prints the report.\n";
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--check") {
            options.check = true;
        } else if (argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "--app" && hasValue) {
            options.application = argv[++i];
        } else if (argument == "--salt-file" && hasValue) {
            options.saltFile = argv[++i];
        } else if (argument == "--help" || argument == "-h") {
            return false;
        } else if (argument.rfind("--", 0) == 0) {
            std::cerr << "zarnprotect: unknown option or missing value: " << argument << "\n";
            return false;
        } else {
            options.paths.push_back(argument);
        }
    }
    return !options.paths.empty();
}

// The whole of a stream.
std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The one line of a salt file, without its line end; false when the file
// holds more than one line.
bool TakeSingleLine(std::string text, std::string& line) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_of("\r\n") != std::string::npos) return false;
    line = text;
    return true;
}

// Sets the salt from the file's one line; says why when it cannot, never
// showing what the file holds.
bool SetSaltFromFile(const std::string& saltFile) {
    std::string text;
    if (saltFile == "-") {
        text = ReadAll(std::cin);
    } else {
        std::ifstream in(saltFile, std::ios::binary);
        if (!in) {
            std::cerr << "zarnprotect: cannot read the salt file " << saltFile << "\n";
            return false;
        }
        text = ReadAll(in);
    }
    std::string salt;
    if (!TakeSingleLine(text, salt)) {
        std::cerr << "zarnprotect: the salt file must hold one line\n";
        return false;
    }
    if (!SetDataFileSalt(salt.c_str())) {
        std::cerr << "zarnprotect: the salt must be exactly 8 printable ASCII characters other "
                     "than '\"'\n";
        return false;
    }
    return true;
}

// Whether the name can stand inside the key attribute of a declaration
// while the key is made: a quote would end the attribute, "?>" the
// declaration.
bool CanStandInKey(const std::string& applicationName) {
    if (applicationName.find('"') == std::string::npos &&
        applicationName.find("?>") == std::string::npos)
        return true;
    std::cerr << "zarnprotect: the application name must not hold '\"' or \"?>\", which cannot "
                 "stand in a key\n";
    return false;
}

// Command-line text is UTF-8; the system's text is GBK.
bool ToSystemText(const std::string& utf8, CString& gbk) {
    if (!IsConvertibleUtf8(utf8.c_str())) {
        std::cerr << "zarnprotect: no GBK form for " << utf8 << "\n";
        return false;
    }
    gbk = Utf8ToGbk(utf8.c_str());
    return true;
}

// The report for the terminal: UTF-8 with LF line ends, and the system's
// separator '/' in its paths, so that they can be pasted into a shell. Only
// the paths hold '\\' once the text is UTF-8: a double-byte character never
// turns into an ASCII byte.
std::string ReportForTerminal(const CString& report) {
    std::string text = GbkToUtf8(report);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        result += text[i] == '\\' ? '/' : text[i];
    }
    return result;
}

// Why a run found no data file at the path.
void TellNothingFound(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 && errno == EACCES)
        std::cerr << "zarnprotect: could not read " << path << " (permission denied)\n";
    else
        std::cerr << "zarnprotect: no data file at " << path << "\n";
}

// Runs over one path; false when a file failed or the path named none.
bool RunOverPath(const Options& options, const CString& application, const std::string& path) {
    CString systemPath;
    if (!ToSystemText(path, systemPath)) return false;
    CString report;
    _tagProtectContext context;
    context.m_pReport = &report;
    if (options.check)
        CheckPath(systemPath, context, application);
    else
        ProtectPath(systemPath, context, application);

    const bool succeeded = context.m_nFailed == 0 && context.m_nTotal > 0;
    if (!options.quiet || !succeeded) std::cout << ReportForTerminal(report);
    if (context.m_nTotal == 0) TellNothingFound(path);
    return succeeded;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return kBadUsage;
    }
    CString application;
    if (!CanStandInKey(options.application) || !ToSystemText(options.application, application))
        return kBadUsage;
    if (!options.saltFile.empty() && !SetSaltFromFile(options.saltFile)) return kBadUsage;

    bool allSucceeded = true;
    for (const std::string& path : options.paths)
        allSucceeded = RunOverPath(options, application, path) && allSucceeded;
    return allSucceeded ? kAllSucceeded : kSomeFailed;
}
