// An 8-bit picture in palette indices, rows top-down, as the archive writer takes it.
#pragma once

#include <cstdint>
#include <vector>

struct TIndexedImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Width x Height, top row first

    TIndexedImage() = default;
    TIndexedImage(int W, int H, uint8_t Fill) : Width(W), Height(H), Pixels(size_t(W) * H, Fill) {}
    uint8_t& At(int X, int Y) { return Pixels[size_t(Y) * Width + X]; }
    uint8_t At(int X, int Y) const { return Pixels[size_t(Y) * Width + X]; }
};
