/*
 * Runs the den puzzle. Each MOVE takes the top crate off the stack and sets it aside, and each
 * REPLACE puts the last one back. With all five crates aside, MOVE takes the sack instead. The
 * room's own state is the saved count Moved: UpdateHotSpots derives the MOVE and REPLACE boxes
 * from it, and DrawCrates redraws the pile from it over two background pieces. In the dark the
 * overlay is black and only OBBO can be enabled; the world's LIGHT script redraws the room and its
 * boxes.
 */
#include "content/underground/den_room.h"

#include <vector>

#include "content/items.h"
#include "core/load_save.h"
#include "engine/hit_box.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int kTakeSound = 13;

// Each object has a source piece in the room's graphics and a place to draw it, once for the stack
// and once for where it lies when set aside; the sack's aside fields are empty because MOVE takes
// it rather than moving it.
struct TDenObject {
    TRect Stacked;
    TPoint StackedAt;
    TRect Aside;
    TPoint AsideAt;
};
// Object 0 is the sack, 1 to 5 the crates stacked over it.
constexpr TDenObject kObjects[6] = {
    {{272, 156, 360, 234}, {302, 178}, {}, {}},
    {{0, 0, 92, 75}, {280, 197}, {101, 115, 188, 165}, {117, 270}},
    {{196, 0, 286, 114}, {341, 165}, {144, 165, 272, 232}, {40, 253}},
    {{286, 86, 376, 156}, {296, 163}, {188, 115, 259, 161}, {48, 232}},
    {{0, 75, 101, 160}, {243, 196}, {286, 0, 375, 86}, {0, 234}},
    {{101, 0, 196, 115}, {297, 180}, {0, 165, 144, 220}, {23, 265}},
};
// DrawCrates copies these first. A covers the stack's area (243..431, 163..295) and B the aside
// area (0..204, 232..320), so each redraw starts from bare background under every crate place.
constexpr TRect kBackA{376, 0, 564, 132};
constexpr TPoint kBackAAt{243, 163};
constexpr TRect kBackB{376, 132, 580, 220};
constexpr TPoint kBackBAt{0, 232};

// Null without a world; DrawCrates returns at once on null.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Gives Piece's size at the point At: piece {101,0,196,115} at {297,180} becomes
// {297,180,392,295}.
TRect PlacedAt(const TRect& Piece, const TPoint& At) {
    return TRect{At.X, At.Y, At.X + Piece.Right - Piece.Left, At.Y + Piece.Bottom - Piece.Top};
}

// The box "MOVE" lies over the crate on top of the stack (or the sack), "REPLACE" over the crate
// set aside last, with Moved crates moved aside (0 to 5; "REPLACE" from 1).
TRect MoveBoxRect(uint8_t Moved) {
    // Moved 0 gives object 5, so MOVE covers {297,180,392,295}; Moved 5 gives object 0, the sack,
    // at {302,178,390,256}.
    const TDenObject& top = kObjects[5 - Moved];
    return PlacedAt(top.Stacked, top.StackedAt);
}

TRect ReplaceBoxRect(uint8_t Moved) {
    // Moved 1 gives crate 5 at its aside place, {23,265,167,320}. Moved 0 would read past the six
    // entries, so it is never passed: UpdateHotSpots and Needs both start REPLACE at 1.
    const TDenObject& last = kObjects[6 - Moved];
    return PlacedAt(last.Aside, last.AsideAt);
}

// What UpdateHotSpots can give the two, whatever the number of crates moved.
template <class Rect>
std::vector<TRect> BoxRects(Rect Of, uint8_t FirstMoved) {
    // One rect for each Moved from FirstMoved to 5, so Needs can list every place the box may
    // take.
    std::vector<TRect> rects;
    for (uint8_t moved = FirstMoved; moved <= 5; ++moved) rects.push_back(Of(moved));
    return rects;
}

// No world counts as dark.
bool Light() {
    return World && World->HasFlag(wfLightOn);
}

}  // namespace

TDenRoom::TDenRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "den_gfx";
    SetFlag(rfDark);
}

TDenRoom::~TDenRoom() {
    ReleaseGraphics(true);
}

void TDenRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    ReadByte(Stream, Moved);
    // Rejects a saved count above 5, which would send MoveBoxRect to index -1 and DrawCrates
    // outside the table.
    CheckStreamValue(Moved <= 5);
}

void TDenRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteByte(Stream, Moved);
}

void TDenRoom::UpdateHotSpots() {
    const bool light = Light();
    const bool sackFound = World && World->HasFlag(wfSackFound);
    THitBox* move = HitBoxes.GetBox("MOVE");
    // MOVE stays on at Moved 5 so the sack can be taken; once the sack is found with every crate
    // aside, nothing is left to move.
    move->SetEnabled(light && (Moved < 5 || !sackFound));
    move->Bounds = MoveBoxRect(Moved);
    THitBox* replace = HitBoxes.GetBox("REPLACE");
    replace->SetEnabled(light && Moved > 0);
    // At Moved 0 REPLACE keeps its old bounds, harmless since it is disabled, because
    // ReplaceBoxRect needs Moved of at least 1.
    if (Moved > 0) replace->Bounds = ReplaceBoxRect(Moved);
    // OBBO is reachable only in the dark and only with exactly two crates aside.
    HitBoxes.GetBox("OBBO")->SetEnabled(!light && Moved == 2);
    HitBoxes.GetBox("LADDER")->SetEnabled(light);
}

void TDenRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    UpdateHotSpots();
}

void TDenRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "MOVE") {
        // At Moved 5, MOVE is on the sack. A sack item is made and clicked and the take sound
        // plays. The flag set here keeps the sack out of DrawCrates and turns MOVE off.
        if (Moved == 5) {
            auto* sack = new TSantaSack("", "SANTASACK", "sack_i", TRect{0, 0, 60, 67});
            sack->Click();
            PlaySound(kTakeSound);
            if (World) World->SetFlag(wfSackFound);
        } else {
            ++Moved;
        }
        // Boxes and picture both follow Moved, so every change updates both.
        UpdateHotSpots();
        DrawCrates(Work());
    } else if (Sender == "REPLACE") {
        // The guard keeps a REPLACE at 0 from wrapping the unsigned count to 255.
        if (Moved > 0) --Moved;
        UpdateHotSpots();
        DrawCrates(Work());
    } else if (Script == "LIGHT" && Sender == "WORLD") {
        // The light may have just changed, so the whole room is redrawn and the boxes are enabled
        // anew.
        Display(Work());
        UpdateHotSpots();
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TDenRoom::DrawCrates(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    Target->CopyRect(kBackAAt, *GfxData, kBackA);
    Target->CopyRect(kBackBAt, *GfxData, kBackB);
    // Once the sack is found, object 0 is no longer drawn in the stack.
    const int first = World && World->HasFlag(wfSackFound) ? 1 : 0;
    // Moved 2: objects 0 to 3 stay stacked, and crates 5 and 4 lie aside.
    for (int i = first; i <= 5 - Moved; ++i)
        Target->CopyRect(kObjects[i].StackedAt, *GfxData, kObjects[i].Stacked);
    for (int i = 5; i >= 6 - Moved; --i)
        Target->CopyRect(kObjects[i].AsideAt, *GfxData, kObjects[i].Aside);
}

void TDenRoom::DrawOverlay(TXB7ImageData* Target) {
    // With light: base overlay, then crates. Without it, the whole target is filled with colour 0,
    // hiding the room.
    if (Light()) {
        TAuxGfxRoom::DrawOverlay(Target);
        DrawCrates(Target);
    } else if (Target) {
        Target->FillRect(Target->GetBounds(), 0);
    }
}

void TDenRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    Check.LightOrLantern();
}

void TDenRoom::Needs(TWorldCheck& Check) const {
    // Declares the four boxes, that each changes state, and every bounds MOVE (six, Moved 0 to 5)
    // and REPLACE (five, Moved 1 to 5) can take.
    Check.Boxes({"MOVE", "REPLACE", "OBBO", "LADDER"})
        .Changes({"MOVE", "REPLACE", "OBBO", "LADDER"})
        .ChangesBounds({"MOVE"}, BoxRects(MoveBoxRect, 0))
        .ChangesBounds({"REPLACE"}, BoxRects(ReplaceBoxRect, 1));
}
