// The rooms of the tunnel labyrinth.
#pragma once

#include "content/underground/tunnel_room.h"

// Makes the type word TUNNEL known to the world script.
void RegisterTunnelClasses();
