#include "content/content_classes.h"

#include "content/covers.h"
#include "content/puzzle_room.h"

// Each area of the story adds its own registration call here.
void RegisterContentClasses() {
    RegisterCoversClasses();
    RegisterPuzzleClasses();
}
