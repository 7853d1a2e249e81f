// The rooms of the translocation device (type word TDIL): the eight-stage control panel.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

// One frame set of the panel: ID, picture, frame height, frame count, position.
struct TTDILFrameSetInfo {
    const char* ID;
    const char* PicName;
    uint16_t FrameHeight;
    int16_t FrameCount;
    TPoint Pos;
};

class TTDILRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kZapTimer = 4;           // "ANIM" "0"
    static constexpr uint8_t kBallTimer = 5;          // "ANIM" "1"
    static constexpr uint8_t kCounterTimer = 6;       // "ANIM" "2"
    static constexpr uint8_t kFlashTimer = 15;        // sender "FLASH"
    static constexpr uint8_t kSoftTimer = 20;         // sender "VSOFT"
    static constexpr uint8_t kHardTimer = 21;         // sender "VHARD"
    static constexpr uint8_t kShutdownTimer = 22;     // sender "SHUTDOWN"
    static constexpr uint8_t kTLSoundTimer = 23;      // sender "TLSOUND"
    static constexpr uint8_t kTranslocateTimer = 24;  // sender "TRANSLOCATE"

    explicit TTDILRoom(std::string_view ID);
    ~TTDILRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Customize(int16_t Step, const std::string& Text) override;
    // The panel's targets are not saved: a loaded game draws its own, as a new game does.
    void GameLoaded() override { DrawTargets(); }
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // The bar item used in this room: BAR shows the installed bar.
    void InstallBar();
    // 0 no bar, 1 installed, 2 engaged.
    uint8_t BarState() const;

    void DrawTargets();
    void Reset();
    void Shutdown();
    void ArmCheck(int Mode);
    void CheckStage(bool Hard);
    void CreateFrameSets();
    void CreateHotSpots();

    void DrawLights(TXB7ImageData* Target);
    void DrawLight(TXB7ImageData* Target, int I);
    void DrawSlider(TXB7ImageData* Target);
    void DrawDial(TXB7ImageData* Target);
    void DrawSelector(TXB7ImageData* Target);
    void DrawCounters(TXB7ImageData* Target);
    void DrawCounter(TXB7ImageData* Target, int C);

    uint8_t Stage = 1;
    uint8_t Slider = 1;
    uint8_t Dial = 1;
    uint8_t Selector = 0;
    uint8_t CounterShown[3] = {1, 1, 1};
    uint8_t CounterNext[3] = {1, 1, 1};
    uint8_t ZapCount = 0;
    bool Powered = false;
    bool SliderDown = false;
    bool FlashOn = true;
    uint8_t TargetA[3] = {};
    uint8_t TargetB[3] = {};
    uint8_t StartValue[3] = {};

  private:
    void Control(int N);
    bool StageHolds() const;
};

// Calls InstallBar when Room is a translocation device room; other rooms are left alone.
void InstallBar(TRoom* Room);

// Makes the type word TDIL known to the world script.
void RegisterTDILClasses();
