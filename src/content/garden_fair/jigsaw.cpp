/*
 * Registers the jigsaw room's type word, then the garden's and shed's.
 */
#include "content/garden_fair/jigsaw.h"

#include "content/garden_fair/garden_shed.h"
#include "content/garden_fair/jigsaw_room.h"

void RegisterJigsawClasses() {
    RegisterJigsawRoomClass();
    RegisterGardenShedClasses();
}
