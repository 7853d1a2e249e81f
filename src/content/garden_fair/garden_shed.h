// The castle garden (type word GARDEN), where the sliding-tile puzzle lies among birdsong, and
// its shed (type word SHED), where the file hangs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TGardenRoom : public TRoom {
  public:
    static constexpr uint8_t kSoundTimer = 14;  // sender "SOUND"
    static constexpr int kBirdSound = 48;

    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Enter(const std::string& FromRoomID) override;
};

class TShedRoom : public TRoom {
  public:
    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
};

// Makes the type words GARDEN and SHED known to the world script.
void RegisterGardenShedClasses();
