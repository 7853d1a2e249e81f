// A picture of sample lines set in each glyph sheet, to look at the fonts as the game sets them.
#pragma once

#include <string>
#include <vector>

#include "indexed_image.h"

struct TSpecimenFont {
    std::string Name;  // the sheet's name, whose first two digits select its metrics
    const TIndexedImage* Sheet = nullptr;
};

// The sample lines of every font one under the other, set as the game draws text: glyph cells
// side by side, the text areas' and the story pages' fonts with one pixel of extra spacing.
TIndexedImage RenderSpecimen(const std::vector<TSpecimenFont>& Fonts, uint8_t Background);
