/*
 * The castle's great halls and the rooms behind them. Both halls share a fuse-powered light switch
 * and a door to the music room, which opens only once the Yule room's tree spells YULE. Hall 1
 * flashes four lamps from a bit pattern and keeps its light in step with hall 2. The Yule room
 * cycles four light groups whose frames stand for letters and sets the story flag when they read
 * YULE. The music room plays its tune once the crank is wound and the button pressed, then opens
 * the way on and remembers which hall to return to.
 */
#include "content/castle/great_halls.h"

#include "core/load_save.h"
#include "core/util.h"
#include "engine/music.h"
#include "engine/room_stack.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

constexpr uint16_t kNothingHappens = 2320;  // the switch without the fuse
constexpr uint16_t kDoorLocked = 2321;
constexpr int kSwitchSound = 49;
constexpr int kDoorSound = 50;
constexpr int kWordSound = 51;
constexpr int kLetterSound = 52;
constexpr int kButtonSound = 53;
constexpr int kGramophoneSound = 17;
constexpr int32_t kTwelveDaysSong = 2;

// Live redraws go into the world's work image; with no world this is null, and CopySprite then
// draws nothing.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Copies Src of the room's sheet to At when both exist.
void CopySprite(TXB7ImageData* Target, TXB7ImageData* Sheet, const TRect& Src, TPoint At) {
    if (Target && Sheet) Target->CopyRect(At, *Sheet, Src);
}

// One lamp: its dark and lit cells on the hall's sheet and the screen point where either is
// copied.
struct TLampRow {
    TRect Dark;
    TRect Lit;
    TPoint At;
};

const TLampRow kLamps[4] = {
    {{0, 436, 28, 469}, {28, 436, 56, 469}, {280, 122}},
    {{56, 436, 80, 462}, {80, 436, 104, 462}, {301, 142}},
    {{104, 436, 127, 465}, {127, 436, 150, 465}, {315, 161}},
    {{150, 436, 178, 471}, {178, 436, 206, 471}, {329, 176}},
};

// Gramophone frames indexed by PlayStep, from 0 (idle) to 3 (the tune has played).
const TRect kGramophone[4] = {
    {0, 0, 104, 164}, {104, 0, 208, 164}, {0, 164, 104, 328}, {104, 164, 208, 328}};
constexpr TPoint kGramophoneAt{149, 96};

}  // namespace

// --- TGreatHallRoom ---

TGreatHallRoom::TGreatHallRoom(std::string_view ID, uint8_t Number)
    : TAuxGfxRoom(ID), HallNumber(Number) {}

// The base hall draws no light, no door and reacts to no switch; each hall overrides these with
// its own sheet cells.
void TGreatHallRoom::DrawLight(TXB7ImageData*) {}
void TGreatHallRoom::DrawDoor(TXB7ImageData*) {}

int16_t TGreatHallRoom::OpenDoorCursor() const {
    return crRight;
}

void TGreatHallRoom::LightSwitched() {}

// The switch sound plays even when nothing happens. Without the fuse flag LightOn stays as it was.
// The door takes two clicks: the first opens it once the word is spelled, and the second goes to
// MUSIC.
void TGreatHallRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "SWITCH") {
        PlaySound(kSwitchSound);
        if (!World || !World->HasFlag(wfFuseInstalled)) {
            if (World) World->Say(LoadStr(kNothingHappens));
            return;
        }
        LightOn = !LightOn;
        DrawLight(Work());
        LightSwitched();
    } else if (Sender == "DOOR") {
        if (DoorOpen) {
            if (World) World->GoRoom("MUSIC");
        } else if (!World || !World->HasFlag(wfYuleSpelled)) {
            if (World) World->Say(LoadStr(kDoorLocked));
        } else {
            DoorOpen = true;
            PlaySound(kDoorSound);
            DrawDoor(Work());
            HitBoxes.GetBox("DOOR")->SetCursor(OpenDoorCursor());
        }
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

// Only LightOn is kept beyond the base state; DoorOpen is not, because Enter shuts the door on
// every visit.
void TGreatHallRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    ReadBool(Stream, LightOn);
}

void TGreatHallRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteBool(Stream, LightOn);
}

// The door shows the action cursor once YULE is spelled; before that it only invites examining and
// answers with the locked text.
void TGreatHallRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    DoorOpen = false;
    const bool spelled = World && World->HasFlag(wfYuleSpelled);
    HitBoxes.GetBox("DOOR")->SetCursor(spelled ? crAction : crExamine);
}

// After a full repaint the light and door are drawn over the base picture in their current states.
void TGreatHallRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawLight(Target);
    DrawDoor(Target);
}

// --- TGreatHall1Room ---

const uint8_t TGreatHall1Room::kLampPattern[kPatternSteps] = {
    1, 2, 4, 8, 1, 2,  4, 8,  3,  12, 3,  12, 0,  8,  4,  2, 1,  8,  4, 2, 1, 0,
    9, 6, 9, 6, 0, 15, 0, 15, 15, 7,  11, 13, 14, 15, 15, 0, 15, 15, 0, 0, 0};

TGreatHall1Room::TGreatHall1Room(std::string_view ID) : TGreatHallRoom(ID, 1) {
    GfxName = "gh1_gfx";
}

// The light follows hall 2's, so switching in either hall is seen here on entry. The flashing
// restarts from step 0 after 2 timer units.
void TGreatHall1Room::Enter(const std::string& FromRoomID) {
    TGreatHallRoom::Enter(FromRoomID);
    FlashStep = 0;
    if (auto* hall2 =
            dynamic_cast<TGreatHallRoom*>(World ? World->FindRoom("GREAT_HALL2") : nullptr))
        LightOn = hall2->LightOn;
    if (LightOn) StartTimer(kFlashTimer, 2);
}

// Writes the state back to hall 2. Turning the light on restarts the pattern at step 0. Turning it
// off stops the flash timer, and the DrawLamps call then draws all four lamps dark because LampLit
// needs LightOn.
void TGreatHall1Room::LightSwitched() {
    if (auto* hall2 =
            dynamic_cast<TGreatHallRoom*>(World ? World->FindRoom("GREAT_HALL2") : nullptr))
        hall2->LightOn = LightOn;
    if (LightOn) {
        FlashStep = 0;
        StartTimer(kFlashTimer, 2);
    } else {
        StopTimer(kFlashTimer);
    }
    DrawLamps(Work());
}

// Only the timer's empty-script FLASH is taken here. Each tick advances one step and rearms itself
// after 5 units until LightOff stops it.
void TGreatHall1Room::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script.empty() && Sender == "FLASH") {
        ++FlashStep;
        DrawLamps(Work());
        StartTimer(kFlashTimer, 5);
    } else {
        TGreatHallRoom::RunScript(Script, Sender);
    }
}

// Each pattern entry is a four-bit mask; the modulo makes the pattern repeat. For example, an
// entry of 3 lights lamps 1 and 2, 12 lights lamps 3 and 4, and 15 lights all four.
bool TGreatHall1Room::LampLit(int Lamp) const {
    return LightOn && ((kLampPattern[uint32_t(FlashStep) % kPatternSteps] >> (Lamp - 1)) & 1);
}

void TGreatHall1Room::DrawLamps(TXB7ImageData* Target) {
    for (int i = 1; i <= 4; ++i) {
        const TLampRow& lamp = kLamps[i - 1];
        CopySprite(Target, GfxData, LampLit(i) ? lamp.Lit : lamp.Dark, lamp.At);
    }
}

void TGreatHall1Room::DrawOverlay(TXB7ImageData* Target) {
    TGreatHallRoom::DrawOverlay(Target);
    DrawLamps(Target);
}

// The unlit switch cell is the left half of the strip and the lit cell is the right half, both
// copied to the same point.
void TGreatHall1Room::DrawLight(TXB7ImageData* Target) {
    CopySprite(Target, GfxData, LightOn ? TRect{123, 0, 246, 213} : TRect{0, 0, 123, 213},
               TPoint{256, 27});
}

void TGreatHall1Room::DrawDoor(TXB7ImageData* Target) {
    CopySprite(Target, GfxData, DoorOpen ? TRect{125, 213, 250, 436} : TRect{0, 213, 125, 436},
               TPoint{101, 12});
}

// Hall 1's open door shows the go cursor, where the base class gives crRight.
int16_t TGreatHall1Room::OpenDoorCursor() const {
    return crGo;
}

// --- TGreatHall2Room ---

TGreatHall2Room::TGreatHall2Room(std::string_view ID) : TGreatHallRoom(ID, 2) {
    GfxName = "gh2_gfx";
}

void TGreatHall2Room::DrawLight(TXB7ImageData* Target) {
    CopySprite(Target, GfxData, LightOn ? TRect{79, 282, 161, 564} : TRect{79, 0, 161, 282},
               TPoint{430, 23});
}

void TGreatHall2Room::DrawDoor(TXB7ImageData* Target) {
    CopySprite(Target, GfxData, DoorOpen ? TRect{0, 276, 79, 552} : TRect{0, 0, 79, 276},
               TPoint{336, 24});
}

// --- TYuleRoom ---

TYuleRoom::TYuleRoom(std::string_view ID) : TRoom(ID) {}

// Only LOCK from senders "1" to "4" is handled here; anything else goes to TRoom. A group with no
// frames counts as one, so the modulo never divides by zero. With 4 frames, frame 3 wraps to 0.
void TYuleRoom::RunScript(const std::string& Script, const std::string& Sender) {
    const bool group = Sender.size() == 1 && Sender[0] >= '1' && Sender[0] <= '4';
    if (Script != "LOCK" || !group) {
        TRoom::RunScript(Script, Sender);
        return;
    }
    TFrameSet* lights = FrameSets.FindOrRaise(Sender);
    const int32_t count = lights->FrameCount > 0 ? lights->FrameCount : 1;
    const int32_t frame = (lights->CurrentFrame + 1) % count;
    lights->SetFrame(Work(), frame);
    const bool wasYule = Word == "YULE";
    const size_t at = size_t(Sender[0] - '1');
    // Padding to four letters keeps the index 0..3 inside Word, even after a load that gave a
    // shorter string.
    if (Word.size() < 4) Word.resize(4, ' ');
    Word[at] = LetterOf(frame);
    const bool isYule = Word == "YULE";
    // The flag changes only when the word becomes or stops being YULE. The hint bit is set only
    // for numbers 0..31, which fit the shift.
    if (isYule != wasYule && World) {
        World->Flags.Assign(wfYuleSpelled, isYule);
        if (isYule && HintNumber >= 0 && HintNumber <= 31) World->HintsGiven |= 1u << HintNumber;
    }
    PlaySound(isYule ? kWordSound : kLetterSound);
}

// Frames outside 0..7 give a space, so such a group can never help spell YULE.
char TYuleRoom::LetterOf(int32_t Frame) {
    return Frame >= 0 && Frame < 8 ? kLetters[Frame] : ' ';
}

void TYuleRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    ReadShortStr(Stream, Word);
}

void TYuleRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteShortStr(Stream, Word);
}

// --- TMusicRoom ---

TMusicRoom::TMusicRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "musi_gfx";
}

// CRANK marks the crank wound on every pull, even one that turns it back. The button records hint
// 0, which GameLoaded reads, and starts the tune only once per visit: it needs the crank wound and
// PlayStep still 0.
void TMusicRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "CRANK") {
        TFrameSet* crank = FrameSets.FindOrRaise("CRANK");
        crank->SetFrame(Work(), crank->CurrentFrame == 0 ? 1 : 0);
        CrankWound = true;
    } else if (Sender == "BUTTON") {
        PlaySound(kButtonSound);
        HintNumber = 0;
        if (CrankWound && PlayStep == 0) {
            PlayMusic(kTwelveDaysSong);
            RestartTimer(kAnimateTimer, 5);
            Started = true;
        } else if (World) {
            World->Say("The gramophone does not respond.");
        }
    } else if (Sender == "ANIMATE") {
        if (PlayStep == 0) PlaySound(kGramophoneSound);
        if (PlayStep < 3) ++PlayStep;
        DrawGramophone(Work());
        if (PlayStep < 3)
            StartTimer(kAnimateTimer, 3);
        else
            HitBoxes.GetBox("DOOR")->SetEnabled(true);
    } else if (Sender == "DOOR") {
        if (World) World->GoRoom("12DAYS");
    } else if (Sender == "DESK") {
        TFrameSet* desk = FrameSets.FindOrRaise("DESK");
        if (desk->CurrentFrame == 1) {
            if (World) World->GoRoom("JIGSAW");
        } else {
            desk->SetFrame(Work(), 1);
            HitBoxes.GetBox("DESK")->SetCursor(crExamine);
        }
    } else if (Sender == "HALL") {
        StopMusic();
        if (World) World->GoRoom("GREAT_HALL" + std::to_string(ReturnHall));
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

// Coming back from JIGSAW, or with the utility-room flag set, keeps the tune's progress. Any other
// arrival resets the crank, the tune, the door and the desk. ReturnHall changes only on arrival
// from a great hall, so returning from JIGSAW keeps the earlier hall.
void TMusicRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    const bool keep = (World && World->HasFlag(wfFromUtilityRoom)) || FromRoomID == "JIGSAW";
    if (!keep) {
        StopMusic();
        CrankWound = false;
        PlayStep = 0;
        Started = false;
        HitBoxes.GetBox("DOOR")->SetEnabled(false);
        HitBoxes.GetBox("DESK")->SetCursor(crAction);
        FrameSets.FindOrRaise("DESK")->SetFrameMaybeDraw(nullptr, 0, false);
    } else if (Started && PlayStep < 3) {
        StartTimer(kAnimateTimer, 3);  // the tune's animation goes on
    }
    if (auto* hall = dynamic_cast<TGreatHallRoom*>(World ? World->FindRoom(FromRoomID) : nullptr))
        ReturnHall = hall->HallNumber;
}

// Walks the stack from head to tail. Each time this room follows a great hall, that hall becomes
// the return hall, so the last such pair wins; with none, hall 1 is used.
void TMusicRoom::GameLoaded() {
    // The tune has played when its door stands open after the button took the room's hint (a
    // first visit shuts the door); else the crank is to be wound and the tune starts anew.
    const THitBox* door = FindHitBox("DOOR");
    PlayStep = door && !door->Disabled && HintNumber == 0 ? 3 : 0;
    CrankWound = false;
    Started = false;
    // The way back leads to the hall the room was last entered from, as the room stack has it.
    ReturnHall = 1;
    const TRoom* before = nullptr;
    for (const TQemNode* n = World ? World->RoomStack.Head : nullptr; n; n = n->Next) {
        const TRoom* room = static_cast<const TRoomStackNode*>(n)->Room;
        if (const auto* hall = dynamic_cast<const TGreatHallRoom*>(before); hall && room == this)
            ReturnHall = hall->HallNumber;
        before = room;
    }
}

void TMusicRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawGramophone(Target);
}

// The mask keeps the index inside the four gramophone frames.
void TMusicRoom::DrawGramophone(TXB7ImageData* Target) {
    CopySprite(Target, GfxData, kGramophone[PlayStep & 3], kGramophoneAt);
}

void RegisterGreatHallsClasses() {
    RegisterRoomType("GREATHALL1",
                     [](const std::string& ID) { return std::make_unique<TGreatHall1Room>(ID); });
    RegisterRoomType("GREATHALL2",
                     [](const std::string& ID) { return std::make_unique<TGreatHall2Room>(ID); });
    RegisterRoomType("YULE", [](const std::string& ID) { return std::make_unique<TYuleRoom>(ID); });
    RegisterRoomType("MUSIC",
                     [](const std::string& ID) { return std::make_unique<TMusicRoom>(ID); });
}

// Each hall needs a DOOR box and a MUSIC room, and its door uses the locked, spelled and open
// cursors.
void TGreatHallRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"DOOR"}).Rooms({"MUSIC"});
    Check.ChangesCursor({"DOOR"}, {crAction, crExamine, OpenDoorCursor()});
}

// Hall 1 also needs GREAT_HALL2 to be a great hall, because it reads and writes that hall's
// LightOn.
void TGreatHall1Room::Needs(TWorldCheck& Check) const {
    TGreatHallRoom::Needs(Check);
    Check.RoomAs<TGreatHallRoom>("GREAT_HALL2");
}

// A missing light group shows '?', so a Word of four letters can never match it and a fault is
// reported.
void TYuleRoom::Needs(TWorldCheck& Check) const {
    Check.FrameSets(TWorldCheck::Numbered("%d", 1, 4));
    // The word is the four letters the light groups show.
    std::string shown;
    for (int i = 1; i <= 4; ++i) {
        const auto* lights = dynamic_cast<const TFrameSet*>(FrameSets.Find(std::to_string(i)));
        shown += lights ? LetterOf(lights->CurrentFrame) : '?';
    }
    if (Word != shown)
        Check.Fault("the word \"" + Word + "\" is not the letters \"" + shown +
                    "\" that the tree shows");
    // Every change of a letter tells the story whether the tree spells the word.
    if ((Word == "YULE") != Check.World.HasFlag(wfYuleSpelled))
        Check.Fault("the story flag of the spelled word does not agree with \"" + Word + "\"");
}

// The way back is checked against the hall ReturnHall currently names, for example GREAT_HALL2
// after arriving from hall 2.
void TMusicRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"DOOR", "DESK"})
        .Changes({"DOOR"})
        .ChangesCursor({"DESK"}, {crExamine, crAction})
        .FrameSets({"CRANK", "DESK"})
        .Rooms({"12DAYS", "JIGSAW"})
        .Room("GREAT_HALL" + std::to_string(ReturnHall), "the way back leads to");
}
