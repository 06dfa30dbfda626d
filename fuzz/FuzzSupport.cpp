/*
 * Gives the fuzz targets their process set-up, scratch files and input cutting. The set-up and the
 * folder hang on function-local statics, made at first use and kept for the process, so successive
 * inputs share one folder and overwrite files of the same name.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "datafiles/ApplicationName.h"
#include "platform/base/MessageBox.h"

namespace {

const char kClosingComment[] = "<!---->";

class RunFolder {
public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarn-fuzz-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern holds the folder's path
        // only after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~RunFolder() {
        // With an error_code a failed removal is not thrown, which in a destructor would end the
        // process.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

void SetUpFuzzProcess() {
    static const bool done = [] {
        SetMessageBoxHandler([](const MessageBoxRequest& request) {
            return GetDefaultMessageBoxAnswer(request.type);
        });
        g_strApplicationName = kPageApplicationName;
        return true;
    }();
    (void)done;
}

const std::string& FuzzFolder() {
    // Static destructors run at a normal exit; std::abort skips them and leaves the folder on
    // disk.
    static const RunFolder folder;
    return folder.Path();
}

std::string FuzzFile(const std::string& name) { return FuzzFolder() + "/" + name; }

void WriteFuzzFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> SplitParts(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string separator(kPartSeparator);
    std::vector<std::string> parts;
    size_t start = 0;
    // For "a", the separator and "b", end is 1 and start moves to 9; the tail "b" is added after
    // the loop, even when empty.
    for (size_t end; (end = input.find(separator, start)) != std::string::npos;
         start = end + separator.size())
        parts.push_back(input.substr(start, end - start));
    parts.push_back(input.substr(start));
    return parts;
}

std::string XmlText(const std::string& bytes) {
    return XmlFileText(bytes.substr(0, bytes.find('\0')));
}

std::string XmlFileText(const std::string& bytes) { return bytes + kClosingComment; }
