// MIDI sequencer: plays one Standard MIDI File at a time and reports the end of the song.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// Raised by a sequencer that cannot open, play, stop or close a song.
class MidiError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest song file that is played: many times the longest tune. A larger file is not
// opened, and the song is silent as a missing one is.
constexpr uint64_t kMaxSongFileSize = 8u << 20;

enum class MidiMode { NotOpen, Stopped, Playing };

// One sequencer: closed, open and stopped, or playing. A song that plays to its end is stopped
// and stays open.
class MidiSequencer {
  public:
    virtual ~MidiSequencer() = default;
    // Opens the file (waiting until it is loaded): a regular file of at most kMaxSongFileSize
    // bytes; raises MidiError when it cannot.
    virtual void Open(const std::string& path) = 0;
    // Plays the open song from its current position; with notifyAtEnd, the notification handler
    // runs when the song has played to its end. That notification arrives later, as an event
    // of the UI thread; it is dropped when the song was stopped or closed first.
    virtual void Play(bool notifyAtEnd) = 0;
    virtual void Stop() = 0;
    // Closes the song (nothing when none is open).
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual MidiMode Mode() const = 0;
    virtual void SetNotifyHandler(std::function<void()> handler) = 0;
};

class MidiDevice {
  public:
    virtual ~MidiDevice() = default;
    // True when a MIDI output exists: an audio output and a SoundFont that loads.
    virtual bool DevicePresent() = 0;
    // Makes a sequencer; only called when DevicePresent.
    virtual std::unique_ptr<MidiSequencer> CreateSequencer() = 0;
};

}  // namespace platform
