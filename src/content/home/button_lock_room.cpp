/*
 * Runs doors locked by five buttons that must be pressed in the order 0 to 4. A press marks its
 * button down, plays tune TuneBase + n and starts that button's timer. When the timer runs out,
 * ButtonTimerOut keeps a correct run down, releases every button after a wrong press, or, once
 * button 4 ends a run, sends the ScriptPrefix + "4" sender that sets the unlocked room flag.
 * Clicking the unlocked door starts the DELAY timer that steps DoorState from closed to open, and
 * a click on the moving or open door leads to CELLAR. Only DoorState is saved here.
 */
#include "content/home/button_lock_room.h"

#include "core/load_save.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/music.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

// Said when the locked door is clicked and unsaid on unlocking, so both uses must share this one
// string.
constexpr const char* kLockedText = "The door is locked.";

constexpr int32_t kCell = 9;  // a button's cell in the sprite sheet

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

bool IsButtonDigit(char C) {
    // Limits digits to '0' to '4', so Digit - '0' always indexes ButtonDown[5] within range.
    return C >= '0' && C <= '4';
}

}  // namespace

// --- TButtonLockRoom ---

TButtonLockRoom::TButtonLockRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "cdorbtns";
}

void TButtonLockRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    if (World && World->HasFlag(wfFromUtilityRoom)) {
        // What was under way goes on: the door opening, the buttons coming up.
        if (DoorState == 1) StartTimer(kDelayTimer, 3);
        for (int n = 0; n < 5; ++n)
            if (ButtonDown[n]) StartTimer(uint8_t(kFirstButtonTimer + n), 5);
        return;
    }
    // Any other entry shows the door closed again, even when the lock is already open, and starts
    // every button up with no run begun.
    DoorState = 0;
    for (bool& down : ButtonDown) down = false;
    Progress = 0;
}

void TButtonLockRoom::GameLoaded() {
    for (bool& down : ButtonDown) down = false;
    Progress = 0;
}

void TButtonLockRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "DOOR") {
        if (DoorState == 0) {
            if (Unlocked()) {
                DoorState = 1;
                StartTimer(kDelayTimer, 3);
                DrawDoor(Work());
                PlaySound(17);
            } else if (World) {
                World->Say(kLockedText);
            }
        } else {
            DoorState = 2;
            if (World) World->GoRoom("CELLAR");
        }
    } else if (Sender == "DELAY") {
        if (DoorState < 2) {
            ++DoorState;
            DrawDoor(Work());
        }
    } else if (Script == "LOCKBUTTON") {
        // A sender that names no button 0 to 4 presses nothing.
        if (Sender.size() >= 8 && IsButtonDigit(Sender[7])) PressButton(Sender[7]);
    } else if (Script == "ANIM") {
        if (!Sender.empty() && IsButtonDigit(Sender[0])) ButtonTimerOut(Sender[0]);
    } else if (!ScriptPrefix.empty() && Sender == ScriptPrefix + "4") {
        // Only a finished run of 0 to 4 unlocks; the sender alone does nothing.
        if (Progress != '4') return;
        SetFlag(kUnlockedFlag);
        // The door is no longer locked.
        if (World) World->Unsay(kLockedText);
        // A hint number outside 0 to 31 records nothing, which keeps the shift within the unsigned
        // mask.
        if (World && HintNumber >= 0 && HintNumber <= 31) World->HintsGiven |= 1u << HintNumber;
        HitBoxes.GetBox("DOOR")->SetCursor(crGo);
        PlaySound(18);
        Progress = 0;
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TButtonLockRoom::PressButton(char Digit) {
    const int n = Digit - '0';
    if (ButtonDown[n]) return;
    ButtonDown[n] = true;
    StartTimer(uint8_t(kFirstButtonTimer + n), 5);
    DrawButtons(Work());
    if (Unlocked()) {
        PlaySound(3);
        Progress = 0;
        return;
    }
    StopMusic();
    PlayMusic(TuneBase + n);
    // A 0 starts a run and only the next digit continues it; anything else clears it. Example:
    // pressing 0, 1, 2 leaves '2', and pressing 4 next gives 0.
    Progress = (Digit == '0' || (Progress != 0 && Digit == Progress + 1)) ? Digit : 0;
}

void TButtonLockRoom::ButtonTimerOut(char Digit) {
    if (Unlocked()) {
        ButtonDown[Digit - '0'] = false;
    } else {
        const bool runComplete = Progress == '4';
        // A correct run still under way keeps its buttons down; a wrong press (Progress 0) or a
        // finished run lets them all up.
        if (Progress == 0 || runComplete)
            for (bool& down : ButtonDown) down = false;
        if (runComplete) RunScript("", ScriptPrefix + "4");
    }
    DrawButtons(Work());
}

void TButtonLockRoom::DrawDoor(TXB7ImageData* Target) {
    FrameSets.FindOrRaise("DOOR")->SetFrame(Target, DoorState);
}

void TButtonLockRoom::DrawButtons(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    for (int n = 0; n < 5; ++n) {
        const THitBox* box = HitBoxes.GetBox("LOCKBTN" + std::to_string(n));
        // Each button has an up cell and a down cell side by side, kCell wide: button 2 uses left
        // 36 when up and 45 when down.
        const int32_t left = 2 * kCell * n + (ButtonDown[n] ? kCell : 0);
        Target->CopyRect(TPoint{box->Bounds.Left, box->Bounds.Top}, *GfxData,
                         TRect{left, 0, left + kCell, kCell});
    }
}

void TButtonLockRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawDoor(Target);
    DrawButtons(Target);
}

void TButtonLockRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    ReadByte(Stream, DoorState);
    // Closed, opening or open; the door moves only once the lock is open.
    CheckStreamValue(DoorState <= 2 && (DoorState == 0 || Unlocked()));
}

void TButtonLockRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteByte(Stream, DoorState);
}

// --- TBottomRoom ---

TBottomRoom::TBottomRoom(std::string_view ID) : TButtonLockRoom(ID) {
    // Finishing a run here sends "XT4", and buttons 0 to 4 play tunes 4 to 8.
    ScriptPrefix = "XT";
    TuneBase = 4;
}

void TBottomRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "COIN") {
        // The coin box is disabled and its frame set to 1, so the coin is taken once; the ducat
        // count goes up by one.
        CoinTaken = true;
        HitBoxes.GetBox("COIN")->SetEnabled(false);
        FrameSets.FindOrRaise("COIN")->SetFrame(Work(), 1);
        if (World && World->Pack) World->Pack->SetDucats(int16_t(World->Pack->Ducats + 1));
    } else {
        TButtonLockRoom::RunScript(Script, Sender);
    }
}

void TBottomRoom::LoadState(platform::Stream& Stream) {
    TButtonLockRoom::LoadState(Stream);
    ReadBool(Stream, CoinTaken);
}

void TBottomRoom::SaveState(platform::Stream& Stream) {
    TButtonLockRoom::SaveState(Stream);
    WriteBool(Stream, CoinTaken);
}

// --- TCellarEntranceRoom ---

TCellarEntranceRoom::TCellarEntranceRoom(std::string_view ID) : TButtonLockRoom(ID) {
    // Here a finished run sends "WW4" and the buttons play tunes 9 to 13.
    ScriptPrefix = "WW";
    TuneBase = 9;
}

void TButtonLockRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"DOOR"})
        .Boxes(TWorldCheck::Numbered("LOCKBTN%d", 0, 4))
        .FrameSets({"DOOR"})
        .ChangesCursor({"DOOR"}, {crGo})
        .Rooms({"CELLAR"});
}

void TBottomRoom::Needs(TWorldCheck& Check) const {
    TButtonLockRoom::Needs(Check);
    Check.Boxes({"COIN"}).Changes({"COIN"}).FrameSets({"COIN"});
}
