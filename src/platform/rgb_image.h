// A plain 32-bit picture (0xAARRGGBB, top-down rows): what a form shows on the screen.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;  // Width x Height, row by row from the top

    uint32_t Pixel(int x, int y) const {
        return (x < 0 || y < 0 || x >= Width || y >= Height) ? 0 : Pixels[y * Width + x];
    }
    // The colour without alpha, 0x00RRGGBB.
    uint32_t Rgb(int x, int y) const { return Pixel(x, y) & 0xFFFFFF; }
};

}  // namespace platform
