/*
 * Packs an entry as opaque ARGB: red 0x12, green 0x34, blue 0x56 gives 0xFF123456.
 */
#include "platform/palette.h"

namespace platform {

uint32_t Palette::Argb(int index) const {
    const PaletteEntry& e = Entry(index);
    return 0xFF000000u | (uint32_t{e.Red} << 16) | (uint32_t{e.Green} << 8) | uint32_t{e.Blue};
}

}  // namespace platform
