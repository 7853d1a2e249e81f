/*
 * Maps a telescope strip to the variant it shows and registers the forest, lookout and telescope
 * room types, each built from its type word.
 */
#include "content/quiz_forest/forest.h"

#include <memory>

#include "content/quiz_forest/forest_room.h"
#include "content/quiz_forest/lookout_room.h"
#include "engine/room_types.h"

uint8_t StripVariant(const TTelescopeRoom& TelescopeRoom, int Strip) {
    // Masking with 3 keeps any direction within the four variant rows, so direction 5 reads row 1.
    return TelescopeRoom.Variants[TelescopeRoom.Direction & 3][Strip];
}

void RegisterForestClasses() {
    RegisterRoomType("FOREST",
                     [](const std::string& ID) { return std::make_unique<TForestRoom>(ID); });
    RegisterRoomType("LOOKOUT",
                     [](const std::string& ID) { return std::make_unique<TLookoutRoom>(ID); });
    RegisterRoomType("TELESCOPE",
                     [](const std::string& ID) { return std::make_unique<TTelescopeRoom>(ID); });
}
