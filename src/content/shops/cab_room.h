// The cab stand (type word CAB): the hansom cab to Reindeer Mountain and its chatty driver.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TSpeechBalloon;
class TXB7ImageData;

class TCabRoom : public TAuxGfxRoom {
  public:
    static constexpr int16_t kFare = 30;  // the ride needs more than this

    explicit TCabRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void PlaceBalloon(TSpeechBalloon* Balloon, TPoint& Pos) override;

    void UpdateCab();
    void ShowDriverText(TXB7ImageData* Target);

    int32_t ChatIndex = -1;
};
