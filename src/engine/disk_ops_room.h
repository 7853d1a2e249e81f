// The load/save room (room type DISKOPS, room "DISK"): eight saved-game slots, Save, music and
// sound switches, Quit, Return and the Cancel of the overwrite prompt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class TXB7Image;
class TXB7ImageData;

class TDiskOpsRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kBackground = 168;
    static constexpr int kThumbWidth = 102;
    static constexpr int kThumbHeight = 64;
    static constexpr uint8_t kFlashTimer = 15;
    static constexpr int32_t kFlashDelay = 6;

    explicit TDiskOpsRoom(std::string_view ID);
    ~TDiskOpsRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    bool ControlEvent(THitBox* Box, uint8_t Event) override;
    void Enter(const std::string& FromRoomID) override;
    void Display(TXB7ImageData* Target) override;
    // The room paints its own background.
    bool DrawsPicName() const override { return false; }
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // Position of the one-character ID in "12345678SMFXRC" from 1; 0 for any other ID.
    static uint8_t ButtonNumber(const std::string& ID);
    // Sender is the ID of one of this room's control boxes and Script is that box's script.
    bool IsOwnButton(const std::string& Script, const std::string& Sender) const;
    static TPoint ThumbnailPoint(const TPoint& Point) { return TPoint{Point.X + 2, Point.Y + 2}; }

    void LoadThumbnails();
    void UpdateButtons();
    void DrawBanner(TXB7ImageData* Target);
    void DrawSlots(TXB7ImageData* Target);
    void DrawSlot(TXB7ImageData* Target, int N);
    void DrawSaveButton(TXB7ImageData* Target);
    void DrawMusicSwitch(TXB7ImageData* Target);
    void DrawSoundSwitch(TXB7ImageData* Target);
    void DrawQuitReturn(TXB7ImageData* Target);
    // Kind 1 big (106 x 68), 2 small (106 x 43), 3 Cancel (106 x 28).
    void DrawButtonSprite(TXB7ImageData* Target, const TPoint& Point, bool Pressed, int Kind);
    void DrawButton(TXB7ImageData* Target, int N);

    // 0: the game in progress, 1 to 8: the saved games (nil for an empty slot).
    std::array<std::unique_ptr<TXB7Image>, 9> Thumbnails;
    std::array<std::unique_ptr<TXB7ImageData>, 9> ThumbnailData;
    bool GameSaved = false;
    bool OverwriteMode = false;
    bool BlinkPhase = false;
    bool Pressed = false;
    uint8_t PressedButton = 0;

  private:
    // Something is stored under the slot's file name, a readable game or not.
    std::array<bool, 9> SlotUsed{};
    void ReleaseHighlight();
    void Redraw(int N);
    void FreeThumbnail(int N);
    // A new blank picture of the thumbnail size with its surface in slot N.
    void NewThumbnail(int N);
    void SaveInto(int Slot);
    void LoadFrom(int Slot);
    bool ButtonDown(int N) const { return Pressed && PressedButton == N; }
};

// Makes DISKOPS rooms known to the world script.
void RegisterDiskOpsRoom();
