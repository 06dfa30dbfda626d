// The menu descriptions of page templates: a "menu" element whose
// "menuitem" and "separator" children (tags in any letter case) become the
// items of an owner-drawn pop-up menu, a menuitem's own children its
// sub-menu, to any depth. Pages and blocks read them with two sets of rules,
// each into the one context menu it owns.
#pragma once

#include "platform/base/Geometry.h"

class CContexMenuWnd;
class CMenuItemData;
class CResourceManager;
class CWnd;
class IMenuListener;
class TiXmlElement;

struct MenuReadingRules {
    // The attribute whose text "true" (any case) makes a check item start
    // checked.
    const char* checkedAttribute;
    // Whether a separator takes the text of its "id" attribute as id; else
    // its id is empty.
    bool separatorIds;
    // Gives the images of icon items; none leaves them without an image.
    CResourceManager* resources;
};

// Adds the items of element's children to pParentItem's sub-menu, or to the
// top level of menu when pParentItem is null.
void AddMenuDescriptionItems(TiXmlElement* element, CMenuItemData* pParentItem,
                             CContexMenuWnd* menu, const MenuReadingRules& rules);

// Destroys the menu's window when it exists, deletes the menu and clears
// the pointer; nothing for a null pointer.
void ReleaseContextMenu(CContexMenuWnd*& menu);

// Releases the menu and makes a new one with its window under parent; false
// when that window cannot be made (the new menu stays, without a window).
bool RenewContextMenu(CContexMenuWnd*& menu, CWnd* parent);

// Whether the menu exists and has its window.
bool HasMenuWindow(CContexMenuWnd* menu);

// Opens the menu at pt, given in owner's client coordinates, for listener;
// false, with nothing done, when the menu has no window.
bool OpenContextMenuAt(CContexMenuWnd* menu, CWnd* owner, CPoint pt, IMenuListener* listener);

// The menus share one listener: a page or block that goes must not stay it.
void ForgetMenuListener(IMenuListener* listener);
