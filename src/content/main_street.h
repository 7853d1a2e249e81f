// The rooms of Main Street, the office, the museum and the chest.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterMainStreetClasses();
