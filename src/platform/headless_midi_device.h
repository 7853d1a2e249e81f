// MIDI device double for tests: records every call and lets the test end the song and deliver
// the end-of-song notification.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi_device.h"

namespace platform {

class HeadlessMidiDevice : public MidiDevice {
  public:
    // What the test can change.
    bool present = true;
    bool failOpen = false;  // Open raises MidiError
    bool failPlay = false;  // Play raises MidiError

    bool DevicePresent() override;
    std::unique_ptr<MidiSequencer> CreateSequencer() override;

    // Every call in order: "present", "create", "open <path>", "play", "play notify", "stop",
    // "close".
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    std::string CallText() const;

    MidiMode Mode() const { return mode_; }
    const std::string& OpenPath() const { return path_; }
    int Sequencers() const { return sequencers_; }

    // The playing song reaches its end: it stops (staying open) and, when a notification was
    // asked for, queues it. False when nothing plays.
    bool EndSong();
    // Delivers the oldest queued notification; false when none is queued.
    bool DeliverNotify();
    size_t PendingNotify() const { return pending_.size(); }

  private:
    class Sequencer;
    std::vector<std::string> calls_;
    MidiMode mode_ = MidiMode::NotOpen;
    std::string path_;
    bool notify_ = false;
    int serial_ = 0;  // changes on every stop and close; queued notifications of older songs drop
    int sequencers_ = 0;
    std::function<void()> handler_;
    std::deque<int> pending_;
};

}  // namespace platform
