#include "content/library.h"

void RegisterLibraryClasses() {}
