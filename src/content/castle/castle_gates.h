// The castle gates and the drawbridge: portcullis gates opened by six three-position levers (the
// outer gate with its fixed code, the inner gate whose code the birds show), and the drawbridge
// lowered by the bugle with the castle door behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class THotImage;
class TRoomScriptBox;
class TXB7ImageData;

// A portcullis gate with six levers "L1".."L6" (frame 2 - position) and the way through "GATE".
class TPCRoom : public TRoom {
  public:
    static constexpr int kLevers = 6;
    static constexpr uint8_t kOpenTimer = 17;   // sender "OPEN"
    static constexpr uint8_t kCloseTimer = 18;  // sender "CLOSE"
    static constexpr uint8_t kRiseTimer = 5;    // script "ANIM", sender "1"
    static constexpr uint8_t kDropTimer = 6;    // script "ANIM", sender "2"
    static constexpr int32_t kMotionMs = 1000;  // full travel of the portcullis
    static constexpr int16_t kPassablePercent = 75;

    explicit TPCRoom(std::string_view ID);
    ~TPCRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void GameLoaded() override;
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void ReleaseGraphics(bool Destroying) override;

    // Draws the gate at its current opening into Target; each gate room supplies it.
    virtual void DrawGate(TXB7ImageData* Target);

    // Digits[1..6] := the six decimal digits of N, most significant first.
    static void CodeDigits(int32_t N, uint8_t (&Digits)[kLevers]);
    // Code := the digits of N.
    void SetCode(int32_t N);
    // Code holds the digits of N.
    bool CodeIs(int32_t N) const;
    bool LeversMatch() const;
    // Lever I (1..6) := V, remembering the old position; its frame set follows.
    void SetLever(int I, uint8_t V);
    void BuildLeverBoxes();
    // The box over lever I, as the first visit makes it.
    std::unique_ptr<TRoomScriptBox> LeverBox(int I) const;
    void PullLever(int I);

    bool LeversBuilt = false;
    int32_t MotionStartMs = 0;
    uint8_t PrevLever[kLevers] = {2, 2, 2, 2, 2, 2};  // not saved; after a load, Lever
    uint8_t Lever[kLevers] = {2, 2, 2, 2, 2, 2};
    uint8_t Code[kLevers] = {};
    bool GateOpen = false;
    int16_t GatePercent = 0;
    std::unique_ptr<THotImage> GateImage;

  private:
    void AnimateGate(bool Opening);
};

// The outer gate (type word OUTGATE): a fixed code, artwork "outgtgfx". The code is the lever
// positions 2 1 0 2 0 1 (levers 1 and 4 left alone, 2 and 6 pulled once, 3 and 5 twice); a code
// with digits above 2, such as 773556, could never be matched by three-position levers.
class TOutGateRoom : public TPCRoom {
  public:
    static constexpr int32_t kCode = 210201;

    explicit TOutGateRoom(std::string_view ID);
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void DrawGate(TXB7ImageData* Target) override;
};

// The inner gate (type word INGATE): six birds on eleven perches give a fresh code on every
// visit, artwork "ingtgfx" and "birds".
class TInGateRoom : public TPCRoom {
  public:
    static constexpr int kBirds = 6;
    static constexpr int kPerches = 11;
    static constexpr int32_t kBirdWidth = 48;
    static constexpr int32_t kBirdHeight = 40;
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr uint8_t kSoundTimer = 14;    // sender "SOUND"
    static const TPoint kPerchPoints[kPerches];
    // The digit each bird stands for.
    static const uint8_t kBirdDigits[kBirds];

    explicit TInGateRoom(std::string_view ID);
    ~TInGateRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;
    void DrawGate(TXB7ImageData* Target) override;

    // Shuffles the perches, seats the birds and takes the code from them.
    void PlaceBirds();
    // The code the birds show: their digits read along the perches from left to right.
    int32_t BirdCode() const;
    static bool IsHighPerch(int Perch) { return kPerchPoints[Perch - 1].Y <= 260; }
    // The cell of bird I (1..6) in pose P within "birds" and the layer.
    static TRect BirdCell(int I, int P);
    TRect PerchRect(int I) const;
    void BuildBirdLayer(TXB7ImageData* Target);
    // Copies every bird whose perch is high (High) or low (not High) from the layer to Target.
    void DrawBirds(TXB7ImageData* Target, bool High);

    std::unique_ptr<THotImage> BirdLayer;
    uint8_t BirdTimer[kBirds] = {};
    uint8_t BirdPose[kBirds] = {};
    uint8_t BirdPerch[kBirds] = {1, 2, 3, 4, 5, 6};

  private:
    void AnimateBirds();
};

// The drawbridge (type word BRIDGE, sheet "brdg_gfx"): lowered by the bugle, its castle door
// "BRIDGE" opens for the holder of the castle pass and leads to "GREAT_HALL1".
class TBridgeRoom : public TAuxGfxRoom {
  public:
    enum : uint8_t { bsUp = 0, bsHalf = 1, bsDown = 2, bsDoorOpen = 3 };
    static constexpr uint8_t kLowerTimer = 5;  // script "ANIM", sender "1"
    static constexpr uint8_t kDownTimer = 6;   // script "ANIM", sender "2"

    explicit TBridgeRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void GameLoaded() override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void UpdateBridgeBox();
    void DrawBridge(TXB7ImageData* Target);

    // Not saved; after a load as the door's box tells (GameLoaded).
    uint8_t BridgeState = bsUp;
    // The bugle was blown and the bridge has not begun to move.
    bool BugleHeard = false;
};

// Makes the type words OUTGATE, INGATE and BRIDGE known to the world script.
void RegisterCastleGatesClasses();
