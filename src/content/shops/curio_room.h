// The curio shop (type word CURIO): four curios to look at, buy and sell back, and the assistant.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TCurioRoom : public TRoom {
  public:
    // The sentinel of SelectCurio and ClerkSays that stands for the current value.
    static constexpr char kCurrentCurio = '\1';
    static constexpr uint16_t kCurrentText = 1;

    explicit TCurioRoom(std::string_view ID) : TRoom(ID) {}

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // Shows the label of Letter ('A' to 'D'), or clears the selection with #0.
    void SelectCurio(char Letter);
    // Shows the assistant's balloon with string StringID (0: none).
    void ClerkSays(uint16_t StringID);
    void UpdateHotSpots();

    // Price in ducats of the curio 'A' to 'D'; 0 for any other letter.
    static int16_t Price(char Letter);

    uint16_t ClerkText = 0;
    char Selected = '\0';
    uint8_t Chatter = 0;

  private:
    void Buy();
    void Sell(const std::string& CurioID);
};
