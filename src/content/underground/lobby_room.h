// The elevator lobby (type word LOBBY): call button, floor indicator and the car's doors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;
class TXB7ImageData;

class TLobbyRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;    // sender "DELAY"
    static constexpr uint8_t kRunElevTimer = 16;  // sender "RUN ELEV"

    explicit TLobbyRoom(std::string_view ID);
    ~TLobbyRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void Customize(int16_t Step, const std::string& Text) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    std::string HotImageName;
    uint8_t Floor = 1;
    std::unique_ptr<THotImage> HotImage;
};
