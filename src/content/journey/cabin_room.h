// Santa's cabin (type word CABIN): the last talk, the bell and the sleigh flying off to the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;

class TCabinRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kWaveTimer = 5;    // "ANIM" "1"
    static constexpr uint8_t kSleighTimer = 6;  // "ANIM" "2"
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr uint8_t kLastStep = 22;

    explicit TCabinRoom(std::string_view ID);
    ~TCabinRoom() override;
    void Needs(TWorldCheck& Check) const override;
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void SetStep(int S);
    void DrawWave(TXB7ImageData* Target);
    void ShowSpeech(TXB7ImageData* Target);
    void DrawSleigh(TXB7ImageData* Target);
    // The delay of a step in ticks, -1 for a step that waits for a click.
    static int32_t StepDelay(int S);

    std::unique_ptr<THotImage> Sleigh;
    int32_t SleighX = 0;
    int32_t SleighY = 0;
    uint8_t SpeechNo = 0;
    uint8_t Wave = 0;
    uint8_t PrevWave = 0;
    uint8_t Step = 0;
    bool SleighShown = false;

  private:
    void SwingArm();
    void FlySleigh();
};
