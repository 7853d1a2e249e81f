#include "content/garden_fair/garden_shed.h"

#include <memory>

#include "content/items.h"
#include "core/qem_lib.h"
#include "engine/music.h"
#include "engine/pack.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"

namespace {

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// The hot spot and the frame set of that name show that the thing was taken.
void MarkTaken(TRoom& Room, const std::string& ID) {
    Room.HitBoxes.GetBox(ID)->SetEnabled(false);
    Room.FrameSets.FindOrRaise(ID)->SetFrameMaybeDraw(Work(), 1, Room.HasFlag(rfShown));
}

// A thing made by a room goes into the pack with a click, as the player would take it.
void Give(std::unique_ptr<TInvThing> Thing) {
    if (World) Thing.release()->Click();
}

}  // namespace

void TGardenRoom::Enter(const std::string& FromRoomID) {
    if (World && (World->PackHas("FILE") || World->HasFlag(wfPadlockFiled))) HintNumber = 0;
    TRoom::Enter(FromRoomID);
    StartTimer(kSoundTimer, int32_t(Random(50)) + 10);
    StopMusic();
}

void TGardenRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "SOUND") {
        PlaySound(kBirdSound);
        StartTimer(kSoundTimer, int32_t(Random(50)) + 20);
    } else if (Sender == "PUZZLE") {
        MarkTaken(*this, "PUZZLE");
        Give(std::make_unique<TPuzzle>("", "PUZZLE", "", TRect{0, 0, 96, 96}));
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TShedRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "FILE") {
        MarkTaken(*this, "FILE");
        Give(std::make_unique<TFile>("", "FILE", "file_i", TRect{0, 0, 42, 47}));
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void RegisterGardenShedClasses() {
    RegisterRoomType("GARDEN",
                     [](const std::string& ID) { return std::make_unique<TGardenRoom>(ID); });
    RegisterRoomType("SHED", [](const std::string& ID) { return std::make_unique<TShedRoom>(ID); });
}

void TGardenRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"PUZZLE"}).FrameSets({"PUZZLE"}).Changes({"PUZZLE"});
    // The puzzle lies here until it is taken, and is carried from then on (set aside while its
    // room is open).
    const TStdPack* pack = Check.World.Pack.get();
    if (pack)
        Check.GivesOnce("PUZZLE", pack->Find("PUZZLE") || pack->SetAsideList.Find("PUZZLE"),
                        "the puzzle");
}

void TShedRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"FILE"}).FrameSets({"FILE"}).Changes({"FILE"});
    // The file lies here until it is taken, and is carried from then on, until the padlock
    // takes it.
    const TWorld& world = Check.World;
    if (world.Pack)
        Check.GivesOnce("FILE", world.PackHas("FILE") || world.HasFlag(wfPadlockFiled), "the file");
}
