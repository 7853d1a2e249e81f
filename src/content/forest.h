// The rooms of the forest, the lookout and the telescope.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterForestClasses();
