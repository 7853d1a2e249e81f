/*
 * Registers the room type word TUNNEL so that each room of that type is built as a TTunnelRoom
 * carrying its ID.
 */
#include "content/underground/tunnels.h"

#include <memory>

#include "engine/room_types.h"

void RegisterTunnelClasses() {
    RegisterRoomType("TUNNEL",
                     [](const std::string& ID) { return std::make_unique<TTunnelRoom>(ID); });
}
