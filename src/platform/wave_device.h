// Wave output device: plays PCM buffers with a loop count and reports each finished buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// The PCM format of a sound, as stored in a wave file's format chunk.
struct WaveFormat {
    uint16_t formatTag = 0;  // 1: PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

constexpr uint16_t kWaveFormatPcm = 1;

// Flags of a play header.
constexpr uint32_t kWaveHeaderDone = 1;       // the device is finished with the buffer
constexpr uint32_t kWaveHeaderBeginLoop = 4;  // the buffer starts a loop
constexpr uint32_t kWaveHeaderEndLoop = 8;    // the buffer ends a loop
constexpr uint32_t kWaveHeaderInQueue = 16;   // the device owns the buffer

// A play header: the samples of one buffer and how often to play them. The caller keeps it
// (and the samples) alive from Write until the device has been reset or closed.
struct WaveHeader {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    void* user = nullptr;
    uint32_t flags = 0;
    uint32_t loops = 0;  // used when both loop flags are set
};

// "Done": a buffer has finished (after its last sample, or at once on reset). It always arrives
// later, as an event of the UI thread, never inside the call that caused it. It names the header
// and the user value the header had when it was written; neither is dereferenced by the device.
struct WaveDoneMessage {
    const WaveHeader* header = nullptr;
    void* user = nullptr;
};

using WaveDoneCallback = std::function<void(const WaveDoneMessage&)>;

// One open output. Destroying it closes it; "done" events already sent still arrive.
class WaveOutput {
  public:
    virtual ~WaveOutput() = default;
    // Queues the header's buffer; false when the device refuses it (nothing is played then).
    virtual bool Write(WaveHeader& header) = 0;
    // Ends the loop at the end of the current pass.
    virtual void BreakLoop() = 0;
    // Stops at once; every queued buffer is marked done and reported done.
    virtual void Reset() = 0;
};

class WaveDevice {
  public:
    virtual ~WaveDevice() = default;
    // True when an audio output exists.
    virtual bool DevicePresent() = 0;
    // Opens an output for the format; done events go to the callback (none when it is empty).
    // Returns null when there is no device or the format cannot be played.
    virtual std::unique_ptr<WaveOutput> Open(const WaveFormat& format, WaveDoneCallback done) = 0;
};

}  // namespace platform
