// The rooms of the tunnel labyrinth.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterTunnelClasses();
