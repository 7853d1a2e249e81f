// A small test archive for the window media tests: tile, button looks, piggy icon and a glyph
// sheet, with a palette whose every entry is a distinct colour.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "media/xb7_archive_writer.h"
#include "media/xb7_font.h"
#include "media/xb7_library.h"
#include "platform/palette.h"

namespace window_test {

constexpr int kTile = 8;               // the tile is 8 x 8
constexpr uint8_t kTransparent = 182;  // transparent index of the looks and the icon
constexpr uint8_t kUp = 100, kDown = 101, kDisabled = 102, kIcon = 103;
constexpr uint8_t kSheetBack = 7, kGlyph = 150;

// The tile's colour index at a window point.
inline uint8_t TileIndex(int x, int y) {
    return static_cast<uint8_t>(10 + ((x % kTile) + kTile) % kTile +
                                kTile * (((y % kTile) + kTile) % kTile));
}

// The palette entry i as the window shows it (0 black and 255 white are forced by the library).
inline uint32_t Color(uint8_t i) {
    if (i == 0) return 0x000000;
    if (i == 255) return 0xFFFFFF;
    return (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | uint32_t((i * 7) & 0xFF);
}

// A look of Width x Height: a two-pixel transparent border around a solid Fill.
inline std::vector<uint8_t> Look(int width, int height, uint8_t fill) {
    std::vector<uint8_t> px(width * height, kTransparent);
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) px[y * width + x] = fill;
    return px;
}

class TestArchive {
  public:
    TestArchive() {
        TXB7ArchiveWriter writer;
        platform::Palette palette;
        for (int i = 0; i < 256; ++i) {
            uint32_t c = Color(static_cast<uint8_t>(i));
            palette.SetEntry(
                i, platform::PaletteEntry{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0});
        }
        writer.SetPalette(palette);
        std::vector<uint8_t> tile(kTile * kTile);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) tile[y * kTile + x] = TileIndex(x, y);
        writer.AddImage("xtile7", kTile, kTile, tile.data(), kTile, 0, false);
        auto up = Look(12, 10, kUp), down = Look(12, 10, kDown), dis = Look(14, 8, kDisabled);
        writer.AddImage("btn_up", 12, 10, up.data(), 12, kTransparent, true);
        writer.AddImage("btn_dn", 12, 10, down.data(), 12, kTransparent, true);
        writer.AddImage("btn_dis", 14, 8, dis.data(), 14, kTransparent, true);
        auto small = Look(6, 6, kUp);
        writer.AddImage("btn_sm", 6, 6, small.data(), 6, kTransparent, true);
        // The piggy icon: its left half transparent.
        std::vector<uint8_t> icon(8 * 6, kIcon);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x) icon[y * 8 + x] = kTransparent;
        writer.AddImage("pigicon1", 8, 6, icon.data(), 8, kTransparent, true);
        // A glyph sheet for the metrics of font 2: background, every glyph a solid block.
        const TFontMetrics& m = FontMetrics2;
        int width = 0;
        for (const TGlyphMetric& g : m.Glyphs) width = std::max(width, g.X + g.Width + 1);
        const int height = 5 * m.RowPitch + m.Height;
        std::vector<uint8_t> sheet(width * height, kSheetBack);
        for (int e = 0; e < 192; ++e) {
            const TGlyphMetric& g = m.Glyphs[e];
            const int top = (e / 32) * m.RowPitch;
            for (int y = top + 3; y < top + m.Height - 3; ++y)
                for (int x = g.X; x < g.X + g.Width; ++x) sheet[y * width + x] = kGlyph;
        }
        writer.AddImage("02mb15wr", width, height, sheet.data(), width, 0, false);
        path_ = dir_.File("test.xb7");
        writer.SaveToFile(path_);
        RegisterBuiltInFontMetrics();
        Library.Open(path_);
    }
    ~TestArchive() { Library.Close(); }
    TXB7Library Library;

  private:
    TempDir dir_;
    std::string path_;
};

}  // namespace window_test
