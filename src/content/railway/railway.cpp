#include "content/railway/railway.h"

#include <memory>

#include "content/railway/platform_room.h"
#include "content/railway/station_room.h"
#include "content/railway/train_room.h"
#include "engine/room_types.h"

void RegisterRailwayClasses() {
    RegisterRoomType("STATION",
                     [](const std::string& ID) { return std::make_unique<TStationRoom>(ID); });
    RegisterRoomType("PLATFORM",
                     [](const std::string& ID) { return std::make_unique<TPlatformRoom>(ID); });
    RegisterRoomType("TRAIN",
                     [](const std::string& ID) { return std::make_unique<TTrainRoom>(ID); });
}
