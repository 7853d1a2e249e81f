// One loaded wave sound (TSoundNode): its PCM format, samples, play header and open device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/qem_list.h"
#include "platform/exception.h"
#include "platform/memory_block.h"
#include "platform/stream.h"
#include "platform/wave_device.h"

// TSoundNode.Flags
constexpr uint8_t sfAutoFree = 1;  // freed when it finishes, unless it is re-queued
constexpr uint8_t sfPending = 2;   // waits to start when nothing plays
constexpr uint8_t sfRequeue = 4;   // becomes pending again when it finishes
constexpr uint8_t sfCutShort = 8;  // stopped before its end: goes to the head of the list when done

// A loop count of this value means "practically for ever".
constexpr uint32_t kSoundLoopForever = 1000;
constexpr uint32_t kSoundLoopForeverCount = 10000000;

// The largest wave file that is loaded: minutes of CD-quality sound, far above any sound
// effect. A larger file, or one whose data chunk claims more, is silent as a missing one is.
constexpr int64_t kMaxWaveFileSize = 32 << 20;

// The silent end of a sound that cannot be loaded; callers swallow it.
class SoundLoadAbort : public platform::Exception {
  public:
    SoundLoadAbort() : platform::Exception("Operation aborted") {}
};

class TSoundNode : public TQemNode {
  public:
    // Loads a wave file: a RIFF "WAVE" form with a PCM "fmt " chunk and a non-empty "data" chunk
    // after it, in a regular file of at most kMaxWaveFileSize bytes. Raises SoundLoadAbort on
    // any failure (the file is closed in every case).
    TSoundNode(const std::string& FileName, uint16_t ID, uint8_t Flags);
    // The same from a stream holding the file's bytes.
    TSoundNode(platform::Stream& Source, uint16_t ID, uint8_t Flags);
    // Stops the sound and frees its memory.
    ~TSoundNode() override;

    // Plays the sound from its beginning on a new output of Device; Window receives the "done"
    // event (none when empty). Clears the pending bit first.
    bool Start(platform::WaveDevice& Device, const platform::WaveDoneCallback& Window);
    // Resets the output (it then reports the header done) and closes it.
    void Stop();
    // 1000 means 10,000,000 passes; above 1 the header loops, 1 or less plays once.
    void SetLoops(uint32_t Count);
    // Ends the loop at the end of the current pass (nothing when not open).
    void BreakLoop();

    bool IsPlaying() const { return Playing; }
    bool IsLooping() const;
    bool AutoFree() const { return (Flags & sfAutoFree) != 0; }

    uint16_t ID = 0;
    std::unique_ptr<platform::MemoryBlock> Memory;  // the samples, locked for the node's life
    platform::WaveFormat Format;                    // from the first bytes of the format chunk
    platform::WaveHeader Header;                    // data = the samples, user = this node
    std::unique_ptr<platform::WaveOutput> Device;   // the open output, none when closed
    bool Playing = false;  // set by Start, cleared only when the "done" was handled
    uint8_t Flags = 0;

  private:
    void Load(platform::Stream& Source) override;
};
