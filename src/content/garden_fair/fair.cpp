/*
 * Registers the fair, midway and fishing room types and adds a world check on the fishing code's
 * range.
 */
#include "content/garden_fair/fair.h"

#include "content/garden_fair/fair_room.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/midway_room.h"
#include "engine/world_check.h"

void RegisterFairClasses() {
    RegisterFairRoomClass();
    RegisterMidwayRoomClass();
    RegisterFishRoomClass();
    RegisterWorldNeeds("fishing code", CheckFishCode);
}
