#include "glyph_sheet.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// The character an entry shows: 32-127 and 160-255, with the caron letters of Windows-1252
// in entries 95 (138, S caron) and 96 (154, s caron); the soft hyphen (173) shows a hyphen,
// as it does where a line breaks at it.
char32_t EntryCharacter(int entry) {
    if (entry == 95) return U'\u0160';
    if (entry == 96) return U'\u0161';
    if (entry == 173 - 64) return U'-';
    return static_cast<char32_t>(entry < 96 ? 32 + entry : 64 + entry);
}

int NearestIndex(const platform::Palette& palette, int r, int g, int b, int avoid) {
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < platform::Palette::kSize; ++i) {
        if (i == avoid) continue;
        const auto& e = palette.Entry(i);
        const int d = 3 * (r - e.Red) * (r - e.Red) + 4 * (g - e.Green) * (g - e.Green) +
                      2 * (b - e.Blue) * (b - e.Blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

const TFontMetrics& SheetMetrics(const std::string& SheetName) {
    if (SheetName.size() >= 2 && isdigit(static_cast<unsigned char>(SheetName[0])) &&
        isdigit(static_cast<unsigned char>(SheetName[1]))) {
        switch (std::stoi(SheetName.substr(0, 2))) {
            case 0:
                return FontMetrics0;
            case 2:
                return FontMetrics2;
            case 3:
                return FontMetrics3;
            case 6:
                return FontMetrics6;
        }
    }
    throw std::runtime_error("glyph sheet \"" + SheetName +
                             "\" does not begin with the number of a built-in font (00, 02, 03, "
                             "06)");
}

int SheetWidth(const TFontMetrics& Metrics) {
    int width = 0;
    for (int row = 0; row < 6; ++row) {
        const auto& last = Metrics.Glyphs[row * 32 + 31];
        width = std::max(width, last.X + last.Width + 1);
    }
    return width;
}

int SheetHeight(const TFontMetrics& Metrics) {
    return 5 * Metrics.RowPitch + Metrics.Height;
}

TIndexedImage RenderGlyphSheet(const TArtFont& Font, const platform::Palette& Palette) {
    const TFontMetrics& metrics = SheetMetrics(Font.Name);
    TIndexedImage sheet(SheetWidth(metrics), SheetHeight(metrics),
                        static_cast<uint8_t>(Font.Paper));
    const auto& ink = Palette.Entry(Font.Ink);
    const auto& paper = Palette.Entry(Font.Paper);
    // 182 is the key colour of balloons; text never uses it.
    const uint8_t edge = static_cast<uint8_t>(NearestIndex(Palette, (ink.Red + paper.Red) / 2,
                                                           (ink.Green + paper.Green) / 2,
                                                           (ink.Blue + paper.Blue) / 2, 182));

    QFont qfont(QString::fromStdString(Font.Family));
    qfont.setPixelSize(Font.PixelSize);
    qfont.setBold(Font.Bold);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setStyleStrategy(QFont::NoSubpixelAntialias);

    // Each glyph is drawn on a scratch canvas with room around it, then fitted into its cell.
    const int pad = Font.PixelSize * 2;
    const int baseline = Font.PixelSize * 2;
    for (int entry = 0; entry < 192; ++entry) {
        const auto& glyph = metrics.Glyphs[entry];
        const char32_t ch = EntryCharacter(entry);
        if (ch == U' ' || ch == U'\u00A0' || glyph.Width == 0) continue;
        QImage scratch(pad * 3, pad * 2, QImage::Format_ARGB32);
        scratch.fill(Qt::transparent);
        {
            QPainter painter(&scratch);
            painter.setFont(qfont);
            painter.setPen(Qt::white);
            painter.drawText(QPointF(pad, baseline), QString::fromUcs4(&ch, 1));
        }
        int left = scratch.width(), right = -1;
        for (int y = 0; y < scratch.height(); ++y)
            for (int x = 0; x < scratch.width(); ++x)
                if (qAlpha(scratch.pixel(x, y)) > 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (right < 0) continue;
        const int inkWidth = right - left + 1;
        const int cellTop = (entry / 32) * metrics.RowPitch;
        // Source columns per sheet column: 1 when the glyph fits, else squeezed to the width.
        const double step = inkWidth > glyph.Width ? double(inkWidth) / glyph.Width : 1.0;
        const int shown = inkWidth > glyph.Width ? glyph.Width : inkWidth;
        const int start = glyph.X + (glyph.Width - shown) / 2;
        for (int row = 0; row < metrics.Height; ++row) {
            const int sy = baseline - metrics.Ascent + row;
            if (sy < 0 || sy >= scratch.height()) continue;
            for (int col = 0; col < shown; ++col) {
                const double x0 = left + col * step, x1 = x0 + step;
                double cover = 0;
                for (int sx = int(std::floor(x0)); sx < int(std::ceil(x1)); ++sx) {
                    const double w = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    if (w > 0 && sx < scratch.width()) cover += w * qAlpha(scratch.pixel(sx, sy));
                }
                cover /= step * 255.0;
                if (cover >= 0.55)
                    sheet.At(start + col, cellTop + row) = static_cast<uint8_t>(Font.Ink);
                else if (cover >= 0.25)
                    sheet.At(start + col, cellTop + row) = edge;
            }
        }
    }
    return sheet;
}
