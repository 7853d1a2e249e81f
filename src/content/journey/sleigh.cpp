/*
 * Registers the SKY and END room types, each with a factory that builds the room from its ID.
 */
#include "content/journey/sleigh.h"

#include <memory>

#include "content/journey/end_room.h"
#include "content/journey/sky_room.h"
#include "engine/room_types.h"

void RegisterSleighClasses() {
    RegisterRoomType("SKY", [](const std::string& ID) { return std::make_unique<TSkyRoom>(ID); });
    RegisterRoomType("END", [](const std::string& ID) { return std::make_unique<TEndRoom>(ID); });
}
