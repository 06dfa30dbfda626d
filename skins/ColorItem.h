// A skin colour asked for by name: the holder sets the name once, and the
// resource manager fills in the colour it resolves for it.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/CString.h"

// What a colour look-up gives for a name that no table holds, and what a
// colour record holds before it is resolved.
inline constexpr COLORREF SKIN_COLOR_NOT_FOUND = 0xFF00FF;

struct ZARNFRAME_API _tagColorItem {
    _tagColorItem() = default;
    explicit _tagColorItem(const char* name) : m_strName(name) {}

    CString m_strName;
    COLORREF m_clrColor = SKIN_COLOR_NOT_FOUND;
};
