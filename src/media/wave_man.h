// The wave-sound manager (TWaveMan): loaded sounds by number, and which one plays, waits or is
// refused on every request.
#pragma once

#include <cstdint>
#include <string>

#include "core/qem_list.h"
#include "media/sound_node.h"
#include "platform/wave_device.h"

// Play flags of TWaveMan::PlaySound.
constexpr uint8_t spNoRequeue = 1;   // a loop that is taken over is not re-queued; own loop ends
constexpr uint8_t spOverLoop = 2;    // may act while a loop plays
constexpr uint8_t spOverEffect = 4;  // may act while a one-shot sound plays
constexpr uint8_t spCutLoop = 8;     // stops a playing loop at once (implies spOverLoop)
constexpr uint8_t spCutEffect = 16;  // stops a playing one-shot at once (implies spOverEffect)
constexpr uint8_t spRestart = 32;    // acts even when the sound asked for is the one playing

// The usual combinations: an effect, an effect that cuts off everything, a background loop.
constexpr uint8_t spNormal = spOverLoop | spOverEffect;                                     // 6
constexpr uint8_t spNow = spOverLoop | spOverEffect | spCutLoop | spCutEffect | spRestart;  // 62
constexpr uint8_t spLoop = spNoRequeue | spOverLoop | spOverEffect;                         // 7

class TWaveMan {
  public:
    // Done events of the sounds go to Owner (the main window's handler, which calls WaveDone).
    // With TryEnable, Enabled := a wave output exists.
    TWaveMan(platform::WaveDevice& Device, platform::WaveDoneCallback Owner, bool TryEnable);
    // Stops the playing sound and frees every node.
    ~TWaveMan();
    TWaveMan(const TWaveMan&) = delete;
    TWaveMan& operator=(const TWaveMan&) = delete;

    // Enabled := Value and a device exists; returns the new value.
    bool SetEnabled(bool Value);
    // The system has a wave output.
    bool DeviceAvailable();
    // Enabled := DeviceAvailable.
    void CheckDevice();
    // Stores Path, with a '/' appended unless it is empty or ends in one.
    void SetSoundDir(const std::string& Path);

    // Loads SoundDir + Name + ".wav" as sound ID, unless a sound with ID is loaded already
    // (kept unchanged, true). False when not enabled or the file does not load.
    bool LoadSound(const std::string& Name, uint16_t ID, uint8_t Flags);
    // A playing sound is stopped and freed when its done event arrives; an idle one at once.
    void UnloadSound(uint16_t ID);
    // Plays, queues or refuses sound ID (see the play flags); false when it is refused.
    bool PlaySound(uint16_t ID, uint8_t Flags, bool Loop);
    // Handles a done event: finishes its sound and starts the next pending one; while not
    // enabled nothing starts and the waiting sounds are dropped. Returns the finished sound's
    // ID, 0 when the event's sound is not listed.
    uint16_t WaveDone(const platform::WaveDoneMessage& Message);
    // The listed sound that a done event names, or null (its sound is no longer listed).
    TSoundNode* FindDone(const platform::WaveDoneMessage& Message) const;

    // The first node from the head that is playing, or null; its ID, or 0.
    TSoundNode* PlayingSound() const;
    uint16_t PlayingID() const;
    TSoundNode* FindSound(uint16_t ID) const;
    // Stops the playing sound; its done event finishes it.
    void StopCurrent();
    // Stops the playing sound if it loops, and unloads every sound that loops.
    void StopLoops();
    // Frees every looping sound that is not playing, except sound KeepID.
    void PurgeLoops(uint16_t KeepID);
    const platform::WaveDoneCallback& CallbackWindow() const { return owner_; }

    TQemList Sounds;  // of TSoundNode, in load order, rearranged as sounds finish
    bool Enabled = false;
    std::string SoundDir;

  private:
    void FreeNode(TSoundNode* Node);
    // No sound waits any more; a waiting sound that frees itself after playing is freed now.
    void DropPending();
    void UnloadNode(TSoundNode* Node);

    platform::WaveDevice& device_;
    platform::WaveDoneCallback owner_;
};
