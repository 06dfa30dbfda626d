// What the fuzz targets share: a quiet, self-contained process, files in a
// folder of the run's own, and inputs cut into parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Once per process: message boxes are answered with their default button
// without being printed, and the application name is the pages' default.
void SetUpFuzzProcess();

// A folder for the run's files, made at the first call and removed at exit.
const std::string& FuzzFolder();
// FuzzFolder() + "/" + name.
std::string FuzzFile(const std::string& name);
void WriteFuzzFile(const std::string& path, const std::string& bytes);

// The line that separates the parts of an input.
inline constexpr char kPartSeparator[] = "\n--8<--\n";
// The input's parts, in order; at least one (the whole input).
std::vector<std::string> SplitParts(const uint8_t* data, size_t size);

// The bytes as a text for TinyXML: everything before the first NUL byte,
// closed with an ASCII comment. TinyXML reads past the terminating NUL of a
// text that ends inside a multi-byte character, so no target hands it one.
std::string XmlText(const std::string& bytes);
// The same for a text that keeps its NUL bytes (a whole file): only the
// closing comment is added.
std::string XmlFileText(const std::string& bytes);
