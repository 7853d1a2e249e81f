// Modal message boxes (error, warning, confirmation with OK or Yes/No), and a hook by which
// tests answer them without showing anything.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class MsgDlgType { Error, Warning, Confirmation, Information };
enum class MsgDlgButtons { Ok, YesNo };
enum class ModalResult { None, Ok, Yes, No };

struct MessageBoxRequest {
    std::string Text;  // Windows-1252
    MsgDlgType Type = MsgDlgType::Information;
    MsgDlgButtons Buttons = MsgDlgButtons::Ok;
};

// Shows Text in a modal box with the application's title and waits for the answer: Ok for the
// OK box, Yes or No for the other (closing the box without a choice answers No).
ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons);

// Whether a message box is up: a MessageDlg has been called and has not returned yet. Events
// still arrive while a box is up (its own event loop runs the timers).
bool MessageBoxShown();

// While a responder is installed it answers every message box and nothing is shown.
using MessageBoxResponder = std::function<ModalResult(const MessageBoxRequest& request)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

}  // namespace platform
