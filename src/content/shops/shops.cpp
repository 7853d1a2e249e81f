/*
 * Registers the shop area's five room types, each under its type word. Each comes with a factory
 * that builds the room from the ID the world script gives it.
 */
#include "content/shops/shops.h"

#include <memory>

#include "content/shops/cab_room.h"
#include "content/shops/curio_room.h"
#include "content/shops/hole_room.h"
#include "content/shops/post_office_room.h"
#include "content/shops/study_room.h"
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
