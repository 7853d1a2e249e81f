// The coin telescope room (type word TELESCOPE, ID "SCOPE"): six picture strips in four directions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class THotImage;
class TXB7ImageData;

class TTelescopeRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kTickTimer = 9;      // sender "TICK"
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr int kDirections = 4;
    static constexpr int kStrips = 6;

    // A strip's picture: its cell of the sheet "tele_gfx" and where its top-left corner shows in
    // the view.
    struct TStripCell {
        TRect Cell;
        TPoint Pos;
    };
    // Where strip Strip (0 to kStrips - 1) shows its variant Variant (0 to kDirections - 1).
    static const TStripCell& StripCell(int Strip, int Variant);

    explicit TTelescopeRoom(std::string_view ID);
    ~TTelescopeRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void Display(TXB7ImageData* Target) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // Deals each strip's four variants over the four directions, one each.
    void ShuffleStrips();
    void DrawView(TXB7ImageData* Target);
    void DrawFrame(TXB7ImageData* Target);
    void UpdateArrows();

    std::unique_ptr<THotImage> RingImage;
    std::unique_ptr<THotImage> SceneImage;
    uint8_t Direction = 0;
    uint8_t Variants[kDirections][kStrips] = {};
    bool Turning = false;
    uint16_t Seconds = 0;
    uint32_t StartTick = 0;
};
