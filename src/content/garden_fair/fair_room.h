// The chestnut vendor's stand at the fair (type word FAIR): his routine of cries and bell
// ringing, the chestnuts for sale, the prize coupon and Santa's magic bell.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TFairRoom : public TRoom {
  public:
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr int kRedeemedBit = 8;        // room flag: the coupon was redeemed
    static constexpr int kGoneFrame = 3;          // VENDOR frame: he has gone home
    static constexpr int kBellSound = 54;

    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    uint16_t PlayFlags() const override {
        return uint16_t(TRoom::PlayFlags() | 1u << kRedeemedBit);
    }
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void GameLoaded() override { ReplyIndex = 0; }
    void Enter(const std::string& FromRoomID) override;

    // One step of the vendor's routine (timer ANIMATE).
    void Animate();

    int32_t VendorStep = 0;
    bool VendorPresent = false;
    uint8_t ReplyIndex = 0;  // the next reply: not saved, the first after a load

  private:
    void SetFrame(const std::string& FrameSet, int Frame);
    void SetBell(int Frame);
};

// Makes the type word FAIR known to the world script.
void RegisterFairRoomClass();
