// The rooms of the jigsaw, the castle garden and the shed: registration of their type words.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterJigsawClasses();
