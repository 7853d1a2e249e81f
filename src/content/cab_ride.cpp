/*
 * Registers the cab ride's three room types with the world script; each type name maps to a
 * factory that builds that room class under the given room ID.
 */
#include "content/cab_ride.h"

#include <memory>

#include "content/cabin_room.h"
#include "content/hansom_room.h"
#include "content/mountain_room.h"
#include "engine/room_types.h"

void RegisterCabRideClasses() {
    RegisterRoomType("HANSOM",
                     [](const std::string& ID) { return std::make_unique<THansomRoom>(ID); });
    RegisterRoomType("MOUNTAIN",
                     [](const std::string& ID) { return std::make_unique<TMountainRoom>(ID); });
    RegisterRoomType("CABIN",
                     [](const std::string& ID) { return std::make_unique<TCabinRoom>(ID); });
}
