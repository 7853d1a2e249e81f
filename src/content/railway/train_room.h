// The train ride (type word TRAIN): the landscape scrolling past the carriage window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;

class TTrainRoom : public TRoom {
  public:
    static constexpr uint8_t kScrollTimer = 4;  // "ANIM" "0"
    static constexpr uint8_t kJoltTimer = 5;    // "ANIM" "1"
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr int32_t kMaxSpeed = 30;
    static constexpr int32_t kWindowX = 56;
    static constexpr int32_t kWindowY = 83;

    explicit TTrainRoom(std::string_view ID);
    ~TTrainRoom() override;

    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void DrawView(TXB7ImageData* Target);

    std::unique_ptr<THotImage> ViewImage;
    std::unique_ptr<THotImage> WindowImage;
    int32_t ScrollX = 0;
    int32_t ViewY = 0;
    int32_t Speed = 0;
    bool Running = false;

  private:
    void Scroll();
    void Jolt();
};
