// The reindeer gate on the mountain (type word MOUNTAIN): one ducat opens it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TMountainRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    enum : uint8_t { msShut = 0, msPaid = 1, msReady = 2 };

    explicit TMountainRoom(std::string_view ID);
    void Needs(TWorldCheck& Check) const override;
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void UpdateBoxes();
    void DrawState(TXB7ImageData* Target);

    // The string of the entry text once the ducat is paid: the coin box asks for nothing more.
    static constexpr uint16_t kPaidText = 2430;

    uint8_t State = msShut;
};

// What every room of the journey needs to be gone back to: the cab takes the player there only
// with all the magic items found. PastGate: a room beyond the reindeer's gate, which the player
// passes only once it is paid.
void JourneyStackNeeds(TWorldCheck& Check, bool PastGate);
