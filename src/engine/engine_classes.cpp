/*
 * Registers the engine's stream classes and room types, and the disk-ops room, in one start-up
 * call.
 */
#include "engine/engine_classes.h"

#include "core/recreate.h"
#include "engine/disk_ops_room.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/room_stack.h"
#include "engine/room_types.h"
#include "engine/thing.h"

void RegisterEngineClasses() {
    RegisterHitBoxClasses();
    RegisterThingClasses();
    RegisterNodeClass<TFrameSet>(cidFrameSet);
    RegisterRoomStackClasses();
    RegisterEngineRoomTypes();
    RegisterDiskOpsRoom();
}
