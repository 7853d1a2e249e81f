// The rooms of the forest, the lookout and the telescope.
#pragma once

#include <cstdint>

#include "content/quiz_forest/telescope_room.h"

// The variant 0..3 that Strip (0..5) shows in the direction TelescopeRoom points now.
uint8_t StripVariant(const TTelescopeRoom& TelescopeRoom, int Strip);

// Makes the classes of this area known to the world script and to saved games.
void RegisterForestClasses();
