#include "content/items.h"

void RegisterItemClasses() {}
