// What a pop-up menu reports to: the chosen item, and notices when a menu
// opens, hides or is cancelled. All menu windows share one listener, the one
// given to the most recent CContexMenuWnd::TrackPopupMenu.
#pragma once

#include "common/ZarnFrameExport.h"

class CMenuItemData;

class ZARNFRAME_API IMenuListener {
public:
    // The user chose pItem; called once the whole menu tree has closed, with
    // the item's check or radio state already changed.
    virtual void OnMenuCmd(CMenuItemData* pItem) = 0;
    // A top-level menu is about to be laid out and shown.
    virtual void OnInitPopMenu() {}
    // A menu window has just been hidden (once per window of the tree).
    virtual void OnFinishPopMenu() {}
    // The tree closed without a command: the focus left it, or Escape.
    virtual void OnCancelPopMenu() {}

protected:
    // Listeners are never deleted through this interface, which has no
    // virtual destructor.
    ~IMenuListener() = default;
};
