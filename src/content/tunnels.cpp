/*
 * Defines the tunnel area's registration function, whose body is empty.
 */
#include "content/tunnels.h"

void RegisterTunnelClasses() {}
