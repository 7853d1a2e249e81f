/*
 * Runs the elevator car. The selector picks a target floor. The go button starts a timer chain
 * that closes the doors, steps the indicator to the target and opens the doors again; the open
 * door then leads to that floor's lobby. The car's position lives in the world's CarFloor and
 * TargetFloor, shared with the lobbies. The room's own state is the frames of its four frame sets,
 * which UpdateHotSpots reads to enable the boxes. DrawView paints the current floor's view into
 * the door opening, clipped to how far the doors stand open.
 */
#include "content/underground/elevator_room.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

// The selector shows one frame a floor and the indicator 2 * kFloors - 1 = 5 frames.
constexpr int kFloors = 3;
constexpr int kSelectorSound = 20;
constexpr int kArrivalSound = 19;

struct TViewPiece {
    TRect Source;
    TPoint Dest;
};
// Views by index: 1 for floor 1, 2 for floor 1 after both the tunnel event and the sack, 3 for
// floor 2, 4 for floor 3.
constexpr TViewPiece kViews[4] = {
    {{0, 0, 91, 109}, {190, 120}},
    {{91, 0, 167, 159}, {180, 89}},
    {{0, 109, 79, 228}, {236, 116}},
    {{79, 159, 145, 211}, {220, 108}},
};
// The opening with the doors open (frame 0) and half shut (frame 1); the half keeps the opening's
// left part.
constexpr TRect kOpening{180, 89, 315, 294};
constexpr TRect kHalfOpening{180, 89, 245, 294};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Any floor other than 1 or 2 gives the cave lobby.
const char* LobbyOf(uint8_t Floor) {
    switch (Floor) {
        case 1:
            return "MACHINE_LOBBY";
        case 2:
            return "CELLAR_LOBBY";
        default:
            return "CAVE_LOBBY";
    }
}

}  // namespace

TElevatorRoom::TElevatorRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "elev_gfx";
}

TElevatorRoom::~TElevatorRoom() {
    ReleaseGraphics(true);
}

bool TElevatorRoom::ButtonPressed() const {
    return FrameSets.FindOrRaise("BUTTON")->CurrentFrame == 1;
}

void TElevatorRoom::UpdateHotSpots() {
    const bool pressed = ButtonPressed();
    // The door leads out only when fully open, frame 0.
    HitBoxes.GetBox("DOOR")->SetEnabled(FrameSets.FindOrRaise("DOOR")->CurrentFrame == 0);
    HitBoxes.GetBox("SELECTOR")->SetEnabled(!pressed);
    // The button is offered only when unlit and when the selector names a floor other than the
    // car's.
    HitBoxes.GetBox("BUTTON")->SetEnabled(!pressed && World &&
                                          World->CarFloor != World->TargetFloor);
}

void TElevatorRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // A ride goes on over a look at the puzzle, the car's doors and lamps as they were.
    if (!Resumes()) {
        const uint8_t floor = World ? World->CarFloor : 1;
        // Two indicator frames a floor step: floor 1 is frame 0, floor 2 frame 2, floor 3 frame 4,
        // and the odd frames lie between floors.
        FrameSets.FindOrRaise("INDICATOR")->CurrentFrame = uint16_t((floor - 1) * 2);
        FrameSets.FindOrRaise("SELECTOR")->CurrentFrame = uint16_t(floor - 1);
        // The ride starts idle: button unlit, doors open.
        FrameSets.FindOrRaise("BUTTON")->CurrentFrame = 0;
        FrameSets.FindOrRaise("DOOR")->CurrentFrame = 0;
    }
    UpdateHotSpots();
}

void TElevatorRoom::Leave(const std::string& ToRoomID) {
    // Unless paused, leaving lands the car at its target, so a ride left unfinished still ends at
    // the chosen floor.
    if (World && !Paused()) World->CarFloor = World->TargetFloor;
    TAuxGfxRoom::Leave(ToRoomID);
}

void TElevatorRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (!World) {
        TAuxGfxRoom::RunScript(Script, Sender);
        return;
    }
    if (Sender == "SELECTOR") {
        PlaySound(kSelectorSound);
        TFrameSet* selector = FrameSets.FindOrRaise("SELECTOR");
        // The selector wraps: with three frames, 2 goes back to 0, which sends the car to floor 1.
        selector->SetFrame(Work(), (selector->CurrentFrame + 1) % selector->FrameCount);
        World->TargetFloor = uint8_t(selector->CurrentFrame + 1);
        UpdateHotSpots();
    } else if (Sender == "BUTTON") {
        FrameSets.FindOrRaise("BUTTON")->SetFrame(Work(), 1);
        // The button takes the selector's floor again and starts the close sequence after 5 ticks.
        World->TargetFloor = uint8_t(FrameSets.FindOrRaise("SELECTOR")->CurrentFrame + 1);
        StartTimer(kCloseTimer, 5);
        UpdateHotSpots();
    } else if (Sender == "CLOSE") {
        TFrameSet* door = FrameSets.FindOrRaise("DOOR");
        // The doors close one frame each 5 ticks, 0 to 1 to 2, and the view is redrawn into the
        // narrower opening. Once they are shut at 2, the ride starts after 10 ticks.
        door->SetFrame(Work(), door->CurrentFrame + 1);
        DrawView(Work());
        if (door->CurrentFrame < 2)
            StartTimer(kCloseTimer, 5);
        else
            StartTimer(kRunElevTimer, 10);
        UpdateHotSpots();
    } else if (Sender == "RUN ELEV") {
        TFrameSet* indicator = FrameSets.FindOrRaise("INDICATOR");
        // One indicator frame toward the target each 5 ticks, and the car's floor changes only on
        // even frames. Car 1 to 3: frames 0, 1, 2 (floor 2), 3, 4 (floor 3), then arrival.
        const int frame = World->CarFloor > World->TargetFloor ? indicator->CurrentFrame - 1
                                                               : indicator->CurrentFrame + 1;
        indicator->SetFrame(Work(), frame);
        if (indicator->CurrentFrame % 2 == 0)
            World->CarFloor = uint8_t(indicator->CurrentFrame / 2 + 1);
        if (World->CarFloor != World->TargetFloor) {
            StartTimer(kRunElevTimer, 5);
        } else {
            PlaySound(kArrivalSound);
            // On arrival the doors start opening after 10 ticks.
            StartTimer(kOpenTimer, 10);
        }
    } else if (Sender == "OPEN") {
        TFrameSet* door = FrameSets.FindOrRaise("DOOR");
        // Opening runs the close steps backwards, 2 to 1 to 0. At 0 the button goes dark, which
        // re-enables the selector.
        door->SetFrame(Work(), door->CurrentFrame - 1);
        DrawView(Work());
        if (door->CurrentFrame > 0)
            StartTimer(kOpenTimer, 5);
        else
            FrameSets.FindOrRaise("BUTTON")->SetFrame(Work(), 0);
        UpdateHotSpots();
    } else if (Sender == "DOOR") {
        // Stepping out sets the target to the car's floor so Leave keeps the car where it stands.
        World->TargetFloor = World->CarFloor;
        World->GoRoom(LobbyOf(World->CarFloor));
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TElevatorRoom::DrawView(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    const uint16_t door = FrameSets.FindOrRaise("DOOR")->CurrentFrame;
    // Shut doors, frame 2 and up, hide the view entirely.
    if (door >= 2) return;
    const uint8_t floor = World ? World->CarFloor : 1;
    int view = floor == 1 ? 1 : floor == 2 ? 3 : 4;
    if (view == 1 && World && World->HasFlag(wfTunnelEvent) && World->HasFlag(wfSackFound))
        view = 2;
    const TViewPiece& piece = kViews[view - 1];
    // The opening, within whatever clip the caller set.
    const TRect opening = door == 0 ? kOpening : kHalfOpening;
    const TRect old = Target->Clip;
    // The clip is the overlap of the caller's clip and the opening. An empty overlap draws
    // nothing, and the old clip is restored after the copy.
    const TRect clip{std::max(old.Left, opening.Left), std::max(old.Top, opening.Top),
                     std::min(old.Right, opening.Right), std::min(old.Bottom, opening.Bottom)};
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
    Target->Clip = clip;
    Target->CopyRect(piece.Dest, *GfxData, piece.Source);
    Target->Clip = old;
}

void TElevatorRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    // The view is drawn after the base overlay so it fills the opening.
    DrawView(Target);
}

void TElevatorRoom::Needs(TWorldCheck& Check) const {
    // Requires the three boxes, the four frame sets and the three lobbies the door can lead to.
    Check.Boxes({"DOOR", "SELECTOR", "BUTTON"})
        .Changes({"DOOR", "SELECTOR", "BUTTON"})
        .FrameSets({"BUTTON", "DOOR", "INDICATOR", "SELECTOR"})
        .Rooms({LobbyOf(1), LobbyOf(2), LobbyOf(3)});
    // The floors follow the selector (one frame a floor) and the indicator (a floor and the way
    // between two floors), so those show the three floors and no more.
    const std::pair<const char*, int> frameCounts[] = {{"SELECTOR", kFloors},
                                                       {"INDICATOR", 2 * kFloors - 1}};
    // A frame set that is missing or not a TFrameSet is skipped. For the others, min and max are
    // equal, so the count must be exactly 3 or 5.
    for (const auto& [id, frames] : frameCounts)
        if (auto* frameSet = dynamic_cast<const TFrameSet*>(FrameSets.Find(id)))
            Check.Within(frameSet->FrameCount, frames, frames,
                         std::string("the frame count of the frame set \"") + id + "\" is");
}

void CarFloorNeeds(TWorldCheck& Check) {
    // Both fields must be 1 to 3; floor 0 would give Enter an indicator frame of uint16_t(-2).
    Check.Within(Check.World.CarFloor, 1, kFloors, "the car's floor")
        .Within(Check.World.TargetFloor, 1, kFloors, "the floor the car is sent to");
}
