/*
 * Gives tests a real folder on disk, with file access by relative paths that File joins to m_path.
 */
#include "TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarn-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDirectory::~TempDirectory() {
    // Taking an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDirectory::File(const std::string& relative) const { return m_path + "/" + relative; }

void TempDirectory::Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path path(File(relative));
    // ofstream makes no folders: "a/b.txt" needs "a" first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDirectory::Read(const std::string& relative) const {
    // A file that can't be opened reads as "", just like an empty one; Exists tells them apart.
    std::ifstream in(File(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirectory::Exists(const std::string& relative) const {
    return std::filesystem::exists(File(relative));
}
