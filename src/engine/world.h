// The world: rooms, clock, room changes, room stack, tick and the mouse road into the room view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/id_list.h"
#include "core/qem_list.h"
#include "engine/hot_spot_reference.h"
#include "engine/pack.h"
#include "engine/room_stack.h"
#include "engine/world_flag.h"
#include "platform/device_context.h"
#include "platform/window_types.h"

namespace platform {
class Panel;
class PaintBox;
class Stream;
}  // namespace platform

class THitBox;
class TImageNode;
class TRoom;
class TThing;
class TTileBG;
class TXB7ImageData;

class TWorld {
  public:
    static constexpr int kViewWidth = 512;
    static constexpr int kViewHeight = 320;
    // Hint n shows the string kHintTextBase + n; a game spends at most kSpecialHints of them.
    static constexpr int kHintTextBase = 1450;
    static constexpr int kSpecialHints = 3;

    // Makes the room view on Panel (placed inside its bevels and border) and sizes the panel
    // around it; PackBox is the main window's pack paint box (nil: no pack canvas). With a pack
    // box and the window's tiled background the pack gets its pictures.
    explicit TWorld(platform::Panel* Panel, platform::PaintBox* PackBox = nullptr,
                    const TTileBG* Tile = nullptr);
    ~TWorld();
    TWorld(const TWorld&) = delete;
    TWorld& operator=(const TWorld&) = delete;

    // Floors, the letter, the "WORK" picture, the world script, the fish code.
    void Initialize();
    // The first room change, to the start room.
    void Start();
    void SetStartRoom(const std::string& ID) { StartRoomID = ID; }
    // Appends a room; the world owns it.
    void AddRoom(TRoom* Room);

    // True when the room of that ID became current.
    bool GoRoom(const std::string& RoomID);
    void GoBack();
    TRoom* FindRoom(std::string_view ID) const;
    void PeekBack(std::string& ID);
    void DiskButton();
    void RefreshCaption();
    // Also while a game is written or read (wfDiskBusy): no input then reaches a room.
    bool IsBusy() const;
    void SetBusy(bool On);

    void SetAside(TThing* Thing);
    bool PackHas(std::string_view ID) const;
    void RedrawPuzzleInPack();
    // The window moved the pack: its background is tiled again and every thing redrawn.
    void PackMoved();
    void BlitPack();

    platform::DeviceContext& ViewCanvas();
    void BlitView();
    void ViewPaint();
    void RequestCursorRefresh() { Flags.Set(wfCursorRefresh); }

    void Tick(int32_t N);
    void ViewMouseDown(platform::MouseButton Button, platform::ShiftState Shift, int32_t X,
                       int32_t Y);
    void ViewMouseMove(platform::ShiftState Shift, int32_t X, int32_t Y);
    void ViewMouseUp(platform::MouseButton Button, platform::ShiftState Shift, int32_t X,
                     int32_t Y);
    void SoundFinished(int SoundNo);
    void EnableHintButton(bool On);

    // Saved games (save_game.cpp): the slot files and the whole file content.
    void SaveGameSlot(char Slot);
    void LoadGameSlot(char Slot);
    void SaveGame(platform::Stream& Stream);
    bool LoadGame(platform::Stream& Stream);
    // A load makes the rooms' hot spots and the pack's things anew and frees the old ones, also
    // when it is refused and puts the game back: the world lets go of the box that holds the
    // mouse and of the one it last saw under the mouse.
    void LetGoOfHotSpots();

    // Messages, letter, light and hints.
    void QuitPrompt(const std::string& Message);
    bool Say(const std::string& Text);
    // Hides the message area when it still shows Text (as Say shows it), once the moment the
    // text describes has passed; a message that has replaced it since stays.
    void Unsay(const std::string& Text);
    void ShowInfo(const std::string& Text);
    void ClearInfo() { ShowInfo(""); }
    void StartMessageTimeout();
    void ShowLetter(bool On);
    void SetLight(bool On);
    bool CanSee() const;
    bool LanternLit() const;
    void HintButton();
    void HintText(int16_t N, std::string& Text);
    void PlayerName(std::string& S) const;
    bool AllMagicItems() const;
    bool HasToy() const;
    void PutInSack(uint8_t ClassID);
    void UseFileOn(THitBox* Box);

    bool HasFlag(TWorldFlag F) const { return Flags.Has(F); }
    void SetFlag(TWorldFlag F) { Flags.Set(F); }
    void ClearFlag(TWorldFlag F) { Flags.Clear(F); }

    // The main window's parts that the world talks to; unset hooks do nothing.
    std::function<void(bool)> OnHintButtonEnabled;
    std::function<void(const std::string& Text, bool Visible)> OnMessage;
    std::function<void(const std::string& Text)> OnInfo;

    platform::PaintBox* View = nullptr;  // owned (a child of the frame panel)
    platform::DeviceContext* PackCanvas = nullptr;
    TImageNode* WorkNode = nullptr;
    TXB7ImageData* WorkData = nullptr;
    TRoom* CurrentRoom = nullptr;
    int32_t Clock = 0;
    TQemList SetAsideList;
    TIDList Rooms;
    TRoomStack RoomStack;
    std::optional<std::string> StartRoomID;
    THitBox* CapturedBox = nullptr;
    int32_t CaptureTime = 0;
    std::string TrainDestination;
    uint8_t TrainDirection = 0;
    uint8_t TakenBook = 0;
    uint8_t CarFloor = 0;
    uint8_t TargetFloor = 0;
    std::vector<std::string> Letter;
    std::unique_ptr<TPack> Pack;
    TWorldFlags Flags;
    // A world of only some of the story's rooms, as the rooms' own tests build one: neither the
    // world script nor a saved game is checked against the whole world (world_check.h).
    bool OnlySomeRooms = false;
    // The rooms' hot spots as the world script and the rooms' set-up made them, taken before play.
    THotSpotReference HotSpotReference;
    uint16_t FishCode = 0;

    // What the message and info areas show (also without a main window).
    std::string MessageText;
    bool MessageVisible = false;
    std::string InfoText;
    // Hint state of the game.
    uint16_t SpecialHintsUsed = 0;
    uint32_t HintsGiven = 0;

  private:
    bool GoRoomStages(const std::string& RoomID);
    void ReadLetter();
    bool BallTossApplies(THitBox* Box) const;
    // The cursor the view shows over Box (nil: none) at X, Y.
    int16_t ViewCursor(THitBox* Box, int32_t X, int32_t Y) const;
    // When the hot spots under a still mouse have changed (a door opened, a box was enabled, the
    // room changed), the view shows the cursor of the box now under it. The mouse has not moved:
    // no hot spot was left, so no message time-out starts, and no box hovers.
    void FollowHotSpotsUnderMouse();

    std::unique_ptr<platform::PaintBox> view_;
    platform::PaintBox* packBox_ = nullptr;
    const TTileBG* tile_ = nullptr;
    THitBox* lastHoverBox_ = nullptr;
    bool inTick_ = false;
};

// The one world; nil before the main window makes it and after it is freed.
extern TWorld* World;

// The world's current room or nil (also without a world).
TRoom* CurrentRoom();
