/*
 * Registers the fair, midway and fishing rooms by calling each registration function in turn.
 */
#include "content/fair.h"

#include "content/fair_room.h"
#include "content/fish_room.h"
#include "content/midway_room.h"

void RegisterFairClasses() {
    RegisterFairRoomClass();
    RegisterMidwayRoomClass();
    RegisterFishRoomClass();
}
