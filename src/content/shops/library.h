// The rooms of the library, the bookshelf and the book room.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterLibraryClasses();
