#include "content/railway/railway.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/railway/platform_room.h"
#include "content/railway/station_room.h"
#include "content/railway/train_room.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"

namespace {

// The rooms From leads to, they included, by the ways and the rooms that each one's hot spots and
// code name (TWorldCheck::NamedBy), never into a room of Shut.
std::set<const TRoom*> Reached(const TWorldCheck& Check, std::vector<const TRoom*> From,
                               const std::set<const TRoom*>& Shut) {
    std::set<const TRoom*> reached;
    while (!From.empty()) {
        const TRoom* room = From.back();
        From.pop_back();
        if (Shut.count(room) || !reached.insert(room).second) continue;
        if (const std::set<std::string>* named = Check.NamedBy(*room))
            for (const std::string& id : *named)
                if (const TRoom* next = Check.World.FindRoom(id)) From.push_back(next);
    }
    return reached;
}

// The turnstiles let the player onto the platforms once the rail pass is found, which the player
// keeps. The rooms beyond them are those the platforms lead to, short of every room that the
// start room leads to with the platforms shut; a room that neither reaches (one that only the
// world's own code leads to) is not judged.
void RailPassNeeds(TWorldCheck& Check) {
    const TWorld& world = Check.World;
    if (world.HasFlag(wfTunnelEvent) || !world.StartRoomID) return;
    const TRoom* start = world.FindRoom(*world.StartRoomID);
    if (!start) return;
    std::vector<const TRoom*> platforms;
    for (const TQemNode* node = world.Rooms.Head; node; node = node->Next)
        if (const auto* platform = dynamic_cast<const TPlatformRoom*>(node))
            platforms.push_back(platform);
    const std::set<const TRoom*> near =
        Reached(Check, {start}, std::set<const TRoom*>(platforms.begin(), platforms.end()));
    const std::set<const TRoom*> beyond = Reached(Check, platforms, near);
    Check.EnteredOnlyWith([&beyond](const TRoom& Room) { return beyond.count(&Room) != 0; }, false,
                          "it lies beyond the turnstiles, and the rail pass was never found");
}

}  // namespace

void RegisterRailwayClasses() {
    RegisterRoomType("STATION",
                     [](const std::string& ID) { return std::make_unique<TStationRoom>(ID); });
    RegisterRoomType("PLATFORM",
                     [](const std::string& ID) { return std::make_unique<TPlatformRoom>(ID); });
    RegisterRoomType("TRAIN",
                     [](const std::string& ID) { return std::make_unique<TTrainRoom>(ID); });
    RegisterWorldNeeds("rail pass", RailPassNeeds);
}
