/*
 * Clicking the LAMP box makes a lantern item and clicks it, shows the lamp's frame 1 and disables
 * the box so the lantern is given once; other senders go to the base room.
 */
#include "content/home/cellar_room.h"

#include "content/items.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"

void TCellarRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "LAMP") {
        (new TLantern("", "LANTERN", "lantern", TRect{0, 0, 26, 46}))->Click();
        PlaySound(13);
        FrameSets.FindOrRaise("LAMP")->SetFrame(World ? World->WorkData : nullptr, 1);
        HitBoxes.GetBox("LAMP")->SetEnabled(false);
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TCellarRoom::Needs(TWorldCheck& Check) const {
    // Declares the lamp box and frames this code looks up.
    Check.Boxes({"LAMP"}).Changes({"LAMP"}).FrameSets({"LAMP"});
    // The lantern hangs here until it is taken, and is carried from then on.
    if (Check.World.Pack) Check.GivesOnce("LAMP", Check.World.PackHas("LANTERN"), "the lantern");
}
