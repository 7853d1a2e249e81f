// The rooms of the elevator lobbies, the elevator car and the den.
#pragma once

#include "content/underground/den_room.h"
#include "content/underground/elevator_room.h"
#include "content/underground/lobby_room.h"

// Makes the type words LOBBY, ELEVATOR and DEN known to the world script.
void RegisterElevatorClasses();
