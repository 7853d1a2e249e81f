#include "hint/qt/hint_program.h"

#include <QApplication>

#include "hint/qt/form_tlm_hint.h"
#include "platform/files.h"
#include "platform/single_instance.h"

int RunHintBrowser() {
    QApplication::setApplicationName("TLMHint");
    QApplication::setStyle("Fusion");
    // The browser ends when its window (the last one) closes.
    QApplication::setQuitOnLastWindowClosed(true);

    // The instance socket is named after the mutex of the single-instance rule.
    TFormTLMHint* form = nullptr;
    if (!platform::ClaimSingleInstance("VIDUD", [&form]() {
            if (form) form->AppMessage();
        })) {
        return 0;
    }

    TFormTLMHint window(platform::CurrentDir(), platform::ProgramDir());
    form = &window;
    window.show();
    const int result = QApplication::exec();
    form = nullptr;
    // A hint file that could not be read closed the window at once: a failed start.
    return window.LinesLoaded ? result : 1;
}
