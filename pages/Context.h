// The host's context: an object the host derives and gives the controller,
// which hands it to every page it makes; each page hands it to its blocks.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/WinTypes.h"

class ZARNFRAME_API CContext {
public:
    CContext() = default;
    CContext(const CContext&) {}
    CContext& operator=(const CContext&) { return *this; }
    virtual ~CContext() = default;

    // A name the host gives its context, for its own use; the library never
    // asks for it.
    virtual const char* GetContextName() = 0;
    // The page's goods id, before the page's blocks receive it; the result
    // is the host's and is not used.
    virtual BOOL SetGoods(DWORD goodsID) = 0;
};
