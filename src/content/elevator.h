// The rooms of the elevator lobbies, the elevator car and the den.
#pragma once

#include "content/den_room.h"
#include "content/elevator_room.h"
#include "content/lobby_room.h"

// Makes the type words LOBBY, ELEVATOR and DEN known to the world script.
void RegisterElevatorClasses();
