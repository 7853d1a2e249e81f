#include "content/forest.h"

void RegisterForestClasses() {}
