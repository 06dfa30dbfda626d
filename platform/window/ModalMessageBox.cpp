// A message box is modal: while it is open the window system's messages go
// on (timers, paints, posted messages). Headless, a box is open only for
// as long as the messages that wait take to run; then it is answered as
// the base layer answers it. A handler installed later (a test's recorder)
// replaces this one and decides for itself whether to run the loop.
#include "platform/base/MessageBox.h"
#include "platform/window/CWinApp.h"

namespace {

int ShowModal(const MessageBoxRequest& request) {
    AfxPumpMessagesUntilIdle();
    // Answer with the base layer's own headless box: this handler steps
    // aside for that one call.
    MessageBoxHandler self = SetMessageBoxHandler(nullptr);
    int answer = AfxMessageBox(request.text, request.type, request.helpId);
    SetMessageBoxHandler(std::move(self));
    return answer;
}

struct ModalBoxInstaller {
    ModalBoxInstaller() { SetMessageBoxHandler(ShowModal); }
} g_modalBoxInstaller;

}  // namespace
