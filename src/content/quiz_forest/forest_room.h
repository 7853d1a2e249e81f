// A room of the forest maze (type word FOREST): a clearing, a path or a fork that builds its own
// exits from its title and the world script's exit list, and picks its picture by the way in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;
class TXB7ImageData;

class TForestRoom : public TRoom {
  public:
    static constexpr int16_t kForestHint = 10;

    explicit TForestRoom(std::string_view ID);
    ~TForestRoom() override;
    void Needs(TWorldCheck& Check) const override;
    // Its ways are laid out as the player walks in from a neighbour, and kept through a visit to
    // the load/save room: a room gone back to has been walked into so.
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;
    // A path names the picture of the way the player came in by, until then none.
    bool DrawsPicName() const override { return ExitCount != 2 || View != 0; }

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Customize(int16_t Step, const std::string& Text) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // Finds the room's kind from its title and makes its exit hot spots.
    void Classify();

    std::unique_ptr<THotImage> ViewImage;
    std::unique_ptr<THotImage> FuseImage;  // "fuse_ard", while the fuse lies here
    uint8_t ExitCount = 0;
    uint8_t View = 0;
    uint8_t ExitView[3] = {0, 1, 1};  // indexed 1 and 2
    std::string Exits[4];             // indexed 1..3
};
