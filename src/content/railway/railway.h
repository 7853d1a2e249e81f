// The rooms of the station halls, the platforms and the train ride.
#pragma once

// Makes the type words STATION, PLATFORM and TRAIN known to the world script.
void RegisterRailwayClasses();
