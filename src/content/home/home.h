// The rooms of the living room, the cave, the button-lock doors and the cellar.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterHomeClasses();
