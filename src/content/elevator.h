// The rooms of the elevator lobbies, the elevator car and the den.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterElevatorClasses();
