/*
 * Runs an elevator lobby whose floor the world script sets. Pressing the call button brings the
 * car one floor per timer tick to this lobby, after which the doors open in two steps and the
 * doorway leads to the ELEVATOR room. The car's floor is the world's CarFloor, shared with the car
 * and the other lobbies, so Enter rebuilds the indicator, doors and boxes from it. An optional
 * picture named in the script and the floor's own background piece are drawn over the room.
 */
#include "content/underground/lobby_room.h"

#include <iterator>

#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

constexpr uint16_t kLobbyEntryText = 2387;
constexpr int kArrivalSound = 19;
constexpr TPoint kHotImagePos{99, 110};

struct TFloorPiece {
    TRect Source;
    TPoint Dest;
};
// The floor's own background piece, chosen by Floor - 1 in DrawOverlay.
constexpr TFloorPiece kFloorPieces[3] = {
    {{0, 0, 95, 179}, {273, 102}},
    {{95, 0, 177, 109}, {252, 168}},
    {{95, 109, 176, 206}, {242, 83}},
};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Without a world the car counts as on floor 1.
uint8_t CarFloor() {
    return World ? World->CarFloor : 1;
}

}  // namespace

TLobbyRoom::TLobbyRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "elob_gfx";
    SetPicName("lobby");
    SetEntryText(LoadStr(kLobbyEntryText));
    // Here INDICATOR has one frame per floor, unlike the car's five, and ELEVATOR frame 2 is the
    // one at which the doorway is enabled.
    AddFrameSet(new TFrameSet("INDICATOR", ImageLibrary, "fs_elind", 21, 3, TPoint{386, 61}));
    AddFrameSet(new TFrameSet("BUTTON", ImageLibrary, "fs_elbtn", 14, 2, TPoint{473, 199}));
    AddFrameSet(new TFrameSet("ELEVATOR", ImageLibrary, "fs_elev", 228, 3, TPoint{369, 92}));
    // The doorway leads to the ELEVATOR room, enabled only while the car stands here with its
    // doors open.
    auto* car = new TGoBox("ELEVATOR", TRect{369, 102, 456, 320});
    car->SetCursor(crRight);
    car->SetTarget("ELEVATOR");
    HitBoxes.Append(car);
    auto* button = new TRoomScriptBox("BUTTON", TRect{472, 198, 487, 213});
    button->SetCursor(crAction);
    button->SetScriptName("BUTTON");
    HitBoxes.Append(button);
}

TLobbyRoom::~TLobbyRoom() {
    ReleaseGraphics(true);
}

// Step 1 names the optional picture, step 2 the lobby's floor. TextToInt's result is cut to a
// byte, and Needs checks that it is 1 to 3.
void TLobbyRoom::Customize(int16_t Step, const std::string& Text) {
    if (Step == 1)
        HotImageName = Text;
    else if (Step == 2)
        Floor = uint8_t(TextToInt(Text));
    else
        TAuxGfxRoom::Customize(Step, Text);
}

void TLobbyRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    HotImage.reset();
    // The picture is loaded afresh on every entry and dropped again in ReleaseGraphics.
    if (!HotImageName.empty()) HotImage = std::make_unique<THotImage>(HotImageName, &GameLibrary());
    // The car called goes on coming over a look at the puzzle.
    if (!Resumes()) {
        // Car here: doors open and doorway enabled. Car elsewhere: doors shut and call button
        // offered.
        const bool here = CarFloor() == Floor;
        FrameSets.FindOrRaise("BUTTON")->CurrentFrame = 0;
        // The indicator frame is CarFloor - 1, so floor 3 shows frame 2.
        FrameSets.FindOrRaise("INDICATOR")->CurrentFrame = uint16_t(CarFloor() - 1);
        FrameSets.FindOrRaise("ELEVATOR")->CurrentFrame = here ? 2 : 0;
        HitBoxes.GetBox("ELEVATOR")->SetEnabled(here);
        HitBoxes.GetBox("BUTTON")->SetEnabled(!here);
    }
    // On floor 3, once the sack is found and until the bar is taken, every entry calls
    // PutInSack(16).
    if (Floor == 3 && World && World->HasFlag(wfSackFound) && !World->HasFlag(wfBarTaken))
        World->PutInSack(16);
}

void TLobbyRoom::Leave(const std::string& ToRoomID) {
    // Unless paused, leaving lands the car at its target, so a car called here but left mid-way
    // ends at this floor.
    if (World && !Paused()) World->CarFloor = World->TargetFloor;
    TAuxGfxRoom::Leave(ToRoomID);
}

void TLobbyRoom::ReleaseGraphics(bool Destroying) {
    // The picture goes with the other graphics.
    HotImage.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

void TLobbyRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "BUTTON") {
        // The button lights and is disabled until the car arrives. The world target becomes this
        // floor, so a Leave settles the car here.
        FrameSets.FindOrRaise("BUTTON")->SetFrame(Work(), 1);
        HitBoxes.GetBox("BUTTON")->SetEnabled(false);
        if (World) World->TargetFloor = Floor;
        StartTimer(kRunElevTimer, 10);
    } else if (Sender == "RUN ELEV") {
        if (!World) return;
        // The car moves one floor each 10 ticks toward this lobby's Floor, not toward the world
        // target; from floor 1 to 3 that is two steps.
        if (World->CarFloor > Floor)
            --World->CarFloor;
        else if (World->CarFloor < Floor)
            ++World->CarFloor;
        FrameSets.FindOrRaise("INDICATOR")->SetFrame(Work(), World->CarFloor - 1);
        if (World->CarFloor != Floor) {
            StartTimer(kRunElevTimer, 10);
        } else {
            // On arrival the button goes dark, and the doors start opening after 5 ticks.
            FrameSets.FindOrRaise("BUTTON")->SetFrame(Work(), 0);
            PlaySound(kArrivalSound);
            StartTimer(kDelayTimer, 5);
        }
    } else if (Sender == "DELAY") {
        TFrameSet* doors = FrameSets.FindOrRaise("ELEVATOR");
        // The doors open one frame each 5 ticks, 0 to 1 to 2, and the doorway is enabled only at
        // 2.
        doors->SetFrame(Work(), doors->CurrentFrame + 1);
        if (doors->CurrentFrame == 2)
            HitBoxes.GetBox("ELEVATOR")->SetEnabled(true);
        else
            StartTimer(kDelayTimer, 5);
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TLobbyRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target) return;
    if (HotImage && HotImage->Image())
        Target->CopyRect(kHotImagePos, *HotImage->Image(), HotImage->Image()->GetBounds());
    // A floor outside 1 to 3 skips the floor piece.
    if (GfxData && Floor >= 1 && Floor <= 3) {
        const TFloorPiece& piece = kFloorPieces[Floor - 1];
        Target->CopyRect(piece.Dest, *GfxData, piece.Source);
    }
}

void TLobbyRoom::Needs(TWorldCheck& Check) const {
    // Floor is checked against the three floor pieces; the picture is required only when one is
    // named.
    Check.Boxes({"ELEVATOR", "BUTTON"})
        .Changes({"ELEVATOR", "BUTTON"})
        .FrameSets({"BUTTON", "INDICATOR", "ELEVATOR"})
        .Within(Floor, 1, int64_t(std::size(kFloorPieces)), "the lobby's floor");
    if (!HotImageName.empty()) Check.Picture(HotImageName, "the lobby's picture");
}
