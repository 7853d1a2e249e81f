// Modal message boxes and the test hook that answers them.
#include "platform/message_box.h"

#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/window_backend.h"

namespace platform {

namespace {
MessageBoxResponder& Responder() {
    static MessageBoxResponder responder;
    return responder;
}
}  // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) {
    Responder() = std::move(responder);
}

ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons) {
    MessageBoxRequest request{text, type, buttons};
    if (Responder()) return Responder()(request);
    return GetWindowBackend().ShowMessageBox(request, Cp1252ToUtf8(ApplicationTitle()));
}

}  // namespace platform
