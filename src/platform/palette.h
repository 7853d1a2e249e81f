// A window palette of 256 colours, as the image archive builds it and device contexts select it.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One palette entry; Flags holds the entry's realisation flags (kNoCollapse or 0).
struct PaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Flags = 0;

    bool operator==(const PaletteEntry&) const = default;
};

class Palette {
  public:
    static constexpr int kSize = 256;
    // Entry flag: the entry keeps its own slot when the palette is realised.
    static constexpr uint8_t kNoCollapse = 4;

    // A palette of 256 black entries.
    Palette() = default;
    explicit Palette(const std::array<PaletteEntry, kSize>& entries) : entries_(entries) {}

    const PaletteEntry& Entry(int index) const { return entries_[static_cast<uint8_t>(index)]; }
    void SetEntry(int index, const PaletteEntry& entry) {
        entries_[static_cast<uint8_t>(index)] = entry;
    }
    const std::array<PaletteEntry, kSize>& Entries() const { return entries_; }

    // The colour of an entry as 0xAARRGGBB with alpha 0xFF (the form a window back end shows).
    uint32_t Argb(int index) const;

    bool operator==(const Palette&) const = default;

  private:
    std::array<PaletteEntry, kSize> entries_{};
};

}  // namespace platform
