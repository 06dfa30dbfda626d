/*
 * Flattens part of the item tree into a list of blocks; an item group answers by calling
 * AppendAllBlocksOfChildren, which brings the walk back here for each child.
 */
#include "BlockLists.h"

#include "BlockWnd.h"
#include "ItemGroup.h"
#include "ItemSet.h"

void AppendAllBlocks(CPageItem* item, std::vector<CBlockWnd*>& out) {
    if (item->IsItemSet())
        static_cast<CItemSet*>(item)->GetAllBlocks(out);
    else if (item->IsGroup())
        static_cast<CItemGroup*>(item)->GetAllBlocks(out);
    else if (item->IsBlock())
        out.push_back(static_cast<CBlockWnd*>(item));
}

void AppendAllBlocksOfChildren(const std::vector<CPageItem*>& children, const CPageItem* owner,
                               std::vector<CBlockWnd*>& out) {
    // Null entries are skipped, and so is the owner: a group listed among its own children would
    // recurse without end.
    const size_t count = children.size();
    for (size_t i = 0; i < count; ++i) {
        if (children[i] && children[i] != owner) AppendAllBlocks(children[i], out);
    }
}

// A block that was never shown has no window yet, so the handle is tested before the window is
// asked.
bool IsShownOnScreen(CBlockWnd* block) {
    return block->IsVisible() && ::IsWindow(block->m_hWnd) && block->IsWindowVisible();
}
