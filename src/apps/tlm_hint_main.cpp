// TLMHint: the hint browser. One copy runs at a time; a second start brings it to the front.
#include "hint/qt/hint_program.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    platform::qt::Install(argc, argv);
    return RunHintBrowser();
}
