// Story states that tests of rooms set up as play would have made them.
#pragma once

#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "content/journey/mountain_room.h"
#include "engine/world.h"

namespace gamedata {

// The story as the journey finds it: the magic items found (the booth's prize won), and beyond
// the reindeer's gate (PastGate) that gate paid.
inline void FoundTheMagicItems(bool PastGate) {
    (new TSantaSack("", "SANTASACK", "sack_i", TRect{0, 0, 60, 67}))->Click();
    (new TBoots("", "BOOTS", "boots_i", TRect{0, 0, 40, 40}))->Click();
    (new TBell("", "BELL", "bell_i", TRect{0, 0, 40, 40}))->Click();
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved}) World->SetFlag(f);
    if (auto* midway = dynamic_cast<TMidwayRoom*>(World->FindRoom("MIDWAY"))) {
        midway->LeftWord = "SILENT";
        midway->RightWord = "NIGHT";
    }
    if (auto* gate = dynamic_cast<TMountainRoom*>(World->FindRoom("MOUNTAIN")); gate && PastGate)
        gate->State = TMountainRoom::msPaid;
}

// Play comes into the tunnels carrying the lantern (here unlit).
inline void CarryLantern() {
    (new TLantern("", "LANTERN", "lantern", TRect{0, 0, 26, 46}))->Click();
}

}  // namespace gamedata
