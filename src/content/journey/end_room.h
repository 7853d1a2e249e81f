// The end (type word END): the sleigh flies across the night sky, then the credits, for ever.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/journey/sky_room.h"

class TEndRoom : public TSkyRoom {
  public:
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr uint8_t kLastPathStep = 45;
    static constexpr uint8_t kLastCreditStep = 12;

    explicit TEndRoom(std::string_view ID);
    ~TEndRoom() override;

    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void DrawPath(TXB7ImageData* Target);
    void DrawCredits(TXB7ImageData* Target);

    std::unique_ptr<THotImage> Credits;
    uint8_t PathStep = 0;
    uint8_t CreditStep = 0;

  protected:
    bool PlaysFlightSong() const override { return false; }

  private:
    void Animate();
};
