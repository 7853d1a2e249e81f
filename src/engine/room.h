// The base of every room: picture, title, entry text, hint, hot spots, frame sets, timers, flags.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/id_list.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/world_flag.h"
#include "platform/geometry.h"
#include "platform/stream.h"

class TImageNode;
class TSpeechBalloon;
class TWorldCheck;
class TXB7ImageData;

// One pending room timer: due at an absolute tick of the world clock. Not saved.
class TTimerScriptInfo : public TQemNode {
  public:
    TTimerScriptInfo(uint8_t ID, int32_t Due) : TimerID(ID), DueTick(Due) {}
    uint8_t TimerID = 0;
    int32_t DueTick = 0;
};

// The room's pending timers, in the order they were started.
class TTimerList : public TQemList {};

class TRoom : public TIDNode {
  public:
    // ID upper-cased, ScriptClass := RoomScriptID(ID), empty lists, everything else empty.
    explicit TRoom(std::string_view ID);
    // ReleaseGraphics(True), then the lists and strings go.
    ~TRoom() override;

    // Virtual operations.
    virtual void RunScript(const std::string& Script, const std::string& Sender);
    virtual bool ControlEvent(THitBox* Box, uint8_t Event);
    virtual int16_t GetDynamicCursor(const std::string& BoxID, int32_t X, int32_t Y);
    virtual void GetTitle(std::string& S);
    virtual void GetPicName(std::string& S);
    virtual void GetEntryText(std::string& S);
    virtual TImageNode* GetPicNode();
    virtual void SetPicNode(TImageNode* Node);

    // Overridable hooks, in their fixed order.
    virtual void Customize(int16_t Step, const std::string& Text);
    virtual void LoadState(platform::Stream& Stream);
    virtual void SaveState(platform::Stream& Stream);
    virtual void Enter(const std::string& FromRoomID);
    virtual void Leave(const std::string& ToRoomID);
    virtual void Display(TXB7ImageData* Target);
    virtual void DrawOverlay(TXB7ImageData* Target);
    virtual void ReleaseGraphics(bool Destroying);
    virtual void PlaceBalloon(TSpeechBalloon* Balloon, TPoint& Pos);
    // After a load that the world took (its check passed), for every room the saved game holds:
    // what the room keeps beside its saved state, and keeps through a visit to the load/save room
    // or a close-up, becomes what the loaded state implies (what a first entry makes, unless the
    // saved state tells more), so that the loaded game is the same whatever game ran before it.
    // A refused load does not call it: its roll-back leaves the game in progress as it was.
    // Nothing by default.
    virtual void GameLoaded() {}
    // States what the class's code looks up in this room and the world: hot spots of the
    // classes it uses them as, frame sets, room IDs (the world check, world_check.h). The rooms
    // that go boxes lead to are checked for every room. Nothing by default.
    virtual void Needs(TWorldCheck& Check) const { (void)Check; }
    // States what the room needs to be gone back to from the room stack as the world stands:
    // with Above nil it is the top, which the load/save room returns to and which comes back as
    // it was left; else going back from the room Above it enters it anew. What play has made by
    // the time it leaves the room so. Nothing by default: any state will do.
    virtual void StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
        (void)Check;
        (void)Above;
    }
    // The room-flag bits that play changes, which a saved game keeps: the picture shown, and
    // the bits a class keeps its own state in. Every other bit is what the world script and the
    // class made the room, or unused, and a load keeps it.
    virtual uint16_t PlayFlags() const { return uint16_t(1u << rfShown); }
    // Whether Display draws the picture that PicName names as it stands. No for a room that
    // draws none, or whose code names its picture as the player comes in.
    virtual bool DrawsPicName() const { return true; }

    void SetPicName(const std::string& Name);
    void SetTitle(const std::string& Text) { Title = Text; }
    void SetEntryText(const std::string& Text) { EntryText = Text; }
    // The hot spot with that ID, nil when none (HitBoxes.GetBox is the raising form).
    THitBox* FindHitBox(std::string_view ID) const;
    // Appends at the tail of FrameSets; the room owns it.
    void AddFrameSet(TFrameSet* FrameSet) { FrameSets.Append(FrameSet); }
    void DrawFrameSets(TXB7ImageData* Target);
    // Things from the tail to the head, so the one nearer the head is drawn on top.
    void DrawThings(TXB7ImageData* Target);
    void FreeFrameSetPictures();
    // Display (or DrawOverlay) with Target's clip rectangle set to Rect; the old clip comes back
    // even when drawing fails. RedrawOverlayRect does nothing for an empty Rect.
    void RedrawRect(TXB7ImageData* Target, const TRect& Rect);
    void RedrawOverlayRect(TXB7ImageData* Target, const TRect& Rect);

    // Timers, due at world clock + Delay.
    void StartTimer(uint8_t ID, int32_t Delay);
    void StopTimer(uint8_t ID);
    void RestartTimer(uint8_t ID, int32_t Delay);
    void ClearTimers() { Timers.Clear(); }
    // Removes every pending timer whose ID is listed, leaving the others (items', the world's).
    void StopTimers(std::initializer_list<uint8_t> IDs);
    TTimerScriptInfo* FindTimer(uint8_t ID) const;
    // DueTick - clock of the first timer with that ID (0 or less when overdue); -1 when none.
    int32_t TimerRemaining(uint8_t ID) const;
    // Runs every timer due at Now, in list order (see room.cpp for the walk rules).
    void FireTimers(int32_t Now);

    // Speech balloons: the picture under the last balloon is kept in the library image "#0".
    void ShowBalloon(TXB7ImageData* Target, const std::string& Text, TPoint Pos, int32_t TailOffset,
                     int16_t MaxWidth, bool TailLeft, bool UseSpeechBox);
    void SaveUnder(TXB7ImageData* Target, const TRect& Rect);
    void RestoreUnder(TXB7ImageData* Target);
    void FreeSaveUnder();

    bool HasFlag(int Bit) const { return (Flags >> Bit) & 1; }
    void SetFlag(int Bit) { Flags |= uint16_t(1u << Bit); }
    void ClearFlag(int Bit) { Flags &= uint16_t(~(1u << Bit)); }
    void AssignFlag(int Bit, bool On) { On ? SetFlag(Bit) : ClearFlag(Bit); }

    std::optional<std::string> PicName;
    std::optional<std::string> Title;
    std::optional<std::string> EntryText;
    uint8_t ScriptClass = 0;
    TImageNode* PicNode = nullptr;
    int16_t HintNumber = 0;
    TImageNode* SaveUnderNode = nullptr;
    TXB7ImageData* SaveUnderData = nullptr;
    TRect SaveUnderRect;
    THitBoxList HitBoxes;
    TFrameSetList FrameSets;
    TTimerList Timers;
    uint16_t Flags = 0;
};

// A room with a second picture (a sprite sheet) loaded while it is shown.
class TAuxGfxRoom : public TRoom {
  public:
    explicit TAuxGfxRoom(std::string_view ID) : TRoom(ID) {}
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;

    std::string GfxName;  // at most 11 characters, set by the subclass constructor
    TImageNode* GfxNode = nullptr;
    TXB7ImageData* GfxData = nullptr;
};
