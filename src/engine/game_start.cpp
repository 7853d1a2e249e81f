#include "engine/game_start.h"

#include <optional>

#include "core/exceptions.h"
#include "core/util.h"
#include "engine/engine_classes.h"
#include "engine/form_tlm.h"
#include "engine/locate_data_files.h"
#include "engine/world.h"
#include "platform/application.h"
#include "platform/exception.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/single_instance.h"

namespace {

constexpr uint16_t kMonochrome = 1024;
constexpr uint16_t kSixteenColours = 1025;
constexpr uint16_t kDamagedArchive = 1026;

}  // namespace

std::unique_ptr<TFormTLM> StartGame(platform::WaveDevice& WaveDevice,
                                    platform::MidiDevice& MidiDevice,
                                    const std::vector<std::string>& Params, int& ExitCode) {
    ExitCode = 0;
    // Every message box, from the first check on, carries the game's title.
    platform::SetApplicationTitle(kGameTitle);
    // The display: one plane of this many bits per pixel.
    const int colourBits = platform::Screen::BitsPerPixel();
    if (colourBits == 1) {
        platform::MessageDlg(LoadStr(kMonochrome), platform::MsgDlgType::Error,
                             platform::MsgDlgButtons::Ok);
        ExitCode = 1;
        return nullptr;
    }
    if (colourBits == 4 &&
        platform::MessageDlg(LoadStr(kSixteenColours), platform::MsgDlgType::Warning,
                             platform::MsgDlgButtons::YesNo) != platform::ModalResult::Yes)
        return nullptr;

    // A copy already running is brought to the front; this one ends without a window.
    if (!platform::ClaimSingleInstance(kInstanceMessage, [] {
            if (FormTLM) FormTLM->BringWindowToFront();
        }))
        return nullptr;

    if (!LocateDataFiles()) {
        ExitCode = 1;
        return nullptr;
    }

    platform::Randomize();
    RegisterEngineClasses();
    auto form = std::make_unique<TFormTLM>(WaveDevice, MidiDevice, Params);
    std::optional<std::string> failure;
    try {
        form->FormCreate();
    } catch (const XB7Exception&) {
        // The pictures cannot be read (a truncated or damaged file, a picture missing from it).
        failure = LoadStr(kDamagedArchive);
    } catch (const std::exception& e) {
        // A world script that cannot be loaded ends the game here.
        failure = e.what();
    }
    if (failure) {
        platform::MessageDlg(*failure, platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
        ExitCode = 1;
        return nullptr;
    }
    // The first room could not be entered (the script names none, or no such room): the reason
    // has been shown.
    if (!World || !World->CurrentRoom) {
        ExitCode = 1;
        return nullptr;
    }
    form->Show();
    return form;
}

int RunGame(platform::WaveDevice& WaveDevice, platform::MidiDevice& MidiDevice,
            const std::vector<std::string>& Params) {
    int exitCode = 0;
    std::unique_ptr<TFormTLM> form = StartGame(WaveDevice, MidiDevice, Params, exitCode);
    if (!form) return exitCode;
    platform::RunApplication();
    form.reset();
    return exitCode;
}
