// Inside the window system: how windows and their CWnd objects meet. The
// window system calls these; CWnd befriends the class.
#pragma once

#include "platform/window/WinUser.h"

class CWnd;

class WindowObjectLink {
public:
    // Runs the object's WindowProc with the message recorded as the one
    // being dispatched (for Default), restoring the previous one after.
    static LRESULT Dispatch(CWnd* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The object whose CreateEx is creating a window, taken once: the first
    // window created from then on belongs to it.
    static CWnd* TakePendingCreation();
    static void Attach(CWnd* object, HWND hwnd, WNDPROC superProc);
    // After WM_NCDESTROY: clears m_hWnd and runs PostNcDestroy.
    static void AfterNcDestroy(CWnd* object);
    static CWnd* NewTemporary(HWND hwnd);
    static void DeleteTemporary(CWnd* object);
};

// Deletes the temporary CWnd objects that FromHandle made; the message loop
// calls it when it goes idle.
void AfxDeleteTemporaryWindowObjects();
