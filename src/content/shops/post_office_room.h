// The post office (type word PO): the bell, the clerk who answers it and the player's letter.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TPORoom : public TRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr uint8_t kNoChange = 255;
    static constexpr uint8_t kStateCount = 20;

    explicit TPORoom(std::string_view ID) : TRoom(ID) {}

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // Moves the clerk to state S (kNoChange: stays).
    void SetState(uint8_t S);
    void UpdateLetterBox();
    void ClerkBalloon(TXB7ImageData* Target, const std::string& Text, bool UseSpeechBox);
    // The clerk stands at the counter.
    bool LadyVisible() const;
    // The letter lies on the counter.
    bool LetterWaiting() const;
    void RedrawLetter(TXB7ImageData* Target);
    void ShowClerkText(TXB7ImageData* Target);
    // The balloon text of state S; empty for none.
    static std::string ClerkText(uint8_t S);

    uint8_t State = 0;
};
