/*
 * Runs the engine's built-in actions against the global World: script boxes by number, room entry,
 * and room timers. RunScriptBox and RunTimerScript do nothing without a World. Timer ids 0 to 3
 * act on the world directly. Every higher id becomes a script run in the current room with a
 * sender or ANIM argument, so that room decides what the timer does.
 */
#include "engine/scripts.h"

#include <string>

#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/hit_box.h"
#include "engine/room.h"
#include "engine/script_id.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "platform/message_box.h"

namespace {

// The senders of timer ids 9 to 26.
const char* const kTimerSenders[] = {
    "TICK",  "ANIMATE",  "TIMER",   "DELAY",       "MUSIC",    "SOUND",
    "FLASH", "RUN ELEV", "OPEN",    "CLOSE",       "WIGGLE",   "VSOFT",
    "VHARD", "SHUTDOWN", "TLSOUND", "TRANSLOCATE", "TRAINPFM", "SOLVESTEP",
};

}  // namespace

void RunScriptBox(uint8_t Number, THitBox* Box) {
    if (!World) return;
    switch (Number) {
        case 1:
            World->SetFlag(wfQuitRequested);
            break;
        case 2:
            // Quitting is requested only on Yes; any other answer leaves the game running.
            if (platform::MessageDlg(LoadStr(1348), platform::MsgDlgType::Confirmation,
                                     platform::MsgDlgButtons::YesNo) == platform::ModalResult::Yes)
                World->SetFlag(wfQuitRequested);
            break;
        case kBoxScriptTunnel:
            // In the dark the box only warns. With the lantern lit, only the box whose ID is
            // kTunnelLandingBox moves the player; other boxes with this number do nothing.
            if (World->LanternLit()) {
                if (Box && Box->ID == kTunnelLandingBox) World->GoRoom(kTunnelLandingRoom);
            } else {
                World->Say("It would be too dangerous to venture into the impenetrable darkness.");
            }
            break;
        default:
            break;
    }
}

void RoomEntered(TRoom* Room, TRoom*) {
    // Only rooms whose ScriptClass is 2 start the waste-sound timer, with a first delay of 20.
    if (Room && Room->ScriptClass == 2) Room->StartTimer(tiWasteSound, 20);
}

void RunTimerScript(uint8_t ID, int32_t) {
    if (!World) return;
    TRoom* room = World->CurrentRoom;
    switch (ID) {
        case 0:
            return;
        case 1:
            World->ClearInfo();
            return;
        case 2:
            World->ClearFlag(wfMessageShown);
            World->Say("");
            return;
        case 3:
            PlaySound(16);
            // The timer rearms itself on the current room with a delay of 50 plus Random(90), so
            // the sound repeats at uneven gaps.
            if (room) room->StartTimer(tiWasteSound, 50 + int32_t(Random(90)));
            return;
        default:
            break;
    }
    // Ids 0 to 3 have already returned; every later case needs a current room.
    if (!room) return;
    if (ID >= 4 && ID <= 8) {
        // Ids 4 to 8 run ANIM with 0 to 4; for example, id 6 sends "2".
        room->RunScript("ANIM", std::to_string(ID - 4));
    } else if (ID >= 9 && ID <= 26) {
        // Ids 9 to 26 index the sender table from 0; for example, id 17 gives index 8, "OPEN".
        room->RunScript("", kTimerSenders[ID - 9]);
    } else {
        // Id 27 and above run the room's script with an empty name and sender.
        room->RunScript("", "");
    }
}
