// The data-file load: the input as a stored file without a valid key (the
// check must refuse it before TinyXML sees it), and signed with a valid key
// (loaded, parsed, saved again and reloaded).
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "datafiles/ApplicationName.h"
#include "datafiles/DataFile.h"
#include "datafiles/IntegrityKey.h"

namespace {

const std::string& StoredPath() {
    static const std::string path = FuzzFile("data.xdat");
    return path;
}

const std::string& PlainName() {
    static const std::string name = FuzzFile("data.xml");
    return name;
}

void Load(const CString& stored) {
    WriteFuzzFile(StoredPath(), stored.str());
    TiXmlDocument doc;
    if (!LoadDataFile(&doc, PlainName().c_str())) return;
    SaveDataFile(&doc, PlainName().c_str());
    TiXmlDocument saved;
    LoadDataFile(&saved, PlainName().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString text(XmlFileText(bytes));
    _tagProtectContext context;
    CheckXmlText(text, context.m_strSalt, GetApplicationName());
    Load(text);
    Load(SignXmlText(GetApplicationName(), text, context));
    return 0;
}
