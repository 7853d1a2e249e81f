/*
 * Defines RegisterHomeClasses with an empty body, so calling it registers nothing.
 */
#include "content/home.h"

void RegisterHomeClasses() {}
