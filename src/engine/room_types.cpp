/*
 * Maps type words to room factories in one shared table. A word registered again is overwritten,
 * lookups match exactly, and clearing empties the table.
 */
#include "engine/room_types.h"

#include <map>

#include "engine/room.h"

namespace {

// A function-local static is built on first use, so registrations made during start-up never meet
// an unbuilt table.
std::map<std::string, TRoomFactory>& Table() {
    static std::map<std::string, TRoomFactory> table;
    return table;
}

}  // namespace

void RegisterRoomType(const std::string& TypeWord, TRoomFactory Factory) {
    Table()[TypeWord] = std::move(Factory);
}

const TRoomFactory* FindRoomType(const std::string& TypeWord) {
    auto it = Table().find(TypeWord);
    // A word whose factory is empty counts as unregistered.
    if (it == Table().end() || !it->second) return nullptr;
    return &it->second;
}

void RegisterEngineRoomTypes() {
    RegisterRoomType("", [](const std::string& ID) { return std::make_unique<TRoom>(ID); });
}

void ClearRoomTypes() {
    Table().clear();
}
