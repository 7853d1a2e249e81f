#include "content/cab_ride.h"

void RegisterCabRideClasses() {}
