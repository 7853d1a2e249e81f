/*
 * Registers the rat maze area's classes, of which the function registers none.
 */
#include "content/rat_maze.h"

void RegisterRatMazeClasses() {}
