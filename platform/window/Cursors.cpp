// The shared system cursors and icons. They are static objects, never
// destroyed; LoadCursor gives them for a null or a module instance alike.
#include "platform/window/WindowSystem.h"

using namespace window_system;

namespace {

// A shared cursor or icon: its handle is the address of its entry.
struct SharedImage {
    UINT id;
};

SharedImage g_cursors[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32642}, {32643},
                           {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651}};

SharedImage g_icons[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32517}, {32518}};

template <size_t N>
SharedImage* FindShared(SharedImage (&table)[N], LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    UINT id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    for (SharedImage& entry : table)
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace

namespace window_system {

UINT SystemCursorId(HCURSOR cursor) {
    for (SharedImage& entry : g_cursors)
        if (reinterpret_cast<HCURSOR>(&entry) == cursor) return entry.id;
    return 0;
}

}  // namespace window_system

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    if (System::Get().failLoadCursor) return nullptr;
    return reinterpret_cast<HCURSOR>(FindShared(g_cursors, name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    System& system = System::Get();
    HCURSOR previous = system.cursor;
    system.cursor = cursor;
    return previous;
}

HCURSOR GetCursor() { return System::Get().cursor; }

BOOL DestroyCursor(HCURSOR cursor) { return cursor ? TRUE : FALSE; }

int ShowCursor(BOOL show) {
    System& system = System::Get();
    system.cursorShowCount += show ? 1 : -1;
    return system.cursorShowCount;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(FindShared(g_icons, name)); }

BOOL DestroyIcon(HICON icon) { return icon ? TRUE : FALSE; }
