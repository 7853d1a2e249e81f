// Registration of the story's rooms and carried items with the world script and the object stream.
#pragma once

// Registers every room type and item class of the story. The program calls it once at start-up,
// before the world script is read; tests call it to build worlds of story rooms.
void RegisterContentClasses();
