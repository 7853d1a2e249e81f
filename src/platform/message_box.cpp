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

int openBoxes = 0;

// Counts one box from the call until it returns, also when it fails.
class OpenBox {
  public:
    OpenBox() { ++openBoxes; }
    ~OpenBox() { --openBoxes; }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};
}  // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) {
    Responder() = std::move(responder);
}

ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons) {
    MessageBoxRequest request{text, type, buttons};
    const OpenBox open;
    if (Responder()) return Responder()(request);
    return GetWindowBackend().ShowMessageBox(request, Cp1252ToUtf8(ApplicationTitle()));
}

bool MessageBoxShown() {
    return openBoxes > 0;
}

}  // namespace platform
