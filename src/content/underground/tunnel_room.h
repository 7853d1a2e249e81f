// A cell of the tunnel labyrinth (type word TUNNEL): first-person view of passages and features.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/room.h"

class THotImage;
class TXB7ImageData;

class TTunnelRoom : public TRoom {
  public:
    static constexpr uint8_t kFastTimer = 4;  // "ANIM" "0"
    static constexpr uint8_t kSlowTimer = 5;  // "ANIM" "1"

    explicit TTunnelRoom(std::string_view ID);
    ~TTunnelRoom() override;
    void Needs(TWorldCheck& Check) const override;
    // Dark: play comes in with the lantern.
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    void Customize(int16_t Step, const std::string& Text) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void GameLoaded() override;
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void UpdateHint();
    void ComputeFacing(const std::string& FromID, const std::string& OwnID);
    // The absolute direction of a relative one: 0 behind, 1 left, 2 ahead, 3 right.
    uint8_t Relative(int R) const;
    // A feature number of a group as seen by the player, turned to its absolute number.
    int RotateFeature(int F) const;
    void ComputeVisible();
    // The four ways out, the trap and the rail pass, by the light, the facing and the finds.
    void UpdateHotSpots();
    // Dark: disables the enabled say boxes; light: enables again those that the dark disabled.
    void VeilWalls(bool Dark);
    bool HasFeature(int F) const { return F >= 0 && F < 64 && ((Features >> F) & 1); }
    bool IsVisible(int Bit) const { return (Visible >> Bit) & 1; }

    // The drawing surfaces of the two overlay sheets; asking for one frees the other.
    TXB7ImageData* ImageGfx();
    TXB7ImageData* ImageMore();

    void DrawPassages(TXB7ImageData* Target);
    void DrawFast(TXB7ImageData* Target);
    void DrawSides(TXB7ImageData* Target);
    void DrawRoots(TXB7ImageData* Target);
    void DrawCrystals(TXB7ImageData* Target);
    void DrawSlow(TXB7ImageData* Target);
    void DrawAhead(TXB7ImageData* Target);
    void DrawPortraits(TXB7ImageData* Target);
    void DrawFixed(TXB7ImageData* Target);
    void DrawTrap(TXB7ImageData* Target);
    void DrawTimbers(TXB7ImageData* Target);
    void DrawVeil(TXB7ImageData* Target);

    std::unique_ptr<THotImage> GfxSheet;
    std::unique_ptr<THotImage> MoreSheet;
    uint32_t Visible = 0;
    uint64_t Features = 0;
    uint8_t SlowPhase = 0;  // the animations' phases: not saved, 0 after a load
    uint8_t FastPhase = 0;
    uint8_t Facing = 0;
    std::string Exits[4];
    bool TrapOpen = false;
    std::vector<std::string> Veiled;  // the say boxes that the dark disabled (IDs)
};
