/*
 * The function body is empty, so calling it registers nothing.
 */
#include "content/main_street.h"

void RegisterMainStreetClasses() {}
