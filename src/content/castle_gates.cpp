/*
 * Registers nothing for this area, since the function body is empty.
 */
#include "content/castle_gates.h"

void RegisterCastleGatesClasses() {}
