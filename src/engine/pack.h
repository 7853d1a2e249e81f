// The pack: the carried things beside the room view, laid out in rows and shrunk when space is
// short, with the player's money in ducats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/qem_list.h"
#include "engine/hit_box.h"
#include "platform/geometry.h"
#include "platform/window_types.h"

class TImageNode;
class TInvThing;
class TThing;
class TTileBG;
class TXB7ImageData;

// One row of a layout under way: its things stand next to each other in the layout's order.
class TPackRow : public TQemNode {
  public:
    int16_t Width = 0;   // summed scaled width of its things
    int16_t Height = 0;  // tallest scaled height
    int16_t Count = 0;
    TInvThing* First = nullptr;
    TInvThing* Last = nullptr;
};

// The pack list holds the carried things in the order they came in. Stream: the things, the ducats
// word, the set-aside list.
class TStdPack : public THitBoxList {
  public:
    static constexpr int16_t kMaxRowGap = 24;
    static constexpr int16_t kRowMargin = 15;

    // A pack without pictures (a world without a window): it keeps things and money only.
    TStdPack() = default;
    // "_PACK_" and "_PACKWK_" of Rect's size in the shared library: the tiled background under
    // the pack (aligned to Rect's top-left) and the work picture made from it.
    TStdPack(const TTileBG* TileBackground, const TRect& Rect);
    // Frees the rows and the set-aside list with their contents, then the carried things; the
    // two library images stay in the library.
    ~TStdPack() override;

    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;

    // Tiles "_PACK_" again aligned to Rect's top-left (after the window moved the pack).
    void PaintBackground(const TTileBG* TileBackground, const TRect& Rect);
    // The background over the whole work picture.
    void ResetWork();
    // The work picture's size, 0 when there is none.
    int32_t Width() const;
    int32_t Height() const;
    // ResetWork, then every thing from the head.
    void RedrawAll();
    // The background back under Rect only, then Thing again.
    void RedrawThing(TThing* Thing, const TRect& Rect);
    // Appends Thing (when given) and lays the pack out again.
    void AddAndLayout(TInvThing* Thing);
    void Layout() { AddAndLayout(nullptr); }
    // Takes the thing of that ID out into the set-aside list (and lays out again).
    void SetAside(std::string_view ID);
    // Puts the set-aside thing of that ID back at the end of the pack.
    void Restore(std::string_view ID);
    // The money; a rise plays sound 14; the main window's label shows "%d ducat%s".
    void SetDucats(int16_t N);
    // The number of cheeses carried.
    int16_t CheeseCount() const;
    // The pack paint box's mouse: a click examines or uses a thing; a move gives the cursor.
    void PackMouseDown(platform::MouseButton Button, platform::ShiftState Shift, int32_t X,
                       int32_t Y);
    int16_t PackMouseMove(platform::ShiftState Shift, int32_t X, int32_t Y);

    TImageNode* BackgroundNode = nullptr;
    TImageNode* WorkNode = nullptr;
    TXB7ImageData* BackgroundData = nullptr;
    int16_t RowGap = kMaxRowGap;
    int16_t Ducats = 0;
    TQemList Rows;
    int32_t LayoutBottom = 0;
    THitBoxList SetAsideList;
    bool NeedsRedraw = false;
    TXB7ImageData* WorkData = nullptr;
    // The text of the ducats label (also without a main window).
    std::string DucatsText = "0 ducats";

  private:
    // Greedy first fit over Order, which it reorders so that each row's things stand together.
    void BuildRows(std::vector<TInvThing*>& Order);
    void PlaceRows(const std::vector<TInvThing*>& Order, TInvThing* Added);
    THitBox* lastMouseThing_ = nullptr;
};

class TPack : public TStdPack {
  public:
    using TStdPack::TStdPack;
};
