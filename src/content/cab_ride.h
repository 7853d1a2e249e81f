// The rooms of the hansom cab ride, the reindeer mountain and the cabin.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterCabRideClasses();
