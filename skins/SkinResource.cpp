/*
 * Turns the rows of a colour table into a map from name to colour, and image names into bitmaps
 * cached for the life of the template. Both colour loaders end in ReadColorRows, which adds to the
 * one colour map. A look-up reads no table, so colours and image paths have to be set before they
 * are asked for; the images themselves are read at request time.
 */
#include "SkinResource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>
#include <vector>

#include "ImageFromMemory.h"
#include "ImagePathTable.h"
#include "PackageMemberData.h"
#include "PremultiplyAlpha.h"
#include "datafiles/DataFile.h"
#include "platform/files/XmlText.h"

namespace {

// The sections of a template's element, in the order they are read; rows of
// the later two may refer to rows read before them.
const struct {
    const char* tag;
    bool mayRefer;
} kColorSections[] = {{"standard", false}, {"system", true}, {"window", true}};

// The number as a 32-bit strtoul reads it (unsigned long has 64 bits here):
// a magnitude beyond 32 bits gives 0xFFFFFFFF, and a minus sign negates
// within 32 bits.
DWORD HexNumber(const char* text) {
    const unsigned long long value = std::strtoull(text, nullptr, 16);
    const char* sign = text + std::strspn(text, " \t\n\v\f\r");
    // The limit is tested on the magnitude because strtoull negates in 64 bits: "-1" gives
    // 0xFFFFFFFFFFFFFFFF, whose magnitude 1 passes, and the cast keeps 0xFFFFFFFF.
    const unsigned long long magnitude = *sign == '-' ? 0 - value : value;
    return magnitude > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<DWORD>(value);
}

COLORREF HexColor(const CString& value) {
    // "#FF8000" gives n = 0xFF8000 and so RGB(255, 128, 0). The channels are taken apart because a
    // COLORREF holds red in its lowest byte.
    const DWORD n = HexNumber(value.Mid(1));
    return RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
}

COLORREF DecimalColor(const CString& value) {
    int red = 0, green = 0, blue = 0;
    // sscanf stops at the first part that does not fit and leaves the rest 0: "10,20" gives
    // RGB(10, 20, 0), an empty value black.
    std::sscanf(value, "%d,%d,%d", &red, &green, &blue);
    return RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

}  // namespace

CSkinResource::CSkinResource(const CString& templateName, const CString& resourcePath)
    : m_strTemplateName(templateName), m_strResourcePath(resourcePath) {}

CSkinResource::~CSkinResource() = default;

void CSkinResource::LoadColorTable(const CString& path, const CString& templateName) {
    TiXmlDocument table;
    if (!LoadDataFile(&table, path)) return;
    ReadColorRows(table, templateName);
}

void CSkinResource::ParseColorTable(const CString& text, const CString& templateName) {
    TiXmlDocument table;
    if (!ParseXmlText(table, text, static_cast<size_t>(text.GetLength()))) return;
    ReadColorRows(table, templateName);
}

void CSkinResource::ReadColorRows(const TiXmlDocument& table, const CString& templateName) {
    const TiXmlElement* root = table.FirstChildElement();
    if (!root) return;
    const TiXmlElement* element = root->FirstChildElement(templateName);
    if (!element) return;
    for (const auto& section : kColorSections) {
        const TiXmlElement* rows = element->FirstChildElement(section.tag);
        if (!rows) continue;
        for (const TiXmlElement* row = rows->FirstChildElement(); row; row = row->NextSiblingElement()) {
            // The colour is resolved before the row's own name is stored, so a reference can reach
            // earlier rows but not the row itself.
            const COLORREF colour = RowColor(*row, section.mayRefer);
            CString name(row->Attribute("name"));
            name.MakeLower();
            m_mapColors.emplace(name, colour);
        }
    }
}

COLORREF CSkinResource::RowColor(const TiXmlElement& row, bool mayRefer) const {
    CString value(row.Attribute("rgb"));
    value.Trim();
    if (value.Find('#') >= 0) return HexColor(value);
    if (!mayRefer || value.Find(',') >= 0) return DecimalColor(value);
    const char* reference = row.Attribute("ref");
    if (!reference) return RGB(0, 0, 0);
    const auto found = m_mapColors.find(CString(reference));
    return found != m_mapColors.end() ? found->second : RGB(0, 0, 0);
}

void CSkinResource::LoadImagePath(const CString& path) {
    TiXmlDocument table;
    if (!LoadDataFile(&table, path)) return;
    ReplaceImagePaths(table, m_mapImagePath);
}

// Images decoded before this call stay cached; the new paths count only for names that have no
// bitmap yet.
void CSkinResource::SetImagePathMap(const std::map<CString, CString>& paths) { m_mapImagePath = paths; }

CString CSkinResource::GetTemplateName() const { return m_strTemplateName; }

COLORREF CSkinResource::GetAppColor(const CString& name) const {
    const auto found = m_mapColors.find(name);
    return found != m_mapColors.end() ? found->second : SKIN_COLOR_NOT_FOUND;
}

ATL::CImage* CSkinResource::GetAppImage(const CString& name) {
    if (name.IsEmpty()) return nullptr;
    CString key(name);
    key.MakeLower();
    std::unique_ptr<ATL::CImage>& cached = m_mapImageCache[key];
    // The object is made once per name and later attempts decode into it, so pointers handed out
    // earlier stay valid.
    if (!cached) cached = std::make_unique<ATL::CImage>();
    ATL::CImage* image = cached.get();
    if (!image->IsNull()) return image;

    const auto path = m_mapImagePath.find(key);
    if (path == m_mapImagePath.end()) return image;

    bool fileNeeded = true;
    std::vector<BYTE> bytes;
    const CString member = "skin/" + m_strTemplateName + "/" + path->second;
    if (ReadWholePackageMember(m_pPackage, member, bytes)) {
        // Once decoding was attempted the file is not tried, even if the bytes gave no bitmap;
        // only a missing member or stream leads to the file.
        switch (LoadImageFromMemory(*image, bytes.data(), bytes.size())) {
        case MemoryImageLoad::NoMemory:
            return nullptr;
        case MemoryImageLoad::NoStream:
            break;
        case MemoryImageLoad::Attempted:
            fileNeeded = false;
            break;
        }
    }
    if (fileNeeded) image->Load(m_strResourcePath + m_strTemplateName + "\\" + path->second);
    // Reached once per decoded bitmap, since the IsNull test above returns cached ones. A second
    // pass would darken translucent pixels again.
    PremultiplyAlpha(image);
    return image;
}
