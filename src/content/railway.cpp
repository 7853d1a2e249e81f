/*
 * Registers the type words STATION, PLATFORM and TRAIN, each with a factory lambda that builds
 * that room class from the ID string it is given.
 */
#include "content/railway.h"

#include <memory>

#include "content/platform_room.h"
#include "content/station_room.h"
#include "content/train_room.h"
#include "engine/room_types.h"

void RegisterRailwayClasses() {
    RegisterRoomType("STATION",
                     [](const std::string& ID) { return std::make_unique<TStationRoom>(ID); });
    RegisterRoomType("PLATFORM",
                     [](const std::string& ID) { return std::make_unique<TPlatformRoom>(ID); });
    RegisterRoomType("TRAIN",
                     [](const std::string& ID) { return std::make_unique<TTrainRoom>(ID); });
}
