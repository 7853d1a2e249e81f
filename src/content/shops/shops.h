// The rooms of the curio shop, the hole, the study, the post office and the cab stand.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterShopsClasses();
