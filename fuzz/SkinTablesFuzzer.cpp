// The skin tables and images of a resource package, which carry no key.
// The input's parts are the colour table, the font table, the image-path
// table and then the images, one for each path of the image-path table in
// its order, stored under every template of the colour table. A resource
// manager over the package changes to each template and asks for every
// colour, font and image the tables name, also through a second manager.
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "datafiles/Package.h"
#include "platform/image/ImageDecoder.h"
#include "skins/ResourceManager.h"

namespace {

// Templates changed to at most, in the order of the colour table.
const size_t kMaxTemplates = 3;

enum Part { kColorPart, kFontPart, kImagePathPart, kFirstImagePart };

struct Names {
    std::vector<CString> templates;
    std::vector<CString> colors;
    std::vector<CString> fonts;
    std::vector<CString> images;
    std::vector<CString> imagePaths;
};

// The "name" (and, when asked, "path") of every element below the root, at
// any depth.
void CollectNames(const TiXmlElement* element, std::vector<CString>& names,
                  std::vector<CString>* paths) {
    for (; element; element = element->NextSiblingElement()) {
        if (const char* name = element->Attribute("name")) names.emplace_back(name);
        if (const char* path = element->Attribute("path"); path && paths) paths->emplace_back(path);
        CollectNames(element->FirstChildElement(), names, paths);
    }
}

const TiXmlElement* FirstBelowRoot(TiXmlDocument& doc, const std::string& text) {
    doc.Parse(text.c_str());
    const TiXmlElement* root = doc.RootElement();
    return root ? root->FirstChildElement() : nullptr;
}

Names ReadNames(const std::vector<std::string>& tables) {
    Names names;
    TiXmlDocument colors, fonts, images;
    for (const TiXmlElement* skin = FirstBelowRoot(colors, tables[kColorPart]);
         skin && names.templates.size() < kMaxTemplates; skin = skin->NextSiblingElement())
        names.templates.emplace_back(skin->Value());
    if (const TiXmlElement* root = colors.RootElement())
        CollectNames(root->FirstChildElement(), names.colors, nullptr);
    CollectNames(FirstBelowRoot(fonts, tables[kFontPart]), names.fonts, nullptr);
    CollectNames(FirstBelowRoot(images, tables[kImagePathPart]), names.images, &names.imagePaths);
    return names;
}

CString MemberName(const CString& path) {
    CString name(path);
    name.Replace('/', '\\');
    return name;
}

void FillPackage(Package& package, const std::vector<std::string>& parts,
                 const std::vector<std::string>& tables, const Names& names) {
    const char* tableMembers[] = {"skin\\ColorTable.xml", "skin\\FontTable.xml", "skin\\ImageTable.xml"};
    for (int part = kColorPart; part < kFirstImagePart; ++part)
        package.AddMember(tableMembers[part], tables[part].data(), static_cast<DWORD>(tables[part].size()));
    for (const CString& skin : names.templates) {
        for (size_t i = 0; i < names.imagePaths.size() && kFirstImagePart + i < parts.size(); ++i) {
            const std::string& image = parts[kFirstImagePart + i];
            package.AddMember(MemberName("skin\\" + skin + "\\" + names.imagePaths[i]), image.data(),
                              static_cast<DWORD>(image.size()));
        }
    }
    package.Open();
}

void AskForEverything(CResourceManager& manager, const Names& names) {
    for (const CString& name : names.colors) {
        _tagColorItem item(name);
        manager.GetAppColor(&item);
    }
    for (const CString& name : names.fonts) {
        _tagFontItem item(name);
        manager.GetAppFont(&item);
    }
    for (const CString& name : names.images) {
        _tagImageItem item(name);
        manager.GetAppImage(&item);
        manager.GetAppImage(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearImageDecodeLog();
    const std::vector<std::string> parts = SplitParts(data, size);
    std::vector<std::string> tables;
    for (int part = kColorPart; part < kFirstImagePart; ++part)
        tables.push_back(XmlText(part < static_cast<int>(parts.size()) ? parts[part] : ""));
    const Names names = ReadNames(tables);

    Package package;
    FillPackage(package, parts, tables, names);
    CResourceManager manager, asked;
    manager.SetPackagePtr(&package);
    manager.SetResourcePath((FuzzFolder() + "/").c_str());
    asked.AddOtherResourceManager(&manager);
    for (const CString& skin : names.templates) {
        manager.ChangeTemplate(skin);
        AskForEverything(asked, names);
    }
    return 0;
}
