#include "content/underground/elevator.h"

#include <memory>

#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"

void RegisterElevatorClasses() {
    RegisterRoomType("LOBBY",
                     [](const std::string& ID) { return std::make_unique<TLobbyRoom>(ID); });
    RegisterRoomType("ELEVATOR",
                     [](const std::string& ID) { return std::make_unique<TElevatorRoom>(ID); });
    RegisterRoomType("DEN", [](const std::string& ID) { return std::make_unique<TDenRoom>(ID); });
    // The world's floor fields are one need of the world, not one of each lobby and the car.
    RegisterWorldNeeds("car floors", [](TWorldCheck& Check) {
        for (const TQemNode* node = Check.World.Rooms.Head; node; node = node->Next)
            if (dynamic_cast<const TLobbyRoom*>(node) || dynamic_cast<const TElevatorRoom*>(node)) {
                CarFloorNeeds(Check);
                return;
            }
    });
}
