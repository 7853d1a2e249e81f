// The rooms of the great halls, the Yule tree and the music room.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterGreatHallsClasses();
