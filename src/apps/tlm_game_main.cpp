// tlmgame: the adventure game, with its windows on Qt and its sound on Qt Multimedia and
// FluidSynth.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "content/content_classes.h"
#include "engine/game_start.h"
#include "platform/audio/qt_midi_device.h"
#include "platform/audio/qt_wave_device.h"
#include "platform/player_folder.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    platform::qt::Install(argc, argv);
    // The installed command started outside a game install: the game plays in the player's own
    // folder, which keeps the saved games.
    if (std::getenv("TLM_PLAYER_FOLDER")) {
        ::unsetenv("TLM_PLAYER_FOLDER");
        if (const std::optional<platform::FolderFailure> failure = platform::EnterPlayerFolder()) {
            platform::qt::ShowStartFailure(
                kGameTitle, "The game cannot make the folder for its saved games, \"" +
                                failure->Folder + "\": " + failure->Reason +
                                ". Please set XDG_DATA_HOME or HOME to a folder you may write to.");
            return 1;
        }
    }
    std::vector<std::string> params(argv + 1, argv + argc);
    RegisterContentClasses();
    platform::QtWaveDevice waveDevice;
    platform::QtMidiDevice midiDevice;
    return RunGame(waveDevice, midiDevice, params);
}
