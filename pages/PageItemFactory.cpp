/*
 * Turns a kind and a class name into a new item. Sets and groups ignore the class name; splitter
 * lines and blocks go through virtual creators that ask the hook, and are then registered with the
 * page.
 */
#include "PageItemFactory.h"

#include "BlockWnd.h"
#include "ItemGroup.h"
#include "ItemSet.h"
#include "Page.h"
#include "SplitterLine.h"

CPageItem* CPageItemFactory::CreatePageItem(_PageItemType eType, const char* className,
                                            CPage* page, CPageItem* parent) {
    switch (eType) {
        case PAGEITEM_ITEMGROUP:
            return new CItemGroup(page, parent);
        case PAGEITEM_ITEMSET:
            return new CItemSet(page, parent);
        case PAGEITEM_SPLITTER: {
            CSplitterLine* line = CreateSplitterLine(className, page, parent);
            if (page && line) page->AddSplitterLine(line);
            return line;
        }
        case PAGEITEM_BLOCK: {
            CBlockWnd* block = CreateBlock(className, page, parent);
            if (!block) return nullptr;
            if (page) page->AddBlock(block);
            return block;
        }
        default:
            return nullptr;
    }
}

CSplitterLine* CPageItemFactory::CreateSplitterLine(const char* className, CPage* page,
                                                    CPageItem* parent) {
    if (m_pName2Object) {
        if (CSplitterLine* line = m_pName2Object->Name2SplitterLine(className, page, parent))
            return line;
    }
    // Reached without a hook or when the hook gives null, so an unknown class name still yields a
    // working line.
    return new CSplitterLine(page, parent);
}

CBlockWnd* CPageItemFactory::CreateBlock(const char* className, CPage* page, CPageItem* parent) {
    // Blocks have no plain fallback: without a hook the result is null.
    if (!m_pName2Object) return nullptr;
    CBlockWnd* block = m_pName2Object->Name2BlockWnd(className, page, parent);
    // The block gets its context here, before CreatePageItem adds it to the page.
    if (block && page) block->SetContext(page->GetContext());
    return block;
}
