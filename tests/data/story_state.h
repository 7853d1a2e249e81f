// Story states that tests of rooms set up as play would have made them.
#pragma once

#include "content/castle/castle_gates.h"
#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "content/journey/mountain_room.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/world.h"

namespace gamedata {

// A thing that a room gives once, through its hot spot and frame set ID, as taken from there.
inline void TakenFrom(const char* RoomID, const char* ID) {
    TRoom* room = World->FindRoom(RoomID);
    if (!room) return;
    if (THitBox* box = room->FindHitBox(ID)) box->SetEnabled(false);
    if (auto* frames = dynamic_cast<TFrameSet*>(room->FrameSets.Find(ID))) frames->CurrentFrame = 1;
}

// Play comes into the tunnels carrying the lantern (here unlit), taken from the cellar.
inline void CarryLantern() {
    TakenFrom("CELLAR", "LAMP");
    (new TLantern("", "LANTERN", "lantern", TRect{0, 0, 26, 46}))->Click();
}

// The rail pass found in the tunnels: the trains, and all that lies beyond the turnstiles.
inline void FoundTheRailPass() {
    if (World->HasFlag(wfTunnelEvent)) return;
    (new TRailPass("", "RAILPASS", "pass_i", TRect{0, 0, 45, 22}))->Click();
    World->SetFlag(wfTunnelEvent);
}

// Inside the castle: the castle pass won, the bugle taken out of the sack, and both gates left
// open behind the player, their levers at their codes.
inline void InsideTheCastle() {
    FoundTheRailPass();
    (new TCastlePass("HALL", "CPASS", "cpass_i", TRect{0, 0, 45, 22}))->Click();
    World->SetFlag(wfCastlePassWon);
    (new TBugle("", "BUGLE", "bugle", TRect{0, 0, 93, 39}))->Click();
    World->SetFlag(wfBugleTaken);
    for (TQemNode* node = World->Rooms.Head; node; node = node->Next)
        if (auto* gate = dynamic_cast<TPCRoom*>(node)) {
            for (int i = 1; i <= TPCRoom::kLevers; ++i) gate->SetLever(i, gate->Code[i - 1]);
            gate->GatePercent = 100;
            gate->GateOpen = true;
            if (THitBox* way = gate->FindHitBox("GATE")) way->SetEnabled(true);
        }
}

// The boots taken from the museum's chest, which the file opened, and (Shoehorn) the shoehorn won
// to put them on.
inline void FoundTheBoots(bool Shoehorn) {
    FoundTheRailPass();
    TakenFrom("SHED", "FILE");
    World->SetFlag(wfPadlockFiled);
    if (TRoom* chest = World->FindRoom("CHEST")) {
        if (THitBox* padlock = chest->FindHitBox("PADLOCK")) padlock->SetEnabled(false);
        for (const char* id : {"CHEST", "LOCK"})
            if (auto* frames = dynamic_cast<TFrameSet*>(chest->FrameSets.Find(id)))
                frames->CurrentFrame = 1;
    }
    if (TRoom* museum = World->FindRoom("MUSEUM"))
        if (auto* frames = dynamic_cast<TFrameSet*>(museum->FrameSets.Find("BOOTS")))
            frames->CurrentFrame = 3;
    (new TBoots("", "BOOTS", "boots_i", TRect{0, 0, 59, 47}))->Click();
    World->SetFlag(wfBootsFound);
    if (!Shoehorn) return;
    (new TShoehorn("", "SHOEHORN", "shoehorn", TRect{0, 0, 16, 69}))->Click();
    World->SetFlag(wfShoehornWon);
}

// The story as the journey finds it: the magic items found (the booth's prize won), and beyond
// the reindeer's gate (PastGate) that gate paid.
inline void FoundTheMagicItems(bool PastGate) {
    FoundTheBoots(false);
    (new TSantaSack("", "SANTASACK", "sack_i", TRect{0, 0, 60, 67}))->Click();
    (new TBell("", "BELL", "bell_i", TRect{0, 0, 24, 51}))->Click();
    for (TWorldFlag f : {wfSackFound, wfBellFound, wfMidwaySolved}) World->SetFlag(f);
    if (auto* midway = dynamic_cast<TMidwayRoom*>(World->FindRoom("MIDWAY"))) {
        midway->LeftWord = "SILENT";
        midway->RightWord = "NIGHT";
    }
    if (auto* gate = dynamic_cast<TMountainRoom*>(World->FindRoom("MOUNTAIN")); gate && PastGate)
        gate->State = TMountainRoom::msPaid;
}

}  // namespace gamedata
