// The living room (type word LIVING): the armchair, falling asleep and waking elsewhere.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TLivingRoom : public TRoom {
  public:
    static constexpr uint8_t kMusicTimer = 13;  // sender "MUSIC"
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr uint8_t kFlashTimer = 15;  // sender "FLASH"

    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void Display(TXB7ImageData* Target) override;

    void UpdateHotSpots();

    // 0 awake, 1 the armchair tried once, 2 relaxing, 3 fallen asleep, 4 ready to wake; it never
    // goes down.
    uint8_t SleepState = 0;
};
