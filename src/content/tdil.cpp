/*
 * Registers no room types: the function body is empty.
 */
#include "content/tdil.h"

void RegisterTDILClasses() {}
