// The palette file of the game data: 256 lines "index red green blue name".
#pragma once

#include <string>

#include "platform/palette.h"

// Reads a palette file; throws std::runtime_error naming the file and line when an index is
// missing, repeated or out of order, a colour is out of range, or entries 0 and 255 are not
// black and white.
platform::Palette ReadPaletteFile(const std::string& FileName);

// The first index that holds exactly this colour, or -1.
int FindPaletteColour(const platform::Palette& Palette, int Red, int Green, int Blue);
