#include "BlockWnd.h"

// Menus are not read from templates yet: a block's menu description builds
// nothing.
void CBlockWnd::_CreateMenu(void* xmlElement) {}
