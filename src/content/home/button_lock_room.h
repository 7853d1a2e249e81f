// The doors locked by five buttons pressed in order, each playing a tune: the rooms BOTTOM (type
// word BOTTOM, with a coin) and CELLAR_ENTRANCE (type word CELLARENTRANCE).
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TButtonLockRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;       // sender "DELAY"
    static constexpr uint8_t kFirstButtonTimer = 4;  // button n: timer 4 + n, "ANIM" with n
    static constexpr int kUnlockedFlag = 7;          // room flag bit, saved with the room

    explicit TButtonLockRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    uint16_t PlayFlags() const override {
        return uint16_t(TAuxGfxRoom::PlayFlags() | 1u << kUnlockedFlag);
    }
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void GameLoaded() override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void DrawDoor(TXB7ImageData* Target);
    void DrawButtons(TXB7ImageData* Target);
    bool Unlocked() const { return HasFlag(kUnlockedFlag); }

    // Not saved: after a load every button is up and no run begun.
    bool ButtonDown[5] = {};
    char Progress = 0;      // 0 none, else the digit of the last button of a correct run
    uint8_t DoorState = 0;  // 0 closed, 1 opening, 2 open
    std::string ScriptPrefix;
    int TuneBase = 0;  // the tune of button 0

  private:
    void PressButton(char Digit);
    void ButtonTimerOut(char Digit);
};

class TBottomRoom : public TButtonLockRoom {
  public:
    explicit TBottomRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;

    bool CoinTaken = false;
};

class TCellarEntranceRoom : public TButtonLockRoom {
  public:
    explicit TCellarEntranceRoom(std::string_view ID);
};
