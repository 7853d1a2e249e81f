/*
 * Drives falling asleep in the armchair through SleepState, which only rises: two armchair clicks
 * reach 2 and start the DELAY timer, whose expiry reaches 3, blacks out the screen, changes the
 * portrait room's scrawl and starts another DELAY that reaches 4, where only the SLEEPING box is
 * enabled. A WAKE script then leaves for LIVINGROOM2. Meanwhile the FLASH timer flickers the fire
 * until sleep, and the MUSIC timer plays tune 1. UpdateHotSpots follows each state change, and
 * only SleepState is saved.
 */
#include "content/home/living_room.h"

#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/music.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

void TLivingRoom::UpdateHotSpots() {
    // States 0 to 2 keep the furnishings clickable; the armchair cursor is Examine only before the
    // first try.
    const bool awake = SleepState < 3;
    for (const char* id : {"ARMCHAIR", "ARMCHAIR2"}) {
        THitBox* box = HitBoxes.GetBox(id);
        box->SetEnabled(awake);
        box->SetCursor(SleepState == 0 ? crExamine : crAction);
    }
    HitBoxes.GetBox("SLEEPING")->SetEnabled(SleepState == 4);
    for (const char* id : {"PICTURE", "SACK", "BELL", "BOOTS"})
        HitBoxes.GetBox(id)->SetEnabled(awake);
}

void TLivingRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // Entering asleep moves ahead: at 3 the DELAY call goes straight to 4, and at 4 it stays
    // there.
    if (SleepState > 2) {
        RunScript("", "DELAY");
    } else {
        // At state 2 the delay that leads to sleep is started again.
        if (SleepState == 2) StartTimer(kDelayTimer, 30);
        StartTimer(kFlashTimer, 10);
    }
    StartTimer(kMusicTimer, 20);
    UpdateHotSpots();
}

void TLivingRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "ARMCHAIR") {
        if (SleepState == 0) {
            SleepState = 1;
            if (World) World->Say(LoadStr(2384));
        } else if (SleepState == 1) {
            SleepState = 2;
            if (World) {
                World->ClearInfo();
                World->Say(LoadStr(2385));
            }
            StartTimer(kDelayTimer, 30);
        }
        UpdateHotSpots();
    } else if (Sender == "DELAY") {
        if (SleepState < 4) ++SleepState;
        if (SleepState == 3) {
            if (HasFlag(rfShown) && Work()) Display(Work());
            SetEntryText("You appear to have fallen asleep.");
            if (World) World->ShowInfo(*EntryText);
            if (World)
                if (TRoom* portrait = World->FindRoom("PORTRAIT"))
                    portrait->FrameSets.FindOrRaise("SCRAWL")->SetFrameMaybeDraw(nullptr, 1, false);
            PlayLoop(15);
            StartTimer(kDelayTimer, 40);
            HintNumber = -5;
            // The fire stops flickering once asleep.
            StopTimer(kFlashTimer);
        }
        UpdateHotSpots();
    } else if (Script == "WAKE") {
        StopMusic();
        if (World) World->GoRoom("LIVINGROOM2");
        StopLoopingSounds();
    } else if (Sender == "MUSIC") {
        PlayMusic(1);
    } else if (Sender == "FLASH") {
        FrameSets.FindOrRaise("FIRE")->SetFrame(Work(), Random(4));
        // Each flash schedules the next after 2 + Random(3), so the flicker keeps going until it
        // is stopped.
        StartTimer(kFlashTimer, 2 + Random(3));
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TLivingRoom::Display(TXB7ImageData* Target) {
    if (SleepState >= 3) {
        if (!Target) return;
        Target->FillRect(Target->GetBounds(), 0);
        return;
    }
    TRoom::Display(Target);
}

void TLivingRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    ReadByte(Stream, SleepState);
    // A saved state above 4 is rejected.
    CheckStreamValue(SleepState <= 4);
}

void TLivingRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteByte(Stream, SleepState);
}

void TLivingRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"ARMCHAIR", "ARMCHAIR2", "SLEEPING", "PICTURE", "SACK", "BELL", "BOOTS"})
        .Changes({"ARMCHAIR", "ARMCHAIR2"})
        .ChangesCursor({"ARMCHAIR", "ARMCHAIR2"}, {crExamine, crAction})
        .Changes({"SLEEPING", "PICTURE", "SACK", "BELL", "BOOTS"})
        .FrameSets({"FIRE"})
        .Rooms({"LIVINGROOM2"})
        .FrameSetIn("PORTRAIT", "SCRAWL");
}
