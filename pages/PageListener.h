// How a page tells its controller that it was shown or switched a group.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/base/WinTypes.h"

class ZARNFRAME_API IPageListener {
public:
    virtual ~IPageListener() = default;
    virtual void OnShowPage(const char* pageName) = 0;
    virtual void OnActivePageGroup(const char* pageName, DWORD groupID) = 0;
};
