// The station hall (type word STATION): street door, turnstiles and the snack machine.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

// One hot spot of the snack machine: a room-script box when Script is set, else a say box.
struct TStationBoxInfo {
    const char* ID;
    TRect Bounds;
    int16_t Cursor;
    const char* Script;
    const char* Text;
};

class TStationRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr int16_t kHintNumber = 5;

    explicit TStationRoom(std::string_view ID);

    void Customize(int16_t Step, const std::string& Text) override;
    void Needs(TWorldCheck& Check) const override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    bool HasSecondPlatform = false;
    bool ExtraPieceB = false;
    bool ExtraPieceA = false;
    bool HasVendingMachine = false;
    bool NoSecondPlatform = false;
    std::string Platform1;
    std::string Platform2;

  private:
    void Turnstile(const std::string& Sender);
    void Buy(const std::string& Sender);
    void TakeSnack();
};
