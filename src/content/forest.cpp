/*
 * Reads a telescope strip's variant for the current direction; registration here does nothing.
 */
#include "content/forest.h"

uint8_t StripVariant(const TTelescopeRoom& TelescopeRoom, int Strip) {
    return TelescopeRoom.Variants[TelescopeRoom.Direction & 3][Strip];
}

void RegisterForestClasses() {}
