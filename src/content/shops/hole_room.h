// The hole beside Main Street (type word HOLE): the way into the rat maze, blocked by the rat.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class THoleRoom : public TRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr int32_t kRatDelay = 50;

    explicit THoleRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
};
