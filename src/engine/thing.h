// Things: visible objects drawn over a room, and things that can be carried in the pack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/hit_box.h"

class TImageNode;
class TXB7ImageData;

// A prop placed in a room (class id 10). Stream body: the hot-spot body, then Flags, a reserved
// word, PicName, Description, HomeRoomID, a reserved point, HomeRect, Location, Position,
// FrameCount, CurrentFrame.
class TThing : public THitBox {
  public:
    static constexpr uint8_t kClassID = 10;
    static constexpr uint8_t kFlagAction = 1;       // in the pack: ACTION instead of EXAMINE
    static constexpr uint8_t kFlagHidden = 2;       // not drawn, never hit
    static constexpr uint8_t kFlagNeverScaled = 8;  // full size in the pack

    TThing() = default;
    TThing(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
           const TRect& Rect);
    ~TThing() override;

    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    bool Contains(int32_t X, int32_t Y) override;
    void AdoptedBy(TGameIDList* List) override;
    // The class name shown when a carried thing without description is examined.
    virtual std::string ClassName() const { return "TThing"; }

    virtual void GetPicName(std::string& S);
    virtual void GetPosition(TPoint& P) { P = Position; }
    virtual void GetHomeRect(TRect& R) { R = HomeRect; }
    virtual void DrawFrame(TXB7ImageData* Target);
    // Where DrawFrame puts the current frame (the picture must be held): a frame's size at
    // GetPosition.
    virtual TRect FrameRect();
    virtual void SetFlags(uint8_t B) { Flags = B; }
    virtual void DrawTo(TXB7ImageData* Target) { Display(Target); }
    virtual void Unhide(TXB7ImageData* Target);
    // Draws the current frame (or releases the picture while hidden).
    virtual void Display(TXB7ImageData* Target);

    bool Hidden() const { return Flags & kFlagHidden; }
    bool InPack() const { return Location && *Location == "*"; }
    void MoveTo(const TPoint& P);
    void SetPosition(const TPoint& P) { MoveTo(P); }
    void GetLocation(std::string& S) const { S = Location.value_or(""); }
    void SetLocation(const std::string& S) { Location = S; }
    void GetDescription(std::string& S) const { S = Description.value_or(""); }
    void SetDescription(const std::string& S) { Description = S; }
    void ReleasePicture();
    // Out of its owner list, into the world's set-aside list.
    void RemoveFromOwner();
    // Only in the pack: RemoveFromOwner and ask for a pack layout at the next tick.
    void UseUp();
    // Only in the pack with a picture held: the pack's background back under the thing's
    // frame as drawn (FrameRect), and the thing drawn again (after a change of CurrentFrame).
    void RedrawInPack();

    uint8_t Flags = 0;
    uint16_t Reserved1 = 0;
    std::optional<std::string> PicName;
    std::optional<std::string> Description;
    std::optional<std::string> HomeRoomID;
    TPoint Reserved2;
    TRect HomeRect;
    std::optional<std::string> Location;
    TPoint Position;
    THitBoxList* Owner = nullptr;
    TImageNode* PicNode = nullptr;
    TXB7ImageData* PicData = nullptr;
    uint8_t CurrentFrame = 0;
    uint8_t FrameCount = 0;
};

// A thing that can be carried (class id 11): adds its pack picture and full-size rectangle.
class TInvThing : public TThing {
  public:
    static constexpr uint8_t kClassID = 11;

    TInvThing() = default;
    TInvThing(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
              const TRect& Rect);

    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    void GetPicName(std::string& S) override;
    void GetHomeRect(TRect& R) override;
    void DrawFrame(TXB7ImageData* Target) override;
    // Below full scale: the scaled size at GetPosition.
    TRect FrameRect() override;
    // Outside the pack: taken into it; in the pack: examined (its description is said).
    void Click() override;
    std::string ClassName() const override { return "TInvThing"; }

    // What the world asks of the item kinds that have such state: a lit lantern, and the sack
    // that takes objects in (class ids) and wiggles while it holds them. Plain things: none.
    virtual bool IsLit() const { return false; }
    virtual void PutIn(uint8_t ClassID) { (void)ClassID; }
    virtual void SetWiggle(bool On) { (void)On; }
    virtual bool IsWiggling() const { return false; }

    void SetInvPicName(const std::string& Name) { InvPicName = Name; }
    // Pack scale in sixteenths (above 16 counts as 16; 0 or the current scale change nothing).
    void SetScale(int N);
    // Full size: the picture's width and one frame's height, or FullRect's while no picture is
    // held; scaled: full size x Scale div 16.
    int32_t FullWidth() const;
    int32_t FullHeight() const;
    int32_t ScaledWidth() const;
    int32_t ScaledHeight() const;

    std::optional<std::string> InvPicName;
    TRect FullRect;
    TRect ScaledRect;
    TRect InvRect;
    uint8_t Scale = 16;
};

// Registers the thing classes (ids 10 and 11) for the object stream.
void RegisterThingClasses();
