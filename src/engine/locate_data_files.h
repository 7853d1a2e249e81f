// Where the game's files are: the current folder, the folder of the archives and the data folder.
#pragma once

#include <string>

// The current folder at start, with a trailing '/'.
extern std::string CurDir;
// The folder of "start.xb7" and "game.xb7": CurDir when it holds "start.xb7", else the program's
// folder; with a trailing '/'. (DataDir, of the world script, is set here as well.)
extern std::string BaseDir;

// Sets CurDir, BaseDir and DataDir and checks that the archives and the data files "init" and
// "sounds" exist; for the first one missing an error box names it and the result is false.
bool LocateDataFiles();
