// The rooms of the sleigh flight and the end.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterSleighClasses();
