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

// Coverage (0 to 255) of a glyph drawn on a scratch canvas, and the columns its ink spans.
struct TGlyphInk {
    QImage Canvas;
    int Baseline = 0;
    int Left = 0;
    int Right = -1;  // below Left when the glyph has no ink
    int Top = 0;
    int Bottom = -1;
    int NarrowestRow = 0;  // the fewest columns that one row of ink spans
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

// A pixel counts as ink from this coverage on; fainter ones are the anti-aliased fringe.
constexpr int kInkAlpha = 64;

TGlyphInk DrawGlyph(QFont Font, char32_t Ch, int StretchPercent) {
    Font.setStretch(StretchPercent);
    const int size = Font.pixelSize();
    TGlyphInk ink;
    ink.Baseline = size * 2;
    ink.Canvas = QImage(size * 8, size * 3, QImage::Format_ARGB32);
    ink.Canvas.fill(Qt::transparent);
    {
        QPainter painter(&ink.Canvas);
        painter.setFont(Font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(size * 2, ink.Baseline), QString::fromUcs4(&Ch, 1));
    }
    ink.Left = ink.Canvas.width();
    ink.Top = ink.Canvas.height();
    ink.NarrowestRow = ink.Canvas.width();
    for (int y = 0; y < ink.Canvas.height(); ++y) {
        int rowLeft = ink.Canvas.width(), rowRight = -1;
        for (int x = 0; x < ink.Canvas.width(); ++x)
            if (qAlpha(ink.Canvas.pixel(x, y)) >= kInkAlpha) {
                rowLeft = std::min(rowLeft, x);
                rowRight = x;
            }
        if (rowRight < 0) continue;
        ink.Left = std::min(ink.Left, rowLeft);
        ink.Right = std::max(ink.Right, rowRight);
        ink.Top = std::min(ink.Top, y);
        ink.Bottom = y;
        ink.NarrowestRow = std::min(ink.NarrowestRow, rowRight - rowLeft + 1);
    }
    return ink;
}

// The widest glyph that may take the columns of paper on either side of its cell: in a cell
// that narrow, squeezing a letter into its width alone would lose the strokes that tell it from
// the others (the bar of a "t", the accent over an "i"), while a neighbour drawn beside it still
// keeps its own column of paper.
constexpr int kNarrowWidth = 3;

// Whether the glyph of Ch is a short rule across the middle: a hyphen, which stays as long as
// the font draws it however wide its cell is, so that it never reads as a dash.
bool IsHyphen(char32_t Ch) {
    return Ch == U'-';
}

// How many columns a glyph's ink takes in a cell whose glyph width is Width: the width, so that
// the ink never reaches the columns of paper on either side of the cell and two neighbouring
// letters stay apart by their advance. Strokes are widened by half at most (an "I" stays a stem,
// centred in its cell), except flat ones (an underscore, a macron), which fill the width; a
// hyphen keeps its own length. A narrow glyph whose natural ink is wider than its cell's width
// by two columns or more, and that has a stroke reaching beyond its stem (a bar, an accent),
// spills into the columns of paper, up to the whole cell; a plain stem or dot stays in its width,
// but for one a single column wide, which would come out as a faint line of edge pixels: it
// takes two columns, its own and the column of paper on its left.
int InkColumns(const TGlyphInk& Natural, char32_t Ch, int Width) {
    const int natural = Natural.Width();
    if (IsHyphen(Ch)) return std::min(natural, Width);
    if (Width <= kNarrowWidth && natural >= Width + 2 && natural >= Natural.NarrowestRow + 2)
        return std::min(natural, Width + 2);
    if (Width == 1 && Natural.NarrowestRow >= 2) return 2;
    const bool flat = Natural.Height() * 3 <= natural;
    if (!flat && Width * 2 > natural * 3) return std::max(natural, natural * 3 / 2);
    return Width;
}

// The glyph drawn with its ink exactly Columns wide: the font stretched by the ratio, then
// corrected for what hinting and rounding made of it.
TGlyphInk FitGlyph(const QFont& Font, char32_t Ch, int Columns) {
    TGlyphInk ink = DrawGlyph(Font, Ch, 100);
    if (ink.Right < 0) return ink;
    double stretch = 100.0;
    for (int attempt = 0; attempt < 6 && ink.Width() != Columns; ++attempt) {
        stretch *= double(Columns) / ink.Width();
        stretch = std::clamp(stretch, 20.0, 400.0);
        TGlyphInk next = DrawGlyph(Font, Ch, int(std::lround(stretch)));
        if (next.Right < 0) break;
        ink = std::move(next);
    }
    return ink;
}

// True when no ink of the glyph lies above or below a cell with its baseline at Ascent.
bool FitsHeight(const TGlyphInk& Ink, const TFontMetrics& Metrics) {
    const int top = Ink.Baseline - Metrics.Ascent;
    for (int y = 0; y < Ink.Canvas.height(); ++y) {
        if (y >= top && y < top + Metrics.Height) continue;
        for (int x = Ink.Left; x <= Ink.Right; ++x)
            if (qAlpha(Ink.Canvas.pixel(x, y)) >= kInkAlpha) return false;
    }
    return true;
}

// An accented letter is drawn as its bare letter with the accent set over it (under it, for a
// cedilla) in whole pixels of ink: squeezed from a scalable font into a cell a few pixels wide,
// two dots run into one grey smear and an accent melts into its letter.
enum class TAccent { None, Grave, Acute, Circumflex, Caron, Tilde, Diaeresis, Ring, Cedilla };

struct TAccented {
    char32_t Base = 0;  // 0: not an accented letter
    TAccent Accent = TAccent::None;
};

TAccented Accented(char32_t Ch) {
    if (Ch == U'\u0160') return {U'S', TAccent::Caron};
    if (Ch == U'\u0161') return {U's', TAccent::Caron};
    if (Ch < 192 || Ch > 255) return {};
    // The bare letters and the accents of the characters 192 to 255, an accent by its initial
    // ('-' for none, 'z' for the cedilla); the dotless i carries the accents of the small i.
    static const char32_t kBases[] =
        U"AAAAAA-CEEEEIIII-NOOOOO--UUUUY--"
        U"aaaaaa-ceeee\u0131\u0131\u0131\u0131-nooooo--uuuuy-y";
    static const char kAccents[] =
        "gactdr-zgacdgacd-tgactd--gacda--gactdr-zgacdgacd-tgactd--gacda-d";
    const int i = int(Ch) - 192;
    switch (kAccents[i]) {
        case 'g':
            return {kBases[i], TAccent::Grave};
        case 'a':
            return {kBases[i], TAccent::Acute};
        case 'c':
            return {kBases[i], TAccent::Circumflex};
        case 't':
            return {kBases[i], TAccent::Tilde};
        case 'd':
            return {kBases[i], TAccent::Diaeresis};
        case 'r':
            return {kBases[i], TAccent::Ring};
        case 'z':
            return {kBases[i], TAccent::Cedilla};
    }
    return {};
}

// An accent's pixels, a row of '#' (ink) and '.' for each pixel row.
using TPixelRows = std::vector<std::string>;

// The pixels of Accent at most Columns wide (3 or more). From four columns on, every two accents
// that one letter carries differ by a stroke of their own, two pixels or more of ink that touch
// where the other accent has none, so that each reads apart at 1:1: the grave and the acute are
// slants three rows high, their ends on opposite sides, and no accent is another with a pixel
// added (a tilde is no circumflex with a dot beside it).
TPixelRows AccentPixels(TAccent Accent, int Columns) {
    const bool four = Columns >= 4;
    switch (Accent) {
        case TAccent::None:
            return {};
        case TAccent::Grave:
            return four ? TPixelRows{"##..", ".##.", "..##"} : TPixelRows{"##.", ".##"};
        case TAccent::Acute:
            return four ? TPixelRows{"..##", ".##.", "##.."} : TPixelRows{".##", "##."};
        case TAccent::Circumflex:
            return four ? TPixelRows{".##.", "#..#"} : TPixelRows{".#.", "#.#"};
        case TAccent::Caron:
            return four ? TPixelRows{"#..#", ".##."} : TPixelRows{"#.#", ".#."};
        case TAccent::Tilde:
            if (Columns >= 6) return {".##..#", "#..##."};
            return four ? TPixelRows{".#.#", "#.#."} : TPixelRows{".##", "#.."};
        case TAccent::Diaeresis:
            if (Columns >= 6) return {"##..##", "##..##"};
            if (Columns == 5) return {"##.##", "##.##"};
            return four ? TPixelRows{"#..#", "#..#"} : TPixelRows{"#.#", "#.#"};
        case TAccent::Ring:
            return four ? TPixelRows{".##.", "#..#", ".##."} : TPixelRows{".#.", "#.#", ".#."};
        case TAccent::Cedilla:
            return {".#.", "..#", "##."};
    }
    return {};
}

// The cell row where an accent Rows high begins beside a letter whose ink spans the cell rows
// Top to Bottom: under it for a cedilla, else over it with a row of paper between. Over a dotless
// i (DotTop, the cell row where the dot of the plain i begins; -1 for other letters) it begins a
// row above the dot at the latest, so that it shows a stroke where the i has none and does not
// read as the i's dot moved by a pixel.
int AccentTop(TAccent Accent, int Rows, int Top, int Bottom, int DotTop) {
    if (Accent == TAccent::Cedilla) return Bottom + 1;
    const int over = Top - 1 - Rows;
    return DotTop < 0 ? over : std::min(over, DotTop - 1);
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
    qfont.setHintingPreference(QFont::PreferVerticalHinting);
    qfont.setStyleStrategy(QFont::NoSubpixelAntialias);
    const TGlyphInk dotted = DrawGlyph(qfont, U'i', 100);
    const int iDotTop = dotted.Top - (dotted.Baseline - metrics.Ascent);

    for (int entry = 0; entry < 192; ++entry) {
        const auto& glyph = metrics.Glyphs[entry];
        const char32_t ch = EntryCharacter(entry);
        if (ch == U' ' || ch == U'\u00A0' || glyph.Width == 0) continue;
        const TAccented accented = Accented(ch);
        const char32_t drawn = accented.Base ? accented.Base : ch;
        // An accent may take the columns of paper beside a narrow glyph, as its bar does.
        const int accentColumns = glyph.Width <= kNarrowWidth ? glyph.Width + 2 : glyph.Width;
        const TPixelRows accent = AccentPixels(accented.Accent, accentColumns);
        const int cellLeft = glyph.X - 1;
        const int cellTop = (entry / 32) * metrics.RowPitch;
        // A glyph too tall for the cell (a capital with its accent) is drawn a size smaller.
        TGlyphInk ink;
        int columns = 0, accentTop = 0;
        for (int size = Font.PixelSize; size > Font.PixelSize * 3 / 4; --size) {
            QFont sized = qfont;
            sized.setPixelSize(size);
            const TGlyphInk natural = DrawGlyph(sized, drawn, 100);
            if (natural.Right < 0) break;
            columns = InkColumns(natural, drawn, glyph.Width);
            ink = FitGlyph(sized, drawn, columns);
            const int rows = int(accent.size());
            accentTop = AccentTop(accented.Accent, rows, ink.Top - (ink.Baseline - metrics.Ascent),
                                  ink.Bottom - (ink.Baseline - metrics.Ascent),
                                  drawn == U'\u0131' ? iDotTop : -1);
            if (FitsHeight(ink, metrics) &&
                (accent.empty() || (accentTop >= 0 && accentTop + rows <= metrics.Height)))
                break;
            ink.Right = -1;
        }
        if (columns == 0) continue;
        if (ink.Right < 0)
            throw std::runtime_error("glyph sheet \"" + Font.Name + "\": character " +
                                     std::to_string(uint32_t(ch)) +
                                     " does not fit the cell's height");
        // Centred in the glyph's width; an odd spare column stays on the left, as the bearing
        // between two letters. A glyph wider than its width is centred in the whole cell.
        const int start = columns <= glyph.Width ? cellLeft + 1 + (glyph.Width + 1 - columns) / 2
                                                 : cellLeft + (glyph.Width + 2 - columns) / 2;
        const int top = ink.Baseline - metrics.Ascent;
        // Source columns per sheet column: 1 when the fit came out exact.
        const double step = double(ink.Width()) / columns;
        for (int row = 0; row < metrics.Height; ++row) {
            const int sy = top + row;
            for (int col = 0; col < columns; ++col) {
                const double x0 = ink.Left + col * step, x1 = x0 + step;
                double cover = 0;
                for (int sx = int(std::floor(x0)); sx < int(std::ceil(x1)); ++sx) {
                    const double w = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    if (w > 0) cover += w * qAlpha(ink.Canvas.pixel(sx, sy));
                }
                cover /= step * 255.0;
                if (cover >= 0.55)
                    sheet.At(start + col, cellTop + row) = static_cast<uint8_t>(Font.Ink);
                else if (cover >= 0.25)
                    sheet.At(start + col, cellTop + row) = edge;
            }
        }
        if (accent.empty()) continue;
        // The accent centred on the letter's ink, within the columns it may take.
        const int width = int(accent[0].size());
        const int firstColumn = glyph.Width <= kNarrowWidth ? cellLeft : cellLeft + 1;
        const int left = std::clamp(start + (columns - width + 1) / 2, firstColumn,
                                    firstColumn + accentColumns - width);
        for (size_t row = 0; row < accent.size(); ++row)
            for (int col = 0; col < width; ++col)
                if (accent[row][col] == '#')
                    sheet.At(left + col, cellTop + accentTop + int(row)) =
                        static_cast<uint8_t>(Font.Ink);
    }
    return sheet;
}
