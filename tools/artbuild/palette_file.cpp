/*
 * Loads a 256-colour palette from a text file and finds exact colours in a loaded palette. Entries
 * must come in index order 0 to 255, with entry 0 black and entry 255 white.
 */
#include "palette_file.h"

#include "common/data_lines.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

platform::Palette ReadPaletteFile(const std::string& FileName) {
    std::ifstream in(FileName);
    if (!in) throw std::runtime_error(FileName + ": cannot be read");
    platform::Palette palette;
    int next = 0;
    ForEachDataLine(in, [&](int lineNo, std::istringstream& words) {
        int index, red, green, blue;
        // A line that does not start with an integer is skipped without error; words after blue,
        // such as a name, are not read.
        if (!(words >> index)) return;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(FileName + ":" + std::to_string(lineNo) + ": " + what);
        };
        if (!(words >> red >> green >> blue)) fail("an entry needs index, red, green and blue");
        // Indices must run 0, 1, 2 and so on with no gap or repeat, so next also counts the
        // entries read.
        if (index != next) fail("expected index " + std::to_string(next));
        if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
            fail("colour values must be 0 to 255");
        palette.SetEntry(index, {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                 static_cast<uint8_t>(blue), 0});
        ++next;
    });
    if (next != platform::Palette::kSize)
        throw std::runtime_error(FileName + ": has " + std::to_string(next) +
                                 " entries instead of 256");
    if (!(palette.Entry(0) == platform::PaletteEntry{0, 0, 0, 0}) ||
        !(palette.Entry(255) == platform::PaletteEntry{255, 255, 255, 0}))
        throw std::runtime_error(FileName + ": entry 0 must be black and entry 255 white");
    return palette;
}

int FindPaletteColour(const platform::Palette& Palette, int Red, int Green, int Blue) {
    // A linear search, so when a colour is repeated the lowest index wins.
    for (int i = 0; i < platform::Palette::kSize; ++i) {
        const auto& e = Palette.Entry(i);
        if (e.Red == Red && e.Green == Green && e.Blue == Blue) return i;
    }
    return -1;
}
