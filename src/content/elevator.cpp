/*
 * Gives the elevator area its registration entry point, whose body registers nothing.
 */
#include "content/elevator.h"

void RegisterElevatorClasses() {}
