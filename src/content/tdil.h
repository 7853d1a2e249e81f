// The rooms of the translocation device.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterTDILClasses();
