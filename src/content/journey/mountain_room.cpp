/*
 * Keeps the reindeer gate's three states (shut, paid and ready) in State and turns them into hot
 * spots and pictures. Clicking GATE opens the gate, takes one ducat and starts the DELAY timer.
 * DELAY brings the reindeer and sleigh, which UpdateBoxes then enables. DrawState pastes the
 * matching cells of the graphics sheet over the room, and State is saved with the room.
 * JourneyStackNeeds holds the world check shared by the journey's rooms.
 */
#include "content/journey/mountain_room.h"

#include "core/load_save.h"
#include "core/util.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

// Cells of the sheet and where they go in the view: the open gate for the paid state, and the
// gate's middle, the reindeer and the sleigh for the ready state.
const TRect kOpenGateCell{202, 0, 516, 200};
const TPoint kOpenGateAt{91, 117};
const TRect kGateMiddleCell{313, 0, 403, 200};
const TPoint kGateMiddleAt{202, 117};
const TRect kReindeerCell{0, 0, 202, 203};
const TPoint kReindeerAt{0, 117};
const TRect kSleighCell{516, 0, 733, 204};
const TPoint kSleighAt{292, 116};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

void Enable(TRoom& Room, const char* ID, bool On) {
    if (THitBox* box = Room.FindHitBox(ID)) box->SetEnabled(On);
}

}  // namespace

TMountainRoom::TMountainRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "mtn_gfx";
}

void TMountainRoom::UpdateBoxes() {
    // GATE is live only while shut, and REINDEER and SLEIGH only once ready; during the paid pause
    // none of the three is.
    Enable(*this, "GATE", State == msShut);
    Enable(*this, "REINDEER", State > msPaid);
    Enable(*this, "SLEIGH", State > msPaid);
}

void TMountainRoom::DrawState(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    // The shut state draws nothing over the room picture.
    if (State == msPaid) {
        Target->CopyRect(kOpenGateAt, *GfxData, kOpenGateCell);
    } else if (State == msReady) {
        Target->CopyRect(kGateMiddleAt, *GfxData, kGateMiddleCell);
        Target->CopyRect(kReindeerAt, *GfxData, kReindeerCell);
        Target->CopyRect(kSleighAt, *GfxData, kSleighCell);
    }
}

void TMountainRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // A gate left paid finishes opening on the next entry, because DELAY comes 12 later and makes
    // it ready; in the ready state DELAY only redraws.
    if (State != msShut) StartTimer(kDelayTimer, 12);
    UpdateBoxes();
}

void TMountainRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "GATE") {
        State = msPaid;
        // Set as the entry text and also shown at once.
        SetEntryText(LoadStr(kPaidText));
        if (World) World->ShowInfo(LoadStr(kPaidText));
        UpdateBoxes();
        if (HasFlag(rfShown)) DrawState(Work());
        StartTimer(kDelayTimer, 8);
        // The ducat is taken after the state change, so with no pack the gate still opens.
        if (World && World->Pack) World->Pack->SetDucats(int16_t(World->Pack->Ducats - 1));
    } else if (Sender == "DELAY") {
        State = msReady;
        UpdateBoxes();
        if (HasFlag(rfShown)) DrawState(Work());
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TMountainRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    ReadByte(Stream, State);
}

void TMountainRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteByte(Stream, State);
}

void TMountainRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawState(Target);
}

void TMountainRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"GATE", "REINDEER", "SLEIGH"}).Changes({"GATE", "REINDEER", "SLEIGH"});
    // A loaded State outside 0 to 2 is reported.
    Check.Within(State, msShut, msReady, "the gate's state");
}

void TMountainRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    JourneyStackNeeds(Check, false);
}

void JourneyStackNeeds(TWorldCheck& Check, bool PastGate) {
    const TWorld& world = Check.World;
    // Missing items give one fault and end the check.
    if (!world.AllMagicItems()) {
        Check.Fault("is gone back to, but the magic items are not all found");
        return;
    }
    if (!PastGate) return;
    // With PastGate set, each mountain room in the world's list that is still shut adds its own
    // fault.
    for (const TQemNode* node = world.Rooms.Head; node; node = node->Next)
        if (const auto* gate = dynamic_cast<const TMountainRoom*>(node);
            gate && gate->State == TMountainRoom::msShut)
            Check.Fault("is gone back to, but the reindeer's gate is shut");
}
