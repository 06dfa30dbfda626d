// Skin folders and packages made on the spot: PNG images written with
// libpng, and tables saved in protected form by the library's own saving.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/Package.h"
#include "tests/support/TempDirectory.h"

using Bytes = std::vector<uint8_t>;

// A PNG of width x height pixels given as bytes R, G, B, A (alpha) or R, G, B
// per pixel, rows top first.
Bytes MakePng(int width, int height, bool alpha, const Bytes& pixels);
// A 1x1 PNG with alpha of the one pixel R, G, B, A.
Bytes OnePixelPng(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
inline const std::string kNotAnImage = "these bytes decode as no image";

// A resource folder in a fresh temporary folder. Folder() ends with '/', as
// the resource manager expects.
class SkinFolder {
public:
    std::string Folder() const { return m_directory.Path() + "/"; }
    // Saves the XML text as the protected data file of the name (relative,
    // ending in ".xml"; stored as ".xdat").
    void WriteTable(const std::string& relative, const std::string& xml) const;
    void WriteFile(const std::string& relative, const Bytes& bytes) const;
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    bool Exists(const std::string& relative) const { return m_directory.Exists(relative); }
    std::string File(const std::string& relative) const;

private:
    TempDirectory m_directory;
};

// An open package holding the given members.
void AddMember(Package& package, const std::string& name, const std::string& bytes);
void AddMember(Package& package, const std::string& name, const Bytes& bytes);
