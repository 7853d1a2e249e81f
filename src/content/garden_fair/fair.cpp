#include "content/garden_fair/fair.h"

#include "content/garden_fair/fair_room.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/midway_room.h"

void RegisterFairClasses() {
    RegisterFairRoomClass();
    RegisterMidwayRoomClass();
    RegisterFishRoomClass();
}
