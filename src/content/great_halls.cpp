/*
 * Registers the great halls' classes; the function shown adds none.
 */
#include "content/great_halls.h"

void RegisterGreatHallsClasses() {}
