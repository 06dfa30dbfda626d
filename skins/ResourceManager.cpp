#include "ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tinyxml.h>

#include "ImageFromMemory.h"
#include "ImagePathTable.h"
#include "PackageMemberData.h"
#include "PremultiplyAlpha.h"
#include "datafiles/DataFile.h"
#include "platform/files/XmlText.h"
#include "platform/base/DecimalScan.h"
#include "platform/window/ModuleResources.h"
#include "platform/window/ModuleState.h"

int CResourceManager::m_bEanbleYahi = 0;

namespace {

// GBK face names: Microsoft YaHei, and SimSun, which stands in for it.
const char kYaHeiFace[] = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";
const char kSimSunFace[] = "\xCB\xCE\xCC\xE5";

LOGFONT DefaultGuiLogFont() {
    LOGFONT font{};
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    return font;
}

// A decimal attribute, scanned as "%d" scans it but kept within the int
// range; `absent` when it is missing or does not begin with a number.
int NumberOr(const TiXmlElement& entry, const char* attribute, int absent) {
    // Starting from the absent value makes the scan's own result unnecessary: when nothing is
    // scanned, the value stays as it was.
    int value = absent;
    ScanDecimalInt(entry.Attribute(attribute), value);
    return value;
}

// The face that the entry's font is made with.
CString EntryFace(const CString& face, const CString& faceDefault) {
    // The comparison is with the GBK bytes of the Chinese name, so the same face written under its
    // English name passes through unchanged.
    if (face == kYaHeiFace && !CResourceManager::m_bEanbleYahi)
        return faceDefault.IsEmpty() ? CString(kSimSunFace) : faceDefault;
    return face;
}

// Copies as much of the face as fits beside the terminator, never cutting a
// double-byte character in two.
void CopyFaceName(LOGFONT& font, const CString& face) {
    const char* text = face;
    int length = 0;
    while (text[length]) {
        // A lead byte right before the terminator counts as one byte; a step of two would jump
        // over the terminator and read on past the text.
        const int step = IsGbkLeadByte(static_cast<unsigned char>(text[length])) && text[length + 1] ? 2 : 1;
        // LF_FACESIZE is 32, which leaves 31 bytes for the name. Of sixteen double-byte characters
        // fifteen are copied: at length 30 the next would need 32 bytes.
        if (length + step > LF_FACESIZE - 1) break;
        length += step;
    }
    std::memcpy(font.lfFaceName, text, static_cast<size_t>(length));
    font.lfFaceName[length] = '\0';
}

// The caller passes the same LOGFONT for one entry after another, so each field set here must be
// written even when its attribute is missing, or the previous entry's value would carry over.
// Fields not set here keep the values of the default GUI font.
void ReadFontEntry(const TiXmlElement& entry, const CString& face, LOGFONT& font) {
    CopyFaceName(font, face);
    // A height of 0 lets GDI choose its default size.
    font.lfHeight = NumberOr(entry, "height", 0);
    font.lfWeight = NumberOr(entry, "bold", 0) != 0 ? FW_BOLD : FW_NORMAL;
    // An explicit weight overrides the bold flag: bold 1 alone gives 700, bold 1 with weight 500
    // gives 500.
    font.lfWeight = NumberOr(entry, "weight", font.lfWeight);
    font.lfItalic = static_cast<BYTE>(NumberOr(entry, "italic", 0));
    font.lfUnderline = static_cast<BYTE>(NumberOr(entry, "underline", 0));
    font.lfStrikeOut = static_cast<BYTE>(NumberOr(entry, "strikeout", 0));
    font.lfCharSet = GB2312_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH;
}

}  // namespace

CResourceManager::CResourceManager() {
    const LOGFONT font = DefaultGuiLogFont();
    m_fontDefault.CreateFontIndirect(&font);
}

// Fonts and the template are owned and deleted here; the other managers in the list are only
// pointed to and are left alone.
CResourceManager::~CResourceManager() {
    _ClearFonts();
    delete m_pSkinResource;
    m_fontDefault.DeleteObject();
}

int CResourceManager::SetResourcePath(const CString& folder) {
    // The stored folder starts out empty, so an empty folder given to a new manager also returns 0
    // and reads no table.
    if (folder.CompareNoCase(m_strResourcePath) == 0) return 0;
    m_strResourcePath = folder;
    // The folder must be stored before this call, because ReadTable puts it in front of the file
    // name when the package gives no usable table.
    _LoadFontTable("skin/FontTable.xml");
    _LoadImagePathToMap("skin/ImageTable.xml");
    return 1;
}

bool CResourceManager::ReadTable(TiXmlDocument& table, const CString& memberName,
                                 const char* fileName) const {
    CString text;
    if (ReadPackageMemberText(m_pPackage, memberName, text)) {
        if (ParseXmlText(table, text, static_cast<size_t>(text.GetLength()))) return true;
        table.Clear();
        table.ClearError();
    }
    return LoadDataFile(&table, m_strResourcePath + fileName);
}

void CResourceManager::_LoadFontTable(const CString& memberName) {
    TiXmlDocument table;
    if (!ReadTable(table, memberName, "FontTable.xml")) return;
    const TiXmlElement* root = table.FirstChildElement();
    if (!root) return;
    LOGFONT font = DefaultGuiLogFont();
    for (const TiXmlElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        CString name(entry->Attribute("name"));
        name.MakeLower();
        if (m_mapFonts.count(name)) continue;  // the first entry of a name wins

        const CString faceDefault(entry->Attribute("fontnamedefault"));
        ReadFontEntry(*entry, EntryFace(CString(entry->Attribute("fontname")), faceDefault), font);
        auto made = std::make_unique<CFont>();
        // The second attempt changes the face alone; height, weight and the other fields stay as
        // the entry gave them.
        if (!made->CreateFontIndirect(&font) && !faceDefault.IsEmpty()) {
            CopyFaceName(font, faceDefault);
            made->CreateFontIndirect(&font);
        }
        // The name stays taken even when no font could be made for it.
        m_mapFonts.emplace(name, made->GetSafeHandle() ? made.release() : nullptr);
    }
}

void CResourceManager::_LoadImagePathToMap(const CString& memberName) {
    TiXmlDocument table;
    if (!ReadTable(table, memberName, "ImageTable.xml")) return;
    ReplaceImagePaths(table, m_mapImagePath);
}

void CResourceManager::_ClearFonts() {
    // Entries whose font could not be made are null, and deleting null does nothing.
    for (auto& entry : m_mapFonts) delete entry.second;
    m_mapFonts.clear();
}

void CResourceManager::ChangeTemplate(const CString& templateName) {
    if (m_pSkinResource && m_pSkinResource->GetTemplateName() == templateName) return;
    delete m_pSkinResource;
    // Clearing the pointer first means that, should the construction below throw, the destructor
    // does not delete the old template a second time.
    m_pSkinResource = nullptr;
    m_pSkinResource = new CSkinResource(templateName, m_strResourcePath);
    m_pSkinResource->m_pPackage = m_pPackage;

    CString colorTable;
    // Finding the member decides the source: once its text has been read, the folder's file is not
    // tried, even if the text does not parse.
    if (ReadPackageMemberText(m_pPackage, "skin/ColorTable.xml", colorTable))
        m_pSkinResource->ParseColorTable(colorTable, templateName);
    else
        m_pSkinResource->LoadColorTable(m_strResourcePath + "colortable.xml", templateName);
    // The template takes a copy, so image paths read by a later SetResourcePath do not reach it.
    m_pSkinResource->SetImagePathMap(m_mapImagePath);
}

CString CResourceManager::GetTemplateName() const {
    return m_pSkinResource ? m_pSkinResource->GetTemplateName() : CString();
}

COLORREF CResourceManager::GetAppColor(const CString& name) const {
    if (name.IsEmpty()) return SKIN_COLOR_NOT_FOUND;
    CString key(name);
    key.MakeLower();
    if (m_pSkinResource) {
        const COLORREF colour = m_pSkinResource->GetAppColor(key);
        if (colour != SKIN_COLOR_NOT_FOUND) return colour;
    }
    // Each manager asked here goes through its own others before it answers, so the search runs
    // depth first.
    for (const CResourceManager* other : m_vecOtherResourceManagers) {
        const COLORREF colour = other->GetAppColor(key);
        if (colour != SKIN_COLOR_NOT_FOUND) return colour;
    }
    return SKIN_COLOR_NOT_FOUND;
}

int CResourceManager::GetAppColor(_tagColorItem* item) const {
    if (!item || item->m_strName.IsEmpty()) return FALSE;
    item->m_strName.MakeLower();
    item->m_clrColor = SKIN_COLOR_NOT_FOUND;
    if (m_pSkinResource) item->m_clrColor = m_pSkinResource->GetAppColor(item->m_strName);
    if (item->m_clrColor == SKIN_COLOR_NOT_FOUND) {
        // Each manager asked resets the colour to "not found" before looking, so a failed search
        // leaves that value in the record.
        for (const CResourceManager* other : m_vecOtherResourceManagers)
            if (other->GetAppColor(item)) break;
    }
    return item->m_clrColor != SKIN_COLOR_NOT_FOUND;
}

CFont* CResourceManager::FindChainFont(const CString& name) const {
    const auto found = m_mapFonts.find(name);
    // A name whose font could not be made here is still looked for in the other managers.
    if (found != m_mapFonts.end() && found->second) return found->second;
    for (const CResourceManager* other : m_vecOtherResourceManagers)
        if (CFont* font = other->FindChainFont(name)) return font;
    return nullptr;
}

CFont* CResourceManager::GetAppFont(const CString& name) {
    if (name.IsEmpty()) return nullptr;
    CString key(name);
    key.MakeLower();
    // FindChainFont is used instead of the others' GetAppFont, which falls back to their own
    // default font and would end the search at the first manager asked.
    CFont* font = FindChainFont(key);
    return font ? font : &m_fontDefault;
}

int CResourceManager::GetAppFont(_tagFontItem* item) {
    if (!item || item->m_strName.IsEmpty()) return FALSE;
    item->m_strName.MakeLower();
    item->m_pFont = FindChainFont(item->m_strName);
    if (!item->m_pFont) item->m_pFont = &m_fontDefault;
    // TRUE says only that the record holds a font; it may be the default one for a name that no
    // table lists.
    return TRUE;
}

ATL::CImage* CResourceManager::GetAppImage(const CString& name) {
    if (name.IsEmpty()) return nullptr;
    ATL::CImage* image = m_pSkinResource ? m_pSkinResource->GetAppImage(name) : nullptr;
    if (image && !image->IsNull()) return image;
    if (m_vecOtherResourceManagers.empty()) return image;
    // The first non-null answer ends the search, even an image without a bitmap, which a template
    // returns for names it does not list. The record form below goes on until an image holds a
    // bitmap.
    for (CResourceManager* other : m_vecOtherResourceManagers)
        if (ATL::CImage* answer = other->GetAppImage(name)) return answer;
    return nullptr;
}

int CResourceManager::GetAppImage(_tagImageItem* item) {
    if (!item || item->m_strName.IsEmpty()) return FALSE;
    item->m_strName.MakeLower();
    item->m_pImage = nullptr;
    if (m_pSkinResource) item->m_pImage = m_pSkinResource->GetAppImage(item->m_strName);
    if (!item->m_pImage || item->m_pImage->IsNull()) {
        for (CResourceManager* other : m_vecOtherResourceManagers)
            if (other->GetAppImage(item)) break;
    }
    return item->m_pImage && !item->m_pImage->IsNull();
}

ATL::CImage* CResourceManager::LoadPngFromResource(UINT id) {
    HMODULE module = AfxGetModuleState()->m_hCurrentResourceHandle;
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(id & 0xFFFF), "png");
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    // Locked resource memory belongs to the module and is not freed here; the image is decoded
    // from a copy of it.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    auto image = std::make_unique<ATL::CImage>();
    if (LoadImageFromMemory(*image, bytes, SizeofResource(module, resource)) !=
        MemoryImageLoad::Attempted)
        return nullptr;
    // Also reached when the bytes did not decode; an image without a bitmap is left as it is.
    PremultiplyAlpha(image.get());
    return image.release();
}

void CResourceManager::GetOtherResourceManager(std::vector<CResourceManager*>& out) const {
    out.insert(out.end(), m_vecOtherResourceManagers.begin(), m_vecOtherResourceManagers.end());
}

// The recursion ends because AddOtherResourceManager lets no circle into the lists.
bool CResourceManager::Asks(const CResourceManager* manager) const {
    for (const CResourceManager* other : m_vecOtherResourceManagers)
        if (other == manager || other->Asks(manager)) return true;
    return false;
}

void CResourceManager::AddOtherResourceManager(CResourceManager* other) {
    // If A asks B and B asks C, adding A to C is refused, since A already reaches C; otherwise a
    // name that none of them has would be searched for without end.
    if (!other || other == this || other->Asks(this)) return;
    if (std::find(m_vecOtherResourceManagers.begin(), m_vecOtherResourceManagers.end(), other) !=
        m_vecOtherResourceManagers.end())
        return;
    m_vecOtherResourceManagers.push_back(other);
}

Package* CResourceManager::GetPackagePtr() const { return m_pPackage; }

void CResourceManager::SetPackagePtr(Package* package) { m_pPackage = package; }
