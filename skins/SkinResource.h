// One skin template: a named look of the client, its colours and its images.
// It holds the colours of its element in the colour table, a copy of the
// resource manager's image-path table, and the images decoded so far. Only
// the resource manager makes and deletes templates; it asks the current one
// first for every colour and image.
//
// Colour table: the document's root element holds one element per template,
// tagged with the template's name (compared exactly). Inside it the first
// "standard", "system" and "window" elements are read in this order; each
// of their child elements is a row with a "name" and an "rgb" value:
// "#RRGGBB" (a hexadecimal number after the first character), "r,g,b"
// (decimal, the low byte of each), or in "system" and "window", a value
// with neither "#" nor "," refers by "ref" to a row read before it (the
// name as stored, lower case; black when there is none). Names are stored
// lower-cased; the first row of a name wins.
#pragma once

#include <map>
#include <memory>

#include "ColorItem.h"
#include "datafiles/Package.h"
#include "common/ZarnFrameExport.h"
#include "platform/image/CImage.h"

class TiXmlDocument;
class TiXmlElement;

class ZARNFRAME_API CSkinResource {
public:
    // Templates are not copied: the images belong to the one that decoded them.
    CSkinResource(const CSkinResource&) = delete;
    CSkinResource& operator=(const CSkinResource&) = delete;

    // Reads the rows of the named template from the protected colour table
    // at the path (LoadDataFile) or from XML text, adding them to the
    // colours; nothing when the table cannot be loaded or does not parse.
    void LoadColorTable(const CString& path, const CString& templateName);
    void ParseColorTable(const CString& text, const CString& templateName);
    // Replaces the image paths by the entries of the protected image-path
    // table at the path; nothing changes when it cannot be loaded.
    void LoadImagePath(const CString& path);
    void SetImagePathMap(const std::map<CString, CString>& paths);

    CString GetTemplateName() const;
    // The colour stored under the name exactly as given (lower case), else
    // SKIN_COLOR_NOT_FOUND.
    COLORREF GetAppColor(const CString& name) const;
    // The cached image of the name (any case), decoded and premultiplied at
    // the first request that finds it: from the package member
    // "skin/<template>/<path>" when the package has one, else from the file
    // <folder><template>\<path>. An image that did not decode, or whose name
    // the image-path table does not list, comes back without a bitmap, the
    // same object each time, and is tried again at the next request. Null
    // for an empty name, or when no memory could be had for a package image.
    ATL::CImage* GetAppImage(const CString& name);

protected:
    CSkinResource(const CString& templateName, const CString& resourcePath);
    ~CSkinResource();

private:
    friend class CResourceManager;

    void ReadColorRows(const TiXmlDocument& table, const CString& templateName);
    COLORREF RowColor(const TiXmlElement& row, bool mayRefer) const;

    CString m_strTemplateName;
    CString m_strResourcePath;
    std::map<CString, CString> m_mapImagePath;
    std::map<CString, std::unique_ptr<ATL::CImage>> m_mapImageCache;
    std::map<CString, COLORREF> m_mapColors;
    Package* m_pPackage = nullptr;
};
