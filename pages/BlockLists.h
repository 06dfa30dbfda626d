// Collecting the blocks of a part of the item tree, and telling which of
// them are on the screen.
#pragma once

#include <vector>

class CBlockWnd;
class CPageItem;

// Appends to out the item itself when it is a block, or every block below it
// when it is an item set or an item group, visible or not, in depth-first
// document order.
void AppendAllBlocks(CPageItem* item, std::vector<CBlockWnd*>& out);

// The same for each of children but owner itself, in order.
void AppendAllBlocksOfChildren(const std::vector<CPageItem*>& children, const CPageItem* owner,
                               std::vector<CBlockWnd*>& out);

// Whether the block may be offered input or asked for data: shown as an
// item, with a window that is visible on the screen.
bool IsShownOnScreen(CBlockWnd* block);
