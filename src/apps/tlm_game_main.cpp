// tlmgame: the adventure game, with its windows on Qt and its sound on Qt Multimedia and
// FluidSynth.
#include <string>
#include <vector>

#include "content/content_classes.h"
#include "engine/game_start.h"
#include "platform/audio/qt_midi_device.h"
#include "platform/audio/qt_wave_device.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    platform::qt::Install(argc, argv);
    std::vector<std::string> params(argv + 1, argv + argc);
    RegisterContentClasses();
    platform::QtWaveDevice waveDevice;
    platform::QtMidiDevice midiDevice;
    return RunGame(waveDevice, midiDevice, params);
}
