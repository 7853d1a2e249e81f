// The rooms of the castle gates and the drawbridge.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterCastleGatesClasses();
