// Page-item factories make the items of a page template by kind and class
// name. Item sets and item groups are always the library's own; blocks are
// made only by a host hook that knows their class name, splitter lines by
// the hook when it knows the name and as plain lines otherwise.
#pragma once

#include "pages/PageItem.h"

class CBlockWnd;
class CSplitterLine;

// The host's hook from class names to its own blocks and splitter lines.
// Both give null for a class name that is not the host's.
class ZARNFRAME_API IPageItemName2Object {
public:
    virtual CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) = 0;
    virtual CSplitterLine* Name2SplitterLine(const char* className, CPage* page,
                                             CPageItem* parent) = 0;
};

class ZARNFRAME_API CPageItemFactory {
public:
    CPageItemFactory() = default;
    virtual ~CPageItemFactory() = default;

    // Makes one item of the kind and registers a block or splitter line with
    // the page; null when nothing was made. A block is returned as its
    // page-item part.
    CPageItem* CreatePageItem(_PageItemType eType, const char* className, CPage* page,
                              CPageItem* parent);

    virtual CSplitterLine* CreateSplitterLine(const char* className, CPage* page,
                                              CPageItem* parent);
    virtual CBlockWnd* CreateBlock(const char* className, CPage* page, CPageItem* parent);

    void SetName2Object(IPageItemName2Object* hook) { m_pName2Object = hook; }
    IPageItemName2Object* GetName2Object() { return m_pName2Object; }

protected:
    IPageItemName2Object* m_pName2Object = nullptr;
};
