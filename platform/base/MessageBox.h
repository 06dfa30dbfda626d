// Message boxes. On the original platform they are modal windows; here one
// handler shows them all. Headless (the default) the message is written to
// standard error, in UTF-8 with its icon kind, and the box is answered with
// its default button (IDOK for MB_OK).
//
// A handler replaces that: tests install a recorder (tests/support/
// MessageBoxRecorder.h), and a handler may run any code while its box is
// "open", such as a nested message loop, and may open further message boxes
// from there: each call runs its own copy of the handler that was installed
// when it started, so installing or removing a handler meanwhile is safe.
#pragma once

#include <functional>

#include "WinTypes.h"

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_ICONHAND 0x00000010
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_APPLMODAL 0x00000000
#define MB_SYSTEMMODAL 0x00001000
#define MB_TASKMODAL 0x00002000
#define MB_TYPEMASK 0x0000000F
#define MB_ICONMASK 0x000000F0
#define MB_DEFMASK 0x00000F00

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

struct MessageBoxRequest {
    const char* text;  // GBK, never null
    UINT type;         // MB_ buttons, icon and default button
    UINT helpId;
};

// Shows the box and returns the button that closed it (IDOK, IDYES, ...).
// A null text shows an empty message.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

// Returns the answer (ID...), run for every box from now on.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs handler and returns the one that it replaces; an empty handler
// is the headless default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The id of the default button of a box of this type: the first button of
// its set unless MB_DEFBUTTON2 or MB_DEFBUTTON3 names another one there.
int GetDefaultMessageBoxAnswer(UINT type);
