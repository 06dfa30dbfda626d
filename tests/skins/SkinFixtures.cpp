/*
 * Builds the inputs of the skin tests: PNG images encoded in memory, and folder files and package
 * members written from bytes or text. Byte vectors are turned into strings, so both kinds of input
 * end in the same write. The void helpers report a failed step as a test failure, which ends only
 * the helper itself, while the PNG encoder has a result to return and throws instead.
 */
#include "SkinFixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml.h>

#include <filesystem>
#include <stdexcept>

#include "datafiles/DataFile.h"
#include "tests/support/MessageBoxRecorder.h"

Bytes MakePng(int width, int height, bool alpha, const Bytes& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the encoded size. The row stride of 0 lets libpng
    // derive it from width and format, so pixels must hold width * height * 4 bytes with alpha, or
    // * 3 without.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    // The second call stores the number of bytes it wrote in size, so the buffer is cut to that.
    png.resize(size);
    return png;
}

Bytes OnePixelPng(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return MakePng(1, 1, true, {red, green, blue, alpha});
}

void SkinFolder::WriteTable(const std::string& relative, const std::string& xml) const {
    TiXmlDocument table;
    table.Parse(xml.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    ASSERT_FALSE(table.Error()) << relative << ": " << table.ErrorDesc();
    std::filesystem::create_directories(std::filesystem::path(File(relative)).parent_path());
    // Lives through the save, so a message box raised by it is counted here.
    MessageBoxRecorder boxes;
    ASSERT_TRUE(SaveDataFile(&table, File(relative).c_str()));
    EXPECT_EQ(0u, boxes.Count());
}

std::string SkinFolder::File(const std::string& relative) const { return m_directory.File(relative); }

void SkinFolder::WriteFile(const std::string& relative, const Bytes& bytes) const {
    m_directory.Write(relative, std::string(bytes.begin(), bytes.end()));
}

void SkinFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
    m_directory.Write(relative, bytes);
}

void AddMember(Package& package, const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(package.AddMember(name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size())));
    package.Open();
}

void AddMember(Package& package, const std::string& name, const Bytes& bytes) {
    AddMember(package, name, std::string(bytes.begin(), bytes.end()));
}
