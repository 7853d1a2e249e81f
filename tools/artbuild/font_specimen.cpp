#include "font_specimen.h"

#include <algorithm>

#include "glyph_sheet.h"

namespace {

// Windows-1252 sample lines: the game's own kind of sentences, the alphabet, digits and marks,
// and every accented letter after its bare letter, to see that each reads apart from the others.
const char* const kLines[] = {
    "What a comfortable-looking armchair! Click-clack, the tired little tin train.",
    "\"Hello there,\" said the elf. Let's see what the little bird has to tell us.",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789",
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \xa3\xa9\xab\xbb\xb0\xbf\xa1",
    "A\xc0\xc1\xc2\xc3\xc4\xc5 C\xc7 E\xc8\xc9\xca\xcb I\xcc\xcd\xce\xcf N\xd1 "
    "O\xd2\xd3\xd4\xd5\xd6 S\x8a U\xd9\xda\xdb\xdc Y\xdd \xdf",
    "a\xe0\xe1\xe2\xe3\xe4\xe5 c\xe7 e\xe8\xe9\xea\xeb i\xec\xed\xee\xef n\xf1 "
    "o\xf2\xf3\xf4\xf5\xf6 s\x9a u\xf9\xfa\xfb\xfc y\xfd\xff Zo\xeb, Chlo\xe9, na\xefve",
};

// The text areas (font 02) and the story pages (font 03) draw with one pixel of extra spacing.
int Spacing(const std::string& Name) {
    return Name.compare(0, 2, "02") == 0 || Name.compare(0, 2, "03") == 0 ? 1 : 0;
}

// The glyph entry of a character as the game maps it; -1 for none.
int Entry(unsigned char C) {
    if (C == 138) C = 127;
    if (C == 154) C = 160;
    if (C >= 32 && C <= 127) return C - 32;
    if (C >= 160) return C - 64;
    return -1;
}

int LineWidth(const TFontMetrics& Metrics, const std::string& Name, const std::string& Text) {
    int width = 0;
    for (unsigned char c : Text) {
        const int e = Entry(c);
        width += e < 0 ? 0 : Metrics.Glyphs[e].Width + 2 + Spacing(Name);
    }
    return width;
}

}  // namespace

TIndexedImage RenderSpecimen(const std::vector<TSpecimenFont>& Fonts, uint8_t Background) {
    constexpr int kMargin = 8;
    int width = 0, height = kMargin;
    for (const auto& font : Fonts) {
        const TFontMetrics& metrics = SheetMetrics(font.Name);
        for (const char* line : kLines)
            width = std::max(width, LineWidth(metrics, font.Name, line));
        height += metrics.Height * int(std::size(kLines)) + kMargin;
    }
    TIndexedImage picture(width + 2 * kMargin, height, Background);
    int y = kMargin;
    for (const auto& font : Fonts) {
        const TFontMetrics& metrics = SheetMetrics(font.Name);
        for (const char* line : kLines) {
            int x = kMargin;
            const TIndexedImage& sheet = *font.Sheet;
            // The line's paper is the sheet's own background, as the game fills behind text.
            for (int row = 0; row < metrics.Height; ++row)
                for (int col = 0; col < LineWidth(metrics, font.Name, line); ++col)
                    picture.At(x + col, y + row) = sheet.At(0, 0);
            for (unsigned char c : std::string(line)) {
                const int e = Entry(c);
                if (e < 0) continue;
                const auto& glyph = metrics.Glyphs[e];
                const int cellTop = (e / 32) * metrics.RowPitch;
                for (int row = 0; row < metrics.Height; ++row)
                    for (int col = 0; col < glyph.Width + 2; ++col)
                        picture.At(x + col, y + row) = sheet.At(glyph.X - 1 + col, cellTop + row);
                x += glyph.Width + 2 + Spacing(font.Name);
            }
            y += metrics.Height;
        }
        y += kMargin;
    }
    return picture;
}
