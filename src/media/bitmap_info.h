// The bitmap information with which image bands are drawn on a device context.
#pragma once

#include <array>
#include <cstdint>

// Width, height and image size of the band being drawn, and a colour table that maps every
// pixel value to an entry of the selected palette (palette-index mode). Width, height and image
// size are filled in before each drawing call.
struct TBitmapInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t ImageSize = 0;
    std::array<uint8_t, 256> ColorTable{};

    // The palette-index block: a colour table holding 0 to 255 in order.
    static constexpr TBitmapInfo PaletteIndex() {
        TBitmapInfo info;
        for (int i = 0; i < 256; ++i) info.ColorTable[i] = static_cast<uint8_t>(i);
        return info;
    }
};

// The one bitmap information shared by every drawing of every image.
inline TBitmapInfo PalIndexBitmapInfo = TBitmapInfo::PaletteIndex();
