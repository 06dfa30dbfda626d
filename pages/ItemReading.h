// What item sets and item groups share when they make their children from
// the child elements of their template element.
#pragma once

#include <vector>

#include "pages/PageItem.h"

class CPageItemFactory;
class TiXmlElement;

// The page's page-item factories in the order they are asked: the default
// one first, then the host's further ones. Empty when the page has no page
// factory or that factory no default page-item factory.
std::vector<CPageItemFactory*> PageItemFactoriesOf(CPage* page);

// The kind of item a child element's tag names, compared without case;
// PAGEITEM_BASE for any other tag.
_PageItemType ItemKindOfTag(const char* tag);

// Asks the factories in order for an item of the element's kind and class:
// the default factory with defaultParent, the others with otherParent. Null
// when none makes it.
CPageItem* MakeChildItem(const std::vector<CPageItemFactory*>& factories, _PageItemType kind,
                         TiXmlElement* element, CPage* page, CPageItem* defaultParent,
                         CPageItem* otherParent);

// Reads a newly made item from its element: its attributes, then the
// children of a set or a group, or the parameters of a block or a line.
void ReadChildItem(CPageItem* item, _PageItemType kind, TiXmlElement* element);

