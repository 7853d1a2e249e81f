/*
 * Registers the five shop room types. Each type word gets a factory that builds that room class
 * with the ID it is given, so a room of that word is created as this class.
 */
#include "content/shops.h"

#include <memory>

#include "content/cab_room.h"
#include "content/curio_room.h"
#include "content/hole_room.h"
#include "content/po_room.h"
#include "content/study_room.h"
#include "engine/room_types.h"

void RegisterShopsClasses() {
    RegisterRoomType("CURIO",
                     [](const std::string& ID) { return std::make_unique<TCurioRoom>(ID); });
    RegisterRoomType("HOLE", [](const std::string& ID) { return std::make_unique<THoleRoom>(ID); });
    RegisterRoomType("STUDY",
                     [](const std::string& ID) { return std::make_unique<TStudyRoom>(ID); });
    RegisterRoomType("PO", [](const std::string& ID) { return std::make_unique<TPORoom>(ID); });
    RegisterRoomType("CAB", [](const std::string& ID) { return std::make_unique<TCabRoom>(ID); });
}
