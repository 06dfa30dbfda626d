// The skin resources of one resource folder: its font table and image-path
// table, the current skin template (colours and decoded images), and other
// resource managers asked, in order, for names missing here.
//
// The host makes the manager, gives it an optional resource package
// (SetPackagePtr), the folder (SetResourcePath, with its trailing
// separator: names are appended to it as they are) and the skin template
// (ChangeTemplate), and may add other managers; pages, blocks, menus and the
// background painter then ask it for colours, fonts and images by name, in
// any case. Tables come from the package members "skin/FontTable.xml",
// "skin/ImageTable.xml" and "skin/ColorTable.xml" when the package holds
// them, else from the folder's protected files FontTable.xml,
// ImageTable.xml and colortable.xml (read through LoadDataFile); template
// images from the member "skin/<template>/<path>" or the file
// <folder><template>\<path>.
//
// Font table: the root's child elements, whatever their tags, each give a
// font: "name", "fontname" (the face), "fontnamedefault" (the face used in
// place of Microsoft YaHei while m_bEanbleYahi is 0, SimSun when empty, and
// for a second attempt when the font cannot be made), "height", "bold",
// "weight", "italic", "underline" and "strikeout" (decimal numbers). Each
// starts from DEFAULT_GUI_FONT's LOGFONT, with the GB2312 character set and
// variable pitch. The first entry of a name wins.
//
// Pointers handed out are not the caller's: fonts belong to the manager that
// holds them, images to the current template, which is replaced (with its
// images) by the next ChangeTemplate to another name.
#pragma once

#include <map>
#include <vector>

#include "ResourceItems.h"
#include "SkinResource.h"

class TiXmlDocument;

class ZARNFRAME_API CResourceManager {
public:
    CResourceManager();
    virtual ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Sets the folder and reads its font and image-path tables (fonts add to
    // those read before; image paths replace them when the table could be
    // read). 0, doing nothing, when the folder is the current one in any
    // case; else 1, whether or not the tables were found. The current
    // template keeps the folder it was made with.
    int SetResourcePath(const CString& folder);
    // Makes the named template current, with the colours of its element in
    // the colour table and the image paths of this moment; nothing when it
    // is current already (names compared exactly).
    void ChangeTemplate(const CString& templateName);
    // The current template's name; empty when there is none.
    CString GetTemplateName() const;

    // The colour of a name: the current template's, else the first that the
    // other managers give; SKIN_COLOR_NOT_FOUND when none has it (a table
    // colour equal to it counts as missing).
    COLORREF GetAppColor(const CString& name) const;
    // Lower-cases the record's name and fills in its colour; TRUE when one
    // was found. FALSE, leaving the record alone, for a null record or an
    // empty name.
    int GetAppColor(_tagColorItem* item) const;
    // The font of a name from this manager's table or the other managers'
    // (depth first), else this manager's default font; null for an empty
    // name.
    CFont* GetAppFont(const CString& name);
    // Lower-cases the record's name and fills in the font as above; FALSE
    // for a null record or an empty name.
    int GetAppFont(_tagFontItem* item);
    // The image of a name from the current template when it holds a bitmap,
    // else the first non-null answer of the other managers (which may hold
    // no bitmap); without other managers, the template's answer as it is.
    ATL::CImage* GetAppImage(const CString& name);
    // Lower-cases the record's name and fills in the image: the template's,
    // else the answer of the first other manager that has one with a bitmap
    // (the record ends with the last answer when none has); TRUE when the
    // image holds a bitmap.
    int GetAppImage(_tagImageItem* item);

    // A new image decoded and premultiplied from the resource of type "png"
    // with the low 16 bits of the id as its number, in the class library's
    // current resource module (normally the host's; it is not switched).
    // Null when the resource is missing or cannot be loaded, copied or
    // wrapped in a stream; an image without a bitmap when its bytes do not
    // decode. The caller owns the image.
    static ATL::CImage* LoadPngFromResource(UINT id);

    // Appends the other managers, in order, to the vector.
    void GetOtherResourceManager(std::vector<CResourceManager*>& out) const;
    // Appends a manager to ask after this one. Null, this manager, one in the
    // list already, and one that asks this manager itself (directly or
    // through others) are not added, so that look-ups always end.
    void AddOtherResourceManager(CResourceManager* other);

    Package* GetPackagePtr() const;
    // Takes effect at the next reading of a table and the next change of
    // template. The package must outlive the manager.
    void SetPackagePtr(Package* package);

    // Non-zero: the table's Microsoft YaHei faces are used as written. 0 at
    // load; the host may set it before the tables are read.
    static int m_bEanbleYahi;

private:
    void _LoadFontTable(const CString& memberName);
    void _LoadImagePathToMap(const CString& memberName);
    void _ClearFonts();

    // The table from the package member when it is there and parses, else
    // from the folder's protected file; false when neither could be read.
    bool ReadTable(TiXmlDocument& table, const CString& memberName, const char* fileName) const;
    // The first font of the lower-cased name in this manager's table or,
    // depth first, in the other managers'; null when none has one.
    CFont* FindChainFont(const CString& name) const;
    bool Asks(const CResourceManager* manager) const;

    std::map<CString, CString> m_mapImagePath;
    // Null for an entry whose font could not be made.
    std::map<CString, CFont*> m_mapFonts;
    CFont m_fontDefault;
    CString m_strResourcePath;
    Package* m_pPackage = nullptr;
    CSkinResource* m_pSkinResource = nullptr;
    std::vector<CResourceManager*> m_vecOtherResourceManagers;
};
