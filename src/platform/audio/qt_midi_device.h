// MIDI sequencer on FluidSynth with the TimGM6mb SoundFont, played through Qt Multimedia.
#pragma once

#include <memory>
#include <string>

#include "platform/midi_device.h"

namespace platform {

class FluidMidiRenderer;

class QtMidiDevice : public MidiDevice {
  public:
    explicit QtMidiDevice(std::string soundFont = "");  // empty: the default SoundFont
    ~QtMidiDevice() override;
    // True when a Qt application runs, the system has an audio output and the SoundFont loads
    // (it is loaded once, the first time this is asked with an output present).
    bool DevicePresent() override;
    std::unique_ptr<MidiSequencer> CreateSequencer() override;

  private:
    std::string soundFont_;
    std::shared_ptr<FluidMidiRenderer> renderer_;
    bool tried_ = false;
};

}  // namespace platform
