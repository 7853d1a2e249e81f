#include "content/fair.h"

void RegisterFairClasses() {}
