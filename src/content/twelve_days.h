// The rooms of the twelve-days maze.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterTwelveDaysClasses();
