// The rooms of the rat maze.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterRatMazeClasses();
