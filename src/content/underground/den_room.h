// The den (type word DEN): a dark room where five crates are moved aside to uncover the sack.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TDenRoom : public TAuxGfxRoom {
  public:
    explicit TDenRoom(std::string_view ID);
    ~TDenRoom() override;
    void Needs(TWorldCheck& Check) const override;
    // Dark: play comes in with the lantern.
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void UpdateHotSpots();
    void DrawCrates(TXB7ImageData* Target);

    uint8_t Moved = 0;  // crates moved aside, 0 to 5
};
