#include "content/underground/elevator.h"

#include <memory>

#include "engine/room_types.h"

void RegisterElevatorClasses() {
    RegisterRoomType("LOBBY",
                     [](const std::string& ID) { return std::make_unique<TLobbyRoom>(ID); });
    RegisterRoomType("ELEVATOR",
                     [](const std::string& ID) { return std::make_unique<TElevatorRoom>(ID); });
    RegisterRoomType("DEN", [](const std::string& ID) { return std::make_unique<TDenRoom>(ID); });
}
