/*
 * Sends a message box to the installed handler or, when there is none, to standard error.
 * AfxMessageBox builds the request and calls a copy of the handler; ShowOnStandardError is the
 * fallback and answers through GetDefaultMessageBoxAnswer. That function indexes the list from
 * Buttons, so the order within each list matters.
 */
#include "MessageBox.h"

#include <cstdio>
#include <string>
#include <vector>

#include "CodePage.h"

namespace {

// Never destroyed: a box may be shown from another static's destructor.
MessageBoxHandler& InstalledHandler() {
    static MessageBoxHandler* handler = new MessageBoxHandler;
    return *handler;
}

std::vector<int> Buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

const char* IconKind(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return "error";
        case MB_ICONQUESTION: return "question";
        case MB_ICONWARNING: return "warning";
        case MB_ICONINFORMATION: return "information";
        default: return "message";
    }
}

int ShowOnStandardError(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[message box, %s] %s\n", IconKind(request.type),
                 GbkToUtf8(request.text).c_str());
    std::fflush(stderr);
    return GetDefaultMessageBoxAnswer(request.type);
}

}  // namespace

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
    // The request holds the caller's pointer, so a handler that keeps the text for later must copy
    // it.
    const MessageBoxRequest request{text ? text : "", type, helpId};
    // A copy, so that the handler may be replaced while this box is open.
    const MessageBoxHandler handler = InstalledHandler();
    return handler ? handler(request) : ShowOnStandardError(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // A moved-from std::function has an unspecified state, so the assignment that follows must
    // come before any other use.
    MessageBoxHandler previous = std::move(InstalledHandler());
    InstalledHandler() = std::move(handler);
    return previous;
}

int GetDefaultMessageBoxAnswer(UINT type) {
    const std::vector<int> buttons = Buttons(type);
    // MB_DEFBUTTON2 (0x100) shifts to index 1, which for MB_YESNO is IDNO. MB_DEFBUTTON3 gives 2,
    // past the end of a two-button set, and falls back to the first button.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}
