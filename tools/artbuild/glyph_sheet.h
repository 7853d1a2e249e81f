// Glyph sheets of the bitmap fonts: each glyph drawn from a scalable font into its cell.
#pragma once

#include "art_manifest.h"
#include "indexed_image.h"
#include "media/xb7_font.h"
#include "platform/palette.h"

// The metrics record a sheet name selects by its first two digits; throws std::runtime_error
// when the name does not begin with the number of a built-in record.
const TFontMetrics& SheetMetrics(const std::string& SheetName);

// The sheet size a record needs: as wide as its longest row, 5 x RowPitch + Height high.
int SheetWidth(const TFontMetrics& Metrics);
int SheetHeight(const TFontMetrics& Metrics);

// Renders Font's sheet: PAPER everywhere (so its top-left pixel gives the background colour),
// each glyph in INK fitted into its cell with its baseline at Ascent, and edge pixels in the
// palette colour nearest to half ink, half paper. An accented letter is its bare letter with
// the accent drawn in whole pixels of INK, clear of the letter by a row of paper; over an i the
// accent stands on the dotless i and rises above where the i's dot begins.
TIndexedImage RenderGlyphSheet(const TArtFont& Font, const platform::Palette& Palette);
