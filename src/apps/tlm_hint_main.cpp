// TLMHint: the hint browser. One copy runs at a time; a second start brings it to the front.
#include <QApplication>

#include "hint/qt/form_tlm_hint.h"
#include "hint/qt/hint_instance.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TLMHint");
    QApplication::setStyle("Fusion");

    TFormTLMHint* form = nullptr;
    if (!ClaimHintInstance(
            "VIDUD",
            [&form]() {
                if (form) form->AppMessage();
            },
            &app))
        return 0;

    TFormTLMHint window(platform::CurrentDir(), platform::ProgramDir());
    form = &window;
    window.show();
    const int result = app.exec();
    form = nullptr;
    return result;
}
