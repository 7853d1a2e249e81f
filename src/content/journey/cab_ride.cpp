/*
 * Registers one factory per room type word; each lambda builds a new room of the matching class
 * from the ID it is given and returns it in a unique_ptr.
 */
#include "content/journey/cab_ride.h"

#include <memory>

#include "content/journey/cabin_room.h"
#include "content/journey/hansom_room.h"
#include "content/journey/mountain_room.h"
#include "engine/room_types.h"

void RegisterCabRideClasses() {
    RegisterRoomType("HANSOM",
                     [](const std::string& ID) { return std::make_unique<THansomRoom>(ID); });
    RegisterRoomType("MOUNTAIN",
                     [](const std::string& ID) { return std::make_unique<TMountainRoom>(ID); });
    RegisterRoomType("CABIN",
                     [](const std::string& ID) { return std::make_unique<TCabinRoom>(ID); });
}
