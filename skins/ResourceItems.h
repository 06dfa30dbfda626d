// Fonts and images asked for by name: the holder sets the name, and the
// resource manager fills in what it resolves for it. The pointers belong
// to the manager (fonts) and to the current skin template (images); holders
// ask again after a change of template.
#pragma once

#include "ColorItem.h"
#include "platform/graphics/CGdiObject.h"
#include "platform/image/CImage.h"

struct ZARNFRAME_API _tagFontItem {
    _tagFontItem() = default;
    explicit _tagFontItem(const char* name) : m_strName(name) {}

    CFont* m_pFont = nullptr;
    CString m_strName;
};

struct ZARNFRAME_API _tagImageItem {
    _tagImageItem() = default;
    explicit _tagImageItem(const char* name) : m_strName(name) {}

    CString m_strName;
    ATL::CImage* m_pImage = nullptr;
};
