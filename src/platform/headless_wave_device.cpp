/*
 * Simulates a wave output device that holds at most one queued buffer per output. Each successful
 * Open adds a shared Slot, and the returned Output writes into it and logs calls under its number.
 * Finish marks the header done and queues the slot's done callback with the header and its user
 * value; Reset, closing and EndPlaying reach it. DeliverDone and Drain run the queued callbacks in
 * order. Slots stay in slots_ after their Output closes, marked not open.
 */
#include "platform/headless_wave_device.h"

namespace platform {

class HeadlessWaveDevice::Output : public WaveOutput {
  public:
    Output(HeadlessWaveDevice& device, std::shared_ptr<Slot> slot, int number)
        : device_(device), slot_(std::move(slot)), number_(number) {}
    ~Output() override {
        device_.calls_.push_back({Call::Close, number_, nullptr, 0, {}});
        // Closing a device that still owns a buffer is refused by real devices; the double
        // reports the buffer done, so that nothing is left behind.
        if (slot_->header) device_.Finish(*slot_);
        slot_->open = false;
    }
    bool Write(WaveHeader& header) override {
        // The buffer counts as looping only when both loop flags are set. For example, loops 3
        // with both flags logs 3; with one flag it logs 1.
        bool loops = (header.flags & (kWaveHeaderBeginLoop | kWaveHeaderEndLoop)) ==
                     (kWaveHeaderBeginLoop | kWaveHeaderEndLoop);
        device_.calls_.push_back({Call::Write, number_, header.user, loops ? header.loops : 1, {}});
        // Logged before the refusal. A second buffer is refused while one is still queued.
        if (device_.failWrite || slot_->header) return false;
        // The buffer leaves the done state and enters the queue.
        header.flags = (header.flags & ~kWaveHeaderDone) | kWaveHeaderInQueue;
        slot_->header = &header;
        slot_->loopBroken = false;
        return true;
    }
    void BreakLoop() override {
        device_.calls_.push_back({Call::BreakLoop, number_, nullptr, 0, {}});
        // A break is recorded only while a buffer is queued.
        if (slot_->header) slot_->loopBroken = true;
    }
    void Reset() override {
        device_.calls_.push_back({Call::Reset, number_, nullptr, 0, {}});
        if (slot_->header) device_.Finish(*slot_);
    }

  private:
    HeadlessWaveDevice& device_;
    std::shared_ptr<Slot> slot_;
    int number_;
};

std::unique_ptr<WaveOutput> HeadlessWaveDevice::Open(const WaveFormat& format,
                                                     WaveDoneCallback done) {
    // Numbers count the successful opens so far plus one. After two opens the third logs 3, and if
    // it fails the next open logs 3 again.
    int number = static_cast<int>(slots_.size()) + 1;
    calls_.push_back({Call::Open, number, nullptr, 0, format});
    if (!present || failOpen) return nullptr;
    auto slot = std::make_shared<Slot>();
    slot->done = std::move(done);
    slots_.push_back(slot);
    return std::make_unique<Output>(*this, slot, number);
}

void HeadlessWaveDevice::Finish(Slot& slot) {
    WaveHeader* header = slot.header;
    slot.header = nullptr;
    header->flags = (header->flags & ~kWaveHeaderInQueue) | kWaveHeaderDone;
    // The callback is copied into the queue, so it still runs after the output closes. The header
    // must outlive the queued event, since its pointer is delivered later.
    if (slot.done) pending_.push_back({slot.done, {header, header->user}});
}

std::string HeadlessWaveDevice::CallText() const {
    std::string text;
    for (const Call& call : calls_) {
        if (!text.empty()) text += ' ';
        switch (call.kind) {
            case Call::Open:
                text += "open";
                break;
            case Call::Write:
                text += "write(loops=" + std::to_string(call.loops) + ")";
                break;
            case Call::BreakLoop:
                text += "breakloop";
                break;
            case Call::Reset:
                text += "reset";
                break;
            case Call::Close:
                text += "close";
                break;
        }
    }
    return text;
}

// Reads the first open slot with a queued buffer; with several, the earliest opened wins.
void* HeadlessWaveDevice::PlayingUser() const {
    for (const auto& slot : slots_) {
        if (slot->open && slot->header) return slot->header->user;
    }
    return nullptr;
}

bool HeadlessWaveDevice::LoopBroken() const {
    for (const auto& slot : slots_) {
        if (slot->open && slot->header) return slot->loopBroken;
    }
    return false;
}

bool HeadlessWaveDevice::EndPlaying() {
    for (const auto& slot : slots_) {
        if (slot->open && slot->header) {
            Finish(*slot);
            return true;
        }
    }
    return false;
}

bool HeadlessWaveDevice::DeliverDone() {
    if (pending_.empty()) return false;
    Pending event = std::move(pending_.front());
    pending_.pop_front();
    event.done(event.message);
    return true;
}

// Delivers queued events first, and ends the playing buffer only when none are queued. Stops at
// limit or when nothing is queued and nothing plays. Callbacks may write new buffers, which are
// ended too; limit bounds such cycles.
int HeadlessWaveDevice::Drain(int limit) {
    int delivered = 0;
    while (delivered < limit) {
        if (DeliverDone()) {
            ++delivered;
        } else if (!EndPlaying()) {
            break;
        }
    }
    return delivered;
}

int HeadlessWaveDevice::OpenOutputs() const {
    int count = 0;
    for (const auto& slot : slots_) count += slot->open ? 1 : 0;
    return count;
}

}  // namespace platform
