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
