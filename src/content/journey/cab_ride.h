// The rooms of the hansom cab ride, the reindeer mountain and the cabin.
#pragma once

// Makes the type words HANSOM, MOUNTAIN and CABIN known to the world script.
void RegisterCabRideClasses();
