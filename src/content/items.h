// The items: the eighteen things the player carries, each a carried thing of its own class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/thing.h"
#include "platform/geometry.h"

class TXB7ImageData;

// Every item is made with the room that gives it (its home room, possibly empty), its ID, its
// picture and its rectangle; the constructor sets the class id, the description and the flags.
// The default constructors serve the saved-game stream.

// "You found this key under a doormat."
class TKey : public TInvThing {
  public:
    TKey() = default;
    TKey(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
         const TRect& Rect);
    std::string ClassName() const override { return "TKey"; }
};

// Two frames (dark, lit); a click in the pack switches it on or off. Stream: the thing, then Lit.
class TLantern : public TInvThing {
  public:
    TLantern() = default;
    TLantern(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
             const TRect& Rect);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    void Click() override;
    bool IsLit() const override { return Lit; }
    std::string ClassName() const override { return "TLantern"; }

    bool Lit = false;
};

class TRailPass : public TInvThing {
  public:
    TRailPass() = default;
    TRailPass(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
              const TRect& Rect);
    std::string ClassName() const override { return "TRailPass"; }
};

// Three frames (at rest, two wiggle poses). While it holds the bar or the bugle it wiggles on
// the current room's timer 19, and a click in the pack takes them out. Stream: the thing, then
// HasBar, HasBugle, Wiggling.
class TSantaSack : public TInvThing {
  public:
    TSantaSack() = default;
    TSantaSack(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
               const TRect& Rect);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    void Click() override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    // ClassID 16 puts the bar in, 17 the bugle; an object already inside changes nothing.
    void PutIn(uint8_t ClassID) override;
    void SetWiggle(bool On) override;
    bool IsWiggling() const override { return Wiggling; }
    std::string ClassName() const override { return "TSantaSack"; }

    bool Wiggling = false;
    bool HasBar = false;
    bool HasBugle = false;
};

// Goes into the translocation device in room "TDIL1".
class TBar : public TInvThing {
  public:
    TBar() = default;
    TBar(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
         const TRect& Rect);
    void Click() override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    std::string ClassName() const override { return "TBar"; }
};

// Sounds everywhere; lowers the drawbridge in room "DRAWBRIDGE".
class TBugle : public TInvThing {
  public:
    TBugle() = default;
    TBugle(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
           const TRect& Rect);
    void Click() override;
    std::string ClassName() const override { return "TBugle"; }
};

// Dropped for the rat in a rat room; elsewhere the elf declines to eat it.
class TCheese : public TInvThing {
  public:
    TCheese() = default;
    TCheese(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
            const TRect& Rect);
    void Click() override;
    std::string ClassName() const override { return "TCheese"; }
};

// Installed in room "UTILITY".
class TFuse : public TInvThing {
  public:
    TFuse() = default;
    TFuse(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
          const TRect& Rect);
    void Click() override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    std::string ClassName() const override { return "TFuse"; }
};

// Shrink the elf (to "BLUR") and grow it back.
class TBoots : public TInvThing {
  public:
    static constexpr uint8_t kFlagLocked = 4;  // only describe themselves (set by the cab)

    TBoots() = default;
    TBoots(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
           const TRect& Rect);
    void Click() override;
    std::string ClassName() const override { return "TBoots"; }
};

// Toggles file mode.
class TFile : public TInvThing {
  public:
    TFile() = default;
    TFile(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
          const TRect& Rect);
    void Click() override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    std::string ClassName() const override { return "TFile"; }
};

class TBoxKey : public TInvThing {
  public:
    TBoxKey() = default;
    TBoxKey(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
            const TRect& Rect);
    std::string ClassName() const override { return "TBoxKey"; }
};

// Sold in room "CURIO"; the room that makes it sets its description.
class TCurio : public TInvThing {
  public:
    TCurio() = default;
    TCurio(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
           const TRect& Rect);
    void Click() override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    std::string ClassName() const override { return "TCurio"; }
};

class TCastlePass : public TInvThing {
  public:
    TCastlePass() = default;
    TCastlePass(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                const TRect& Rect);
    std::string ClassName() const override { return "TCastlePass"; }
};

// Opens the puzzle room; drawn in the pack as the puzzle's board (or the rat maze's map).
class TPuzzle : public TInvThing {
  public:
    TPuzzle() = default;
    TPuzzle(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
            const TRect& Rect);
    void Click() override;
    void Display(TXB7ImageData* Target) override;
    std::string ClassName() const override { return "TPuzzle"; }
};

// Redeemed in room "FAIR".
class TCoupon : public TInvThing {
  public:
    TCoupon() = default;
    TCoupon(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
            const TRect& Rect);
    void Click() override;
    int16_t GetCursor(int32_t X, int32_t Y) override;
    std::string ClassName() const override { return "TCoupon"; }
};

// Rings and tells the current room.
class TBell : public TInvThing {
  public:
    TBell() = default;
    TBell(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
          const TRect& Rect);
    void Click() override;
    std::string ClassName() const override { return "TBell"; }
};

// Shows the letter.
class TLetter : public TInvThing {
  public:
    TLetter() = default;
    TLetter(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
            const TRect& Rect);
    void Click() override;
    std::string ClassName() const override { return "TLetter"; }
};

class TShoehorn : public TInvThing {
  public:
    TShoehorn() = default;
    TShoehorn(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
              const TRect& Rect);
    std::string ClassName() const override { return "TShoehorn"; }
};

// Makes the item classes (ids 12 to 29) known to saved games.
void RegisterItemClasses();
