// The rooms of the station halls, the platforms and the train ride.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterRailwayClasses();
