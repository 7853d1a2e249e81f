/*
 * Registers no room types: the function body is empty.
 */
#include "content/sleigh.h"

void RegisterSleighClasses() {}
