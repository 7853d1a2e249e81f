// Wave device double for tests: records every call and lets the test end buffers and deliver
// the "done" events.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/wave_device.h"

namespace platform {

class HeadlessWaveDevice : public WaveDevice {
  public:
    struct Call {
        enum Kind { Open, Write, BreakLoop, Reset, Close } kind;
        int output;         // number of the output, from 1 in order of opening
        void* user;         // Write: the header's user value
        uint32_t loops;     // Write: 1, or the header's loop count when it loops
        WaveFormat format;  // Open: the format asked for
    };

    // What the test can change.
    bool present = true;
    bool failOpen = false;
    bool failWrite = false;

    bool DevicePresent() override { return present; }
    std::unique_ptr<WaveOutput> Open(const WaveFormat& format, WaveDoneCallback done) override;

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The calls in a short text form, e.g. "open write(loops=1) breakloop reset close".
    std::string CallText() const;

    // The user value of the buffer that the device is playing, null when it plays nothing.
    void* PlayingUser() const;
    // Whether the playing buffer's loop was broken.
    bool LoopBroken() const;
    // The buffer that plays reaches its end (its last pass when it loops); its "done" is queued.
    // False when nothing plays.
    bool EndPlaying();
    // Delivers the oldest queued "done"; false when none is queued.
    bool DeliverDone();
    // Ends and delivers until nothing plays and nothing is queued; returns the events delivered.
    int Drain(int limit = 100);
    size_t PendingDone() const { return pending_.size(); }
    int OpenOutputs() const;

  private:
    class Output;
    struct Slot {
        bool open = true;
        WaveHeader* header = nullptr;  // queued buffer, null when idle
        bool loopBroken = false;
        WaveDoneCallback done;
    };
    struct Pending {
        WaveDoneCallback done;
        WaveDoneMessage message;
    };
    void Finish(Slot& slot);

    std::vector<std::shared_ptr<Slot>> slots_;
    std::vector<Call> calls_;
    std::deque<Pending> pending_;
};

}  // namespace platform
