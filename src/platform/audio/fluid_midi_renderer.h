// FluidSynth rendering of a Standard MIDI File into 16-bit stereo samples in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform {

class FluidMidiRenderer {
  public:
    // The SoundFont the game uses (TimGM6mb).
    static std::string DefaultSoundFont();

    // Loads the SoundFont; SoundFontLoaded tells whether that worked.
    explicit FluidMidiRenderer(const std::string& soundFont = DefaultSoundFont(),
                               int sampleRate = 44100);
    ~FluidMidiRenderer();
    FluidMidiRenderer(const FluidMidiRenderer&) = delete;
    FluidMidiRenderer& operator=(const FluidMidiRenderer&) = delete;

    bool SoundFontLoaded() const { return soundFont_ >= 0; }
    int SampleRate() const { return sampleRate_; }

    // Tells whether the bytes are a Standard MIDI File (they begin with its header chunk).
    static bool IsMidiSong(const std::vector<uint8_t>& song);
    // Starts the song, the whole content of a MIDI file, from its beginning; false when it is
    // not a MIDI file or cannot be played.
    bool Start(const std::vector<uint8_t>& song);
    // Silences the synthesiser and drops the song.
    void Stop();
    // Renders at most `frames` stereo frames (interleaved left, right) into `out`; returns the
    // number of frames written, fewer than asked (down to 0) once the song and its short
    // release tail are over.
    size_t Render(int16_t* out, size_t frames);
    // True once the song has ended and its tail was rendered (and when no song plays).
    bool Finished() const { return player_ == nullptr || tailLeft_ == 0; }

  private:
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    int soundFont_ = -1;
    int sampleRate_;
    size_t tailLeft_ = 0;  // frames still rendered after the song's last event
};

}  // namespace platform
