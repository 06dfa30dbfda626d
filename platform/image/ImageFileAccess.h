// Whole-file reads and writes for image loading and PNG saving. Paths are
// the system's: GBK bytes, `\` or `/` between folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

bool ReadImageFileBytes(const char* path, std::vector<uint8_t>* bytes);
bool WriteImageFileBytes(const char* path, const void* data, size_t size);
