// The rooms of the fair, the midway and the fishing booth: registration of their type words.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterFairClasses();
