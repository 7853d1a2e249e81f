// The hansom cab ride (type word HANSOM): the fare, the scene past the cab's window, the bounce.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;

class THansomRoom : public TAuxGfxRoom {
  public:
    // Restarted by Tick every tick until the view reaches the left edge.
    static constexpr uint8_t kTickTimer = 9;      // sender "TICK"
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr uint8_t kDelayTimer = 12;    // sender "DELAY"
    // Ducats taken from the pack on an entry without wfFromUtilityRoom.
    static constexpr int16_t kFare = 30;
    // Pixels the view moves left per TICK.
    static constexpr int32_t kScrollStep = 6;
    // Where both the scene window and the sheet are drawn in the target.
    static constexpr TPoint kWindowAt{57, 25};

    explicit THansomRoom(std::string_view ID);
    ~THansomRoom() override;
    void Needs(TWorldCheck& Check) const override;
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void DrawScene(TXB7ImageData* Target);

    std::unique_ptr<THotImage> Scene;
    // Left and top of the window within the scene; both fall toward 0 as the ride goes on.
    int16_t ScrollX = 0;
    int16_t ScrollY = 0;
    // Jolt added to ScrollY only when drawing; not saved.
    int16_t Bounce = 0;
    // Cached on Enter; 0 when the picture or sheet failed to load.
    int32_t SceneW = 0;
    int32_t SceneH = 0;
    int32_t SheetW = 0;
    int32_t SheetH = 0;

  private:
    void Tick();
    void Animate();
};
