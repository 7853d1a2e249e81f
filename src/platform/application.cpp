// The application object: title, message loop and its events.
#include "platform/application.h"

#include "platform/cp1252.h"
#include "platform/form.h"
#include "platform/screen.h"
#include "platform/window_backend.h"

namespace platform {

namespace {
// Held in a function-local static, so the state exists on first use; the handlers stay empty until
// set.
struct AppState {
    std::string title;
    std::function<void()> idle;
    std::function<void()> activate;
};
AppState& App() {
    static AppState state;
    return state;
}
}  // namespace

void SetApplicationTitle(const std::string& title) {
    App().title = title;
    // The stored title stays Windows-1252 and only the back end gets UTF-8. Without a back end,
    // only the stored copy changes.
    if (HasWindowBackend()) GetWindowBackend().SetApplicationTitle(Cp1252ToUtf8(title));
}

const std::string& ApplicationTitle() {
    return App().title;
}

void ProcessMessages() {
    // Forms are checked for pending changes before the back end handles its queue.
    AfterEvent();
    GetWindowBackend().ProcessMessages();
}

void RunApplication() {
    GetWindowBackend().Run();
}
void TerminateApplication() {
    if (HasWindowBackend()) GetWindowBackend().Quit();
}

void SetIdleHandler(std::function<void()> handler) {
    App().idle = std::move(handler);
}
void SetActivateHandler(std::function<void()> handler) {
    App().activate = std::move(handler);
}

void NotifyIdle() {
    if (App().idle) App().idle();
    AfterEvent();
}

void NotifyActivate() {
    if (App().activate) App().activate();
    AfterEvent();
}

void AfterEvent() {
    // The loop walks a local copy, so forms added or removed during CheckChanges do not disturb
    // it.
    std::vector<Form*> forms = Screen::Forms();
    for (Form* form : forms) form->CheckChanges();
}

}  // namespace platform
