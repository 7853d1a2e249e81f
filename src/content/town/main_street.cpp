/*
 * Runs and registers four Main Street rooms: the street, the theatre office with its animated
 * manager and invitation balloon, the wax museum with its weights and chest of boots, and the
 * close-up of the chest's padlock. The chest's stage lives in the museum's BOOTS frame set: 0
 * locked, 1 unlocked with the lid shut, 2 open with the boots, 3 open and empty. The world's
 * padlock and boots flags move it on, and each Needs checks that the frames and flags agree.
 */
#include "content/town/main_street.h"

#include <memory>

#include "content/items.h"
#include "content/town/rat_maze.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/recreate.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/frame_set.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int kPadlockSound = 39;
// Areas covering all three weights at their first and at their second places; both are redrawn
// whole when any weight moves.
constexpr TRect kWeightFirstPlaces{320, 190, 377, 219};
constexpr TRect kWeightSecondPlaces{146, 225, 204, 279};
constexpr TRect kOpenLid{0, 67, 120, 141};
// Sheet rectangles of weight n at its first and at its second place.
constexpr TRect kWeightFirst[4] = {{}, {100, 0, 126, 25}, {0, 24, 33, 49}, {0, 0, 33, 24}};
// Index 0 is empty so that weight n indexes its own entry.
constexpr TRect kWeightSecond[4] = {{}, {100, 25, 132, 67}, {70, 0, 100, 44}, {33, 0, 70, 49}};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Screen point of a hit box's top-left corner, where its sheet picture is copied.
TPoint TopLeft(const THitBox* Box) {
    return TPoint{Box->Bounds.Left, Box->Bounds.Top};
}

}  // namespace

// --- Main Street ---

void TMainRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    if (World) {
        // While the sack is found and the bugle not yet taken, each entry puts the bugle into the
        // sack.
        if (World->HasFlag(wfSackFound) && !World->HasFlag(wfBugleTaken))
            World->PutInSack(cidBugle);
        // Each entry to the street resets the rat maze.
        ResetMaze(World->FindRoom("RATMAZE"));
    }
}

// --- the theatre office ---

void TOfficeRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // The manager's words stay over a look at the puzzle.
    if (!Resumes()) HitBoxes.GetBox("SPEECH")->SetEnabled(false);
    // The manager changes frame after a delay from Random(100), and each ANIMATE re-arms the timer
    // the same way.
    StartTimer(kAnimateTimer, Random(100));
}

void TOfficeRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "ANIMATE") {
        TFrameSet* manager = FrameSets.FindOrRaise("MANAGER");
        // The frame toggles between 0 and 1.
        manager->CurrentFrame = uint16_t(1 - manager->CurrentFrame);
        // The whole room again: the new frame does not cover all of the old one.
        if (Work() && HasFlag(rfShown)) Display(Work());
        StartTimer(kAnimateTimer, Random(100));
    } else if (Script == "SPEECH") {
        THitBox* speech = HitBoxes.GetBox("SPEECH");
        // Passing Disabled flips the balloon: a shut balloon opens and an open one shuts.
        speech->SetEnabled(speech->Disabled);
        if (Work() && HasFlag(rfShown)) DrawOverlay(Work());
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TOfficeRoom::DrawOverlay(TXB7ImageData* Target) {
    // The area under the previous balloon is put back before the overlay, so a balloon just closed
    // leaves nothing behind.
    RestoreUnder(Work());
    FreeSaveUnder();
    TRoom::DrawOverlay(Target);
    if (!HitBoxes.GetBox("SPEECH")->Disabled && Work())
        ShowBalloon(Work(), LoadStr(kInvitation), TPoint{140, 150}, 100, 230, false, true);
}

// --- the wax museum ---

TMuseumRoom::TMuseumRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "muse_gfx";
}

TMuseumRoom::~TMuseumRoom() {
    // The museum's graphics are released on destruction with Destroying set.
    ReleaseGraphics(true);
}

int TMuseumRoom::ChestFrame() const {
    return FrameSets.FindOrRaise("BOOTS")->CurrentFrame;
}

int TMuseumRoom::WeightCount() const {
    // Weights[0] is unused, so the count runs from 0 to 3.
    return int(Weights[1]) + int(Weights[2]) + int(Weights[3]);
}

void TMuseumRoom::UpdateHotSpots() {
    TFrameSet* boots = FrameSets.FindOrRaise("BOOTS");
    int f = boots->CurrentFrame;
    // A padlock filed in the close-up unlocks the chest here at the next update, without drawing.
    if (f == 0 && World && World->HasFlag(wfPadlockFiled)) {
        boots->SetFrameMaybeDraw(nullptr, 1, false);
        f = 1;
    }
    HitBoxes.GetBox("BOOTS")->SetEnabled(f == 2);
    THitBox* chest = HitBoxes.GetBox("CHEST");
    // The chest can be examined while locked and opened once unlocked with all three weights
    // moved. For example, at frame 1 with weights 1 and 3 moved but not 2, it stays disabled.
    chest->SetEnabled(f == 0 || (f == 1 && WeightCount() == 3));
    chest->SetCursor(f == 0 ? crExamine : crTake);
    HitBoxes.GetBox("CHALT")->SetEnabled(f > 1);
    for (int n = 1; n <= 3; ++n) {
        const std::string digit = std::to_string(n);
        // Each weight has one box per place, and on frame 1 exactly one of the two works.
        HitBoxes.GetBox("WT" + digit)->SetEnabled(f == 1 && !Weights[n]);
        HitBoxes.GetBox("WT" + digit + "A")->SetEnabled(f == 1 && Weights[n]);
    }
}

void TMuseumRoom::RunScript(const std::string& Script, const std::string& Sender) {
    TFrameSet* boots = FrameSets.FindOrRaise("BOOTS");
    if (Script == "WEIGHT") {
        // WT1 to WT3 and WT1A to WT3A all carry the digit at index 2, so a click at either place
        // moves weight n to the other.
        const int n = Sender.size() > 2 ? Sender[2] - '0' : 0;
        if (n < 1 || n > 3) return;
        Weights[n] = !Weights[n];
        UpdateHotSpots();
        if (Work()) {
            RedrawRect(Work(), kWeightFirstPlaces);
            RedrawRect(Work(), kWeightSecondPlaces);
        }
    } else if (Sender == "CHEST") {
        if (boots->CurrentFrame == 0) {
            if (World) World->GoRoom("CHEST");
            return;
        }
        // Only frame 1 reaches here, since the box is disabled on 2 and 3. The lid opens on the
        // boots (2), or on an empty chest (3) if they were taken before.
        boots->SetFrameMaybeDraw(nullptr, World && World->HasFlag(wfBootsFound) ? 3 : 2, false);
        RedrawChest();
        UpdateHotSpots();
    } else if (Sender == "CHALT") {
        // Shutting the lid goes back to frame 1.
        boots->SetFrame(Work(), 1);
        if (Work()) RedrawRect(Work(), HitBoxes.GetBox("CHALT")->Bounds);
        UpdateHotSpots();
    } else if (Sender == "BOOTS") {
        auto item = std::make_unique<TBoots>("", "BOOTS", "boots_i", TRect{0, 0, 59, 47});
        // The item leaves the unique_ptr before Click, so this scope no longer deletes it.
        item.release()->Click();
        if (World) World->SetFlag(wfBootsFound);
        boots->SetFrameMaybeDraw(nullptr, 3, false);
        RedrawChest();
        UpdateHotSpots();
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TMuseumRoom::Enter(const std::string& FromRoomID) {
    if (World && World->HasFlag(wfPadlockFiled)) HintNumber = 0;
    TAuxGfxRoom::Enter(FromRoomID);
    UpdateHotSpots();
}

void TMuseumRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    // Reads three bools, weight 1 first, in the order SaveState writes them.
    for (int n = 1; n <= 3; ++n) ReadBool(Stream, Weights[n]);
}

void TMuseumRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    for (int n = 1; n <= 3; ++n) WriteBool(Stream, Weights[n]);
}

void TMuseumRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawWeights(Target);
    DrawOpenLid(Target);
}

void TMuseumRoom::DrawWeights(TXB7ImageData* Target) {
    // Weights are not drawn while the chest is locked (frame 0).
    if (!Target || !GfxData || ChestFrame() == 0) return;
    for (int n = 1; n <= 3; ++n)
        if (!Weights[n])
            Target->CopyRect(TopLeft(HitBoxes.GetBox("WT" + std::to_string(n))), *GfxData,
                             kWeightFirst[n]);
    // Moved weights are drawn from 3 down to 1, so where they overlap, weight 1 lies on top.
    for (int n = 3; n >= 1; --n)
        if (Weights[n])
            Target->CopyRect(TopLeft(HitBoxes.GetBox("WT" + std::to_string(n) + "A")), *GfxData,
                             kWeightSecond[n]);
}

void TMuseumRoom::RedrawChest() {
    // The open chest's frames do not cover all of the shut one's, nor the one with the boots
    // all of the empty one's: the chest and its lid are drawn anew.
    if (Work() && HasFlag(rfShown))
        RedrawRect(Work(),
                   UnionRects(HitBoxes.GetBox("CHEST")->Bounds, HitBoxes.GetBox("CHALT")->Bounds));
}

void TMuseumRoom::DrawOpenLid(TXB7ImageData* Target) {
    // The open lid shows on frames 2 and 3 only.
    if (!Target || !GfxData || ChestFrame() < 2) return;
    Target->CopyRect(TopLeft(HitBoxes.GetBox("CHALT")), *GfxData, kOpenLid);
}

// --- the chest close-up ---

void TChestRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // A padlock filed just before the player left opens on this entry: the room change dropped
    // the opening's timer.
    if (World && World->HasFlag(wfPadlockFiled) &&
        FrameSets.FindOrRaise("CHEST")->CurrentFrame == 0)
        StartTimer(kOpenTimer, 5);
}

void TChestRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "OPEN") {
        PlaySound(kPadlockSound);
        HintNumber = 0;
        const bool shown = HasFlag(rfShown);
        // Both frame sets go to frame 1, and are drawn only while the room is shown.
        FrameSets.FindOrRaise("CHEST")->SetFrameMaybeDraw(Work(), 1, shown);
        FrameSets.FindOrRaise("LOCK")->SetFrameMaybeDraw(Work(), 1, shown);
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void RegisterMainStreetClasses() {
    RegisterRoomType("MAIN", [](const std::string& ID) { return std::make_unique<TMainRoom>(ID); });
    RegisterRoomType("OFFICE",
                     [](const std::string& ID) { return std::make_unique<TOfficeRoom>(ID); });
    RegisterRoomType("MUSEUM",
                     [](const std::string& ID) { return std::make_unique<TMuseumRoom>(ID); });
    RegisterRoomType("CHEST",
                     [](const std::string& ID) { return std::make_unique<TChestRoom>(ID); });
}

void TMainRoom::Needs(TWorldCheck& Check) const {
    Check.RoomAs<TRatRoom>("RATMAZE");
}

void TOfficeRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"SPEECH"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH")
        .FrameSets({"MANAGER"});
}

void TMuseumRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"BOOTS", "CHEST", "CHALT"})
        .Boxes(TWorldCheck::Numbered("WT%d", 1, 3))
        .Boxes(TWorldCheck::Numbered("WT%dA", 1, 3))
        .FrameSets({"BOOTS"})
        .Rooms({"CHEST"})
        .Changes({"BOOTS", "CHALT"})
        .Changes(TWorldCheck::Numbered("WT%d", 1, 3))
        .Changes(TWorldCheck::Numbered("WT%dA", 1, 3))
        .Changes({"CHEST"})
        .ChangesCursor({"CHEST"}, {crExamine, crTake});
    // The chest opens once its padlock is filed (frame 1), shows the boots while they lie in it
    // (2) and is empty once they are taken (3), until its lid is shut again (1).
    const auto* chest = dynamic_cast<const TFrameSet*>(FrameSets.Find("BOOTS"));
    if (!chest) return;
    const TWorld& world = Check.World;
    const int frame = chest->CurrentFrame;
    if (frame > 0 && !world.HasFlag(wfPadlockFiled))
        Check.Fault("the chest is open, but its padlock was never filed");
    // With the boots taken, only frames 1 and 3 are allowed; without them, any frame but 3. For
    // example, boots taken and frame 2 is a fault.
    if (world.HasFlag(wfBootsFound) ? frame != 1 && frame != 3 : frame == 3)
        Check.Fault("the chest shows the frame " + std::to_string(frame) + ", but the boots " +
                    (world.HasFlag(wfBootsFound) ? "were taken" : "were never taken"));
}

void TChestRoom::Needs(TWorldCheck& Check) const {
    // The file cuts through the padlock (the world's UseFileOn).
    Check.FrameSets({"CHEST", "LOCK"}).Changes({"PADLOCK"});
    // Filing disables the padlock, and the chest opens (frame 1 of both) a moment later.
    const bool filed = Check.World.HasFlag(wfPadlockFiled);
    // The padlock box's disabled state must equal the filed flag, in either direction.
    if (const THitBox* padlock = FindHitBox("PADLOCK"); padlock && padlock->Disabled != filed)
        Check.Fault(std::string("the padlock is ") + (padlock->Disabled ? "disabled" : "enabled") +
                    ", but " + (filed ? "was filed" : "was never filed"));
    // Frame 1 of either set means the padlock has opened, which requires the filed flag.
    for (const char* id : {"CHEST", "LOCK"})
        if (const auto* frames = dynamic_cast<const TFrameSet*>(FrameSets.Find(id));
            frames && frames->CurrentFrame == 1 && !filed)
            Check.Fault(std::string("the frame set \"") + id +
                        "\" shows the chest opened, but its padlock was never filed");
}
