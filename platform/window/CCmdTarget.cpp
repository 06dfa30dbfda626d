/*
 * Finds the handler entry for a message by searching a chain of static message maps. The virtual
 * GetMessageMap gives the first map and pfnGetBaseMap leads to the next, until the root map here
 * ends the walk.
 */
#include "platform/window/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message,
                                            UINT code, UINT id) {
    // A null pfn ends the table, so every table needs such a closing entry.
    for (const AFX_MSGMAP_ENTRY* entry = entries; entry->pfn; ++entry) {
        if (entry->nMessage != message) continue;
        if (message != WM_COMMAND) return entry;
        // An entry can serve a range of ids: with nID 100 and nLastID 105, id 103 matches if the
        // code does too.
        if (entry->nCode == code && id >= entry->nID && id <= entry->nLastID) return entry;
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, code, id))
            return entry;
    }
    return nullptr;
}
