#include "content/railway.h"

void RegisterRailwayClasses() {}
