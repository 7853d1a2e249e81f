#include "content/content_classes.h"

// Each area of the story adds its own registration call here.
void RegisterContentClasses() {}
