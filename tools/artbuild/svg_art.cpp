/*
 * Renders a manifest image's SVG source into a palette-indexed image. SourceColours scans the raw
 * SVG text for paint values and turns each into a palette index, rejecting any value that is not a
 * hex colour found in the palette. RenderSvgArt reads the file and collects those indices. It then
 * checks that the SVG's own size equals the manifest's, rasterises it onto a transparent ARGB
 * canvas, and maps each sufficiently opaque pixel to the nearest collected index. Because only the
 * named colours are candidates, antialiased edge pixels resolve to one of the picture's own
 * colours rather than to any palette entry.
 */
#include "svg_art.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <climits>
#include <set>
#include <stdexcept>

#include "palette_file.h"

namespace {

// Every colour value the source gives to fill, stroke, stop-color or color, as palette indices.
std::set<int> SourceColours(const QString& text, const std::string& fileName,
                            const platform::Palette& palette) {
    // The value may follow either an attribute ("=") or a CSS property (":"), with optional
    // quotes; the trailing optional ")" keeps a reference such as url(#g) whole, so the url( test
    // below sees it.
    static const QRegularExpression kPaint(
        R"((?:fill|stroke|stop-color|color|flood-color)\s*[:=]\s*["']?\s*([^;"'\s)]+\)?))");
    static const QRegularExpression kHex(R"(^#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})$)");
    std::set<int> indices;
    auto it = kPaint.globalMatch(text);
    while (it.hasNext()) {
        const QString value = it.next().captured(1);
        // "none" and gradient references name no colour of their own; a gradient's colours are
        // checked through its stop-color values.
        if (value == "none" || value.startsWith("url(")) continue;
        const auto hex = kHex.match(value);
        if (!hex.hasMatch())
            throw std::runtime_error(fileName + ": colour \"" + value.toStdString() +
                                     "\" is not a #rrggbb palette colour");
        QString digits = hex.captured(1);
        // The short form is widened by doubling each digit, e.g. #f80 becomes ff8800.
        if (digits.size() == 3)
            digits =
                QString() + digits[0] + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
        // For example, ff8800 gives 0xFF8800, which splits into red 255, green 136 and blue 0.
        const uint32_t rgb = digits.toUInt(nullptr, 16);
        const int index =
            FindPaletteColour(palette, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        // A negative result means no palette entry has exactly this colour.
        if (index < 0)
            throw std::runtime_error(fileName + ": colour " + value.toStdString() +
                                     " is not in the palette");
        indices.insert(index);
    }
    return indices;
}

}  // namespace

TIndexedImage RenderSvgArt(const TArtImage& Image, const std::string& SourceDir,
                           const platform::Palette& Palette) {
    const std::string fileName = SourceDir + "/" + Image.Source;
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(fileName + ": missing source of \"" + Image.Name + "\"");
    const QByteArray data = file.readAll();
    const std::set<int> colours = SourceColours(QString::fromUtf8(data), fileName, Palette);
    // At least one colour is needed, because the pixel loop seeds its best match from the first
    // element of this set.
    if (colours.empty()) throw std::runtime_error(fileName + ": names no colour");

    QSvgRenderer renderer(data);
    if (!renderer.isValid()) throw std::runtime_error(fileName + ": not a valid SVG picture");
    // The picture must already be the manifest's exact size, so rendering below is 1:1 with no
    // scaling.
    const QSize size = renderer.defaultSize();
    if (size.width() != Image.Width || size.height() != Image.Height)
        throw std::runtime_error(fileName + ": is " + std::to_string(size.width()) + " x " +
                                 std::to_string(size.height()) + " instead of " +
                                 std::to_string(Image.Width) + " x " +
                                 std::to_string(Image.Height));

    QImage canvas(Image.Width, Image.Height, QImage::Format_ARGB32);
    // Areas the SVG does not paint keep alpha 0 and therefore end up as the transparent index.
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own scope so painting is finished before the scanlines are read
        // below.
        QPainter painter(&canvas);
        renderer.render(&painter, QRectF(0, 0, Image.Width, Image.Height));
    }

    // Every pixel starts as the transparent index; only pixels that pass the coverage test
    // overwrite it.
    TIndexedImage out(Image.Width, Image.Height, static_cast<uint8_t>(Image.TransparentIndex));
    for (int y = 0; y < Image.Height; ++y) {
        // Format_ARGB32 stores one QRgb per pixel, so a scanline can be read directly as a QRgb
        // array.
        const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < Image.Width; ++x) {
            const QRgb px = row[x];
            // Pixels less than half covered (alpha below 128) stay transparent.
            if (qAlpha(px) < 128) continue;
            int best = *colours.begin();
            int bestDistance = INT_MAX;
            for (int index : colours) {
                const auto& e = Palette.Entry(index);
                const int dr = qRed(px) - e.Red, dg = qGreen(px) - e.Green, db = qBlue(px) - e.Blue;
                // Squared distance weighted 3, 4 and 2 for red, green and blue. For example, pixel
                // (200,100,0) against entry (255,136,0) gives 3*3025 + 4*1296 = 14259. The set is
                // iterated in ascending order and the test is strict, so on a tie the lower index
                // wins.
                const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = index;
                }
            }
            out.At(x, y) = static_cast<uint8_t>(best);
        }
    }
    return out;
}
