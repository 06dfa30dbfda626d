/*
 * Turns the child elements of a template's set or group into page items. A caller fetches the
 * page's factories once, maps each child's tag to a kind, has MakeChildItem build the item and
 * then passes it to ReadChildItem with the same kind. For a nested set ReadChildItem leads back
 * into CreateSetItems, so a whole tree is built by recursion.
 */
#include "ItemReading.h"

#include <tinyxml.h>

#include "BlockWnd.h"
#include "ItemGroup.h"
#include "ItemSet.h"
#include "Page.h"
#include "PageFactory.h"
#include "SplitterLine.h"
#include "TemplateParameters.h"

std::vector<CPageItemFactory*> PageItemFactoriesOf(CPage* page) {
    std::vector<CPageItemFactory*> factories;
    CPageFactory* pageFactory = page ? page->GetPageFactory() : nullptr;
    if (!pageFactory || !pageFactory->GetPageItemFactory()) return factories;
    // The default factory has to stay at index 0, because MakeChildItem chooses the parent by
    // position.
    factories.push_back(pageFactory->GetPageItemFactory());
    pageFactory->GetOtherPageItemFactory(factories);
    return factories;
}

_PageItemType ItemKindOfTag(const char* tag) {
    CString name(tag);
    if (name.CompareNoCase("block") == 0) return PAGEITEM_BLOCK;
    if (name.CompareNoCase("itemset") == 0) return PAGEITEM_ITEMSET;
    if (name.CompareNoCase("itemgroup") == 0) return PAGEITEM_ITEMGROUP;
    if (name.CompareNoCase("splitter") == 0) return PAGEITEM_SPLITTER;
    return PAGEITEM_BASE;
}

CPageItem* MakeChildItem(const std::vector<CPageItemFactory*>& factories, _PageItemType kind,
                         TiXmlElement* element, CPage* page, CPageItem* defaultParent,
                         CPageItem* otherParent) {
    CString className(element->Attribute("class"));
    // The search stops at the first factory that returns an item, so a later factory can add
    // classes but not replace one the default factory makes.
    for (size_t i = 0; i < factories.size(); ++i) {
        CPageItem* parent = i == 0 ? defaultParent : otherParent;
        if (CPageItem* item = factories[i]->CreatePageItem(kind, className, page, parent))
            return item;
    }
    return nullptr;
}

namespace {

// Hands a block or splitter line the parameters of its element's
// `parameters` child; a block also takes its menu description from there.
void ApplyItemParameters(CPageItem* item, TiXmlElement* element) {
    TiXmlElement* parameters = FirstParametersElement(element);
    if (!parameters) return;
    if (item->IsBlock()) {
        CBlockWnd* block = static_cast<CBlockWnd*>(item);
        TiXmlElement* menu = nullptr;
        ParamMap params = CollectParameters(parameters, true, &menu);
        if (menu) block->SetMenuXmlElement(menu);
        block->SetParamers(params);
    } else if (item->IsSplitterLine()) {
        static_cast<CSplitterLine*>(item)->SetParamers(CollectParameters(parameters, false, nullptr));
    }
}

}  // namespace

void ReadChildItem(CPageItem* item, _PageItemType kind, TiXmlElement* element) {
    // The item's own attributes come first, so a set knows its direction before its children are
    // made. The casts below rely on kind alone: a factory asked for a set must return a CItemSet,
    // and one asked for a group a CItemGroup.
    item->ReadProperty(element);
    if (kind == PAGEITEM_ITEMSET)
        static_cast<CItemSet*>(item)->CreateSetItems(element);
    else if (kind == PAGEITEM_ITEMGROUP)
        static_cast<CItemGroup*>(item)->CreateGroupItems(element);
    else
        ApplyItemParameters(item, element);
}
