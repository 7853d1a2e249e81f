#include "content/jigsaw.h"

void RegisterJigsawClasses() {}
