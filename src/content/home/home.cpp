/*
 * Registers five room type words, each with a factory that builds its room class from the ID it is
 * given. BOTTOM and CELLARENTRANCE both make button-lock rooms, which differ in their script
 * prefix and tunes, and BOTTOM adds the coin.
 */
#include "content/home/home.h"

#include <memory>

#include "content/home/button_lock_room.h"
#include "content/home/cave_room.h"
#include "content/home/cellar_room.h"
#include "content/home/living_room.h"
#include "engine/room_types.h"

void RegisterHomeClasses() {
    RegisterRoomType("LIVING",
                     [](const std::string& ID) { return std::make_unique<TLivingRoom>(ID); });
    RegisterRoomType("CAVE", [](const std::string& ID) { return std::make_unique<TCaveRoom>(ID); });
    RegisterRoomType("BOTTOM",
                     [](const std::string& ID) { return std::make_unique<TBottomRoom>(ID); });
    RegisterRoomType("CELLARENTRANCE", [](const std::string& ID) {
        return std::make_unique<TCellarEntranceRoom>(ID);
    });
    RegisterRoomType("CELLAR",
                     [](const std::string& ID) { return std::make_unique<TCellarRoom>(ID); });
}
