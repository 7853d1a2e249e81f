/*
 * Registers the classes of the jigsaw room and the garden shed.
 */
#include "content/jigsaw.h"

#include "content/garden_shed.h"
#include "content/jigsaw_room.h"

void RegisterJigsawClasses() {
    RegisterJigsawRoomClass();
    RegisterGardenShedClasses();
}
