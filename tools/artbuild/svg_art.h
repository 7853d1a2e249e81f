// Renders an SVG picture at its exact size and maps it to the palette.
#pragma once

#include <string>

#include "art_manifest.h"
#include "indexed_image.h"
#include "platform/palette.h"

// Renders Image's SVG source (SourceDir + "/" + Source). Every colour the source names must be
// an entry of Palette and its size must be exactly the manifest's; each pixel becomes the
// nearest of the colours the source names (no dithering), and pixels that are less than half
// covered become the transparent index. Throws std::runtime_error naming the source file.
TIndexedImage RenderSvgArt(const TArtImage& Image, const std::string& SourceDir,
                           const platform::Palette& Palette);
