#include "content/shops.h"

void RegisterShopsClasses() {}
