/*
 * Simulates one MIDI song inside the device and logs every call as text. Each Sequencer forwards
 * Open, Play, Stop and Close to its owning HeadlessMidiDevice, so all sequencers share one mode,
 * path, handler and serial. EndSong queues the current serial only when Play asked for
 * notification. DeliverNotify drops queued entries whose serial no longer matches, because each
 * Stop and Close increments it.
 */
#include "platform/headless_midi_device.h"

namespace platform {

class HeadlessMidiDevice::Sequencer : public MidiSequencer {
  public:
    explicit Sequencer(HeadlessMidiDevice& device) : d_(device) {}
    // A sequencer destroyed while a song is open closes it, which logs "close".
    ~Sequencer() override {
        if (d_.mode_ != MidiMode::NotOpen) Close();
    }
    void Open(const std::string& path) override {
        d_.calls_.push_back("open " + path);
        // The call is logged before any failure check, so failed calls appear in Calls too.
        if (d_.failOpen) throw MidiError("cannot open " + path);
        if (d_.mode_ != MidiMode::NotOpen) throw MidiError("a song is already open");
        d_.path_ = path;
        d_.mode_ = MidiMode::Stopped;
    }
    void Play(bool notifyAtEnd) override {
        d_.calls_.push_back(notifyAtEnd ? "play notify" : "play");
        if (d_.failPlay) throw MidiError("cannot play");
        if (d_.mode_ == MidiMode::NotOpen) throw MidiError("no song is open");
        d_.mode_ = MidiMode::Playing;
        d_.notify_ = notifyAtEnd;
    }
    void Stop() override {
        d_.calls_.push_back("stop");
        if (d_.mode_ == MidiMode::Playing) d_.mode_ = MidiMode::Stopped;
        // The serial increments even when nothing plays, so any queued notification is voided.
        ++d_.serial_;
    }
    void Close() override {
        d_.calls_.push_back("close");
        d_.mode_ = MidiMode::NotOpen;
        d_.path_.clear();
        ++d_.serial_;
    }
    bool IsOpen() const override { return d_.mode_ != MidiMode::NotOpen; }
    MidiMode Mode() const override { return d_.mode_; }
    void SetNotifyHandler(std::function<void()> handler) override {
        d_.handler_ = std::move(handler);
    }

  private:
    HeadlessMidiDevice& d_;
};

bool HeadlessMidiDevice::DevicePresent() {
    calls_.push_back("present");
    return present;
}

std::unique_ptr<MidiSequencer> HeadlessMidiDevice::CreateSequencer() {
    calls_.push_back("create");
    ++sequencers_;
    return std::make_unique<Sequencer>(*this);
}

std::string HeadlessMidiDevice::CallText() const {
    std::string text;
    for (const std::string& call : calls_) {
        if (!text.empty()) text += ", ";
        text += call;
    }
    return text;
}

bool HeadlessMidiDevice::EndSong() {
    if (mode_ != MidiMode::Playing) return false;
    mode_ = MidiMode::Stopped;
    if (notify_) pending_.push_back(serial_);
    return true;
}

// Discards stale entries until a current one is found. A current entry with no handler is also
// dropped. Example: pending [0] after a Stop moved serial_ to 1 is dropped, and the call returns
// false.
bool HeadlessMidiDevice::DeliverNotify() {
    while (!pending_.empty()) {
        int serial = pending_.front();
        pending_.pop_front();
        if (serial == serial_ && handler_) {
            handler_();
            return true;
        }
    }
    return false;
}

}  // namespace platform
