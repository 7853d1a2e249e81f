// The art manifest: which pictures and glyph sheets go into an archive, and how.
#pragma once

#include <string>
#include <vector>

// "image NAME SOURCE WIDTH HEIGHT TRANSPARENT FLAG": an SVG picture rendered at exactly
// WIDTH x HEIGHT; TRANSPARENT is the colour index of see-through pixels and FLAG (0 or 1)
// whether copies skip them.
struct TArtImage {
    std::string Name;
    std::string Source;
    int Width = 0;
    int Height = 0;
    int TransparentIndex = 0;
    bool Transparent = false;
};

// "font NAME FAMILY STYLE PIXELSIZE INK PAPER": a glyph sheet laid out by the metrics
// record whose number begins NAME, drawn from the font FAMILY ("_" for blanks) in STYLE
// (regular or bold) at PIXELSIZE, INK glyphs on PAPER. Each glyph's ink is stretched or
// squeezed into the glyph width of its cell, so the cell keeps its column of paper on each side.
struct TArtFont {
    std::string Name;
    std::string Family;
    bool Bold = false;
    int PixelSize = 0;
    int Ink = 0;
    int Paper = 0;
};

struct TArtManifest {
    std::vector<TArtImage> Images;
    std::vector<TArtFont> Fonts;
};

// Reads a manifest; throws std::runtime_error naming the file and line on a bad entry.
TArtManifest ReadArtManifest(const std::string& FileName);
