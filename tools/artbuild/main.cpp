// artbuild: builds one image archive from a palette file and an art manifest.
//   artbuild PALETTE MANIFEST ART_DIR OUT.xb7 [PNG_DIR]
// With PNG_DIR every picture is also written there as a PNG for looking at, and the fonts'
// sample lines as fonts_specimen.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <iostream>

#include "art_manifest.h"
#include "font_specimen.h"
#include "glyph_sheet.h"
#include "media/xb7_archive_writer.h"
#include "palette_file.h"
#include "svg_art.h"

namespace {

// Writes the indexed pixels unchanged as an 8-bit PNG whose colour table holds every palette
// entry, so index i shows palette colour i; throws std::runtime_error when saving fails.
void WritePng(const TIndexedImage& image, const platform::Palette& palette,
              const QString& fileName) {
    QImage png(image.Width, image.Height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < platform::Palette::kSize; ++i) {
        const auto& e = palette.Entry(i);
        table.push_back(qRgb(e.Red, e.Green, e.Blue));
    }
    png.setColorTable(table);
    for (int y = 0; y < image.Height; ++y)
        std::copy_n(&image.Pixels[size_t(y) * image.Width], image.Width, png.scanLine(y));
    if (!png.save(fileName)) throw std::runtime_error(fileName.toStdString() + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: artbuild PALETTE MANIFEST ART_DIR OUT.xb7 [PNG_DIR]\n";
        return 2;
    }
    // The glyph sheets are drawn with QFont and QPainter under a QGuiApplication; the offscreen
    // platform lets that run without a display, and a platform the caller already chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const platform::Palette palette = ReadPaletteFile(argv[1]);
        const TArtManifest manifest = ReadArtManifest(argv[2]);
        const std::string artDir = argv[3];
        const QString pngDir = argc == 6 ? QString::fromLocal8Bit(argv[5]) : QString();
        if (!pngDir.isEmpty()) QDir().mkpath(pngDir);

        TXB7ArchiveWriter writer;
        writer.SetPalette(palette);
        // Adds one picture to the archive with its width as the row stride and, when a PNG folder
        // was given, also writes it there under its entry name.
        auto add = [&](const std::string& name, const TIndexedImage& image, int transparent,
                       bool flag) {
            writer.AddImage(name, static_cast<uint16_t>(image.Width),
                            static_cast<uint16_t>(image.Height), image.Pixels.data(),
                            static_cast<size_t>(image.Width), static_cast<uint8_t>(transparent),
                            flag);
            if (!pngDir.isEmpty())
                WritePng(image, palette, pngDir + "/" + QString::fromStdString(name) + ".png");
        };
        for (const auto& image : manifest.Images)
            add(image.Name, RenderSvgArt(image, artDir, palette), image.TransparentIndex,
                image.Transparent);
        // Sheets are kept after they are archived because the specimen reads its pixels from them.
        std::vector<TIndexedImage> sheets;
        for (const auto& font : manifest.Fonts) {
            sheets.push_back(RenderGlyphSheet(font, palette));
            // A font sheet's paper index is its transparent index, with the flag off so copies do
            // not skip paper pixels.
            add(font.Name, sheets.back(), font.Paper, false);
        }
        if (!pngDir.isEmpty() && !sheets.empty()) {
            std::vector<TSpecimenFont> specimen;
            // Pointers into sheets are taken only after the loop above, since push_back may move
            // the elements; sheets and manifest.Fonts share their order, so index i pairs each
            // sheet with its name.
            for (size_t i = 0; i < sheets.size(); ++i)
                specimen.push_back({manifest.Fonts[i].Name, &sheets[i]});
            WritePng(RenderSpecimen(specimen, 0), palette, pngDir + "/fonts_specimen.png");
        }
        writer.SaveToFile(argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "artbuild: " << e.what() << "\n";
        // Removes the output path so a failed build leaves no archive there, not even one from an
        // earlier run.
        std::remove(argv[4]);
        return 1;
    }
    return 0;
}
