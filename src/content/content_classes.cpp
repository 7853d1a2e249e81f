/*
 * Registers the room and item type words of every area with the world script by calling each
 * area's registration function in turn, items and covers first and the castle and garden-fair
 * areas last. None of these type words is known until it has run.
 */
#include "content/content_classes.h"

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/castle/twelve_days.h"
#include "content/covers/covers.h"
#include "content/garden_fair/fair.h"
#include "content/garden_fair/jigsaw.h"
#include "content/home/home.h"
#include "content/items.h"
#include "content/journey/cab_ride.h"
#include "content/journey/sleigh.h"
#include "content/puzzle/puzzle_room.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/quiz_show.h"
#include "content/railway/railway.h"
#include "content/shops/library.h"
#include "content/shops/shops.h"
#include "content/town/main_street.h"
#include "content/town/rat_maze.h"
#include "content/underground/elevator.h"
#include "content/underground/translocation_device.h"
#include "content/underground/tunnels.h"

// Each area of the story registers its own classes.
void RegisterContentClasses() {
    RegisterItemClasses();
    RegisterCoversClasses();
    RegisterPuzzleClasses();
    RegisterHomeClasses();
    RegisterElevatorClasses();
    RegisterTDILClasses();
    RegisterTunnelClasses();
    RegisterRailwayClasses();
    RegisterCabRideClasses();
    RegisterSleighClasses();
    RegisterMainStreetClasses();
    RegisterRatMazeClasses();
    RegisterLibraryClasses();
    RegisterShopsClasses();
    RegisterQuizClasses();
    RegisterForestClasses();
    // This call registers nothing, as its body is empty.
    RegisterCastleGatesClasses();
    RegisterGreatHallsClasses();
    RegisterTwelveDaysClasses();
    RegisterJigsawClasses();
    RegisterFairClasses();
}
