/*
 * Defines the twelve-days area's registration function, whose body is empty.
 */
#include "content/twelve_days.h"

void RegisterTwelveDaysClasses() {}
