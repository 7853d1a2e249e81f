// The pictures the code names: present in game.xb7, of the size the code expects, with the
// sprite cells inside them, and the glyph sheets laid out for the built-in font metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game_data.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/files.h"

namespace {

using gamedata::GamePath;

class PicturesTest : public ::testing::Test {
  protected:
    void SetUp() override { Library.Open(GamePath("game.xb7")); }

    // Size of a picture of the archive; fails the test when it is missing.
    std::pair<int, int> SizeOf(const std::string& Name) {
        EXPECT_TRUE(Library.ImageExists(Name)) << Name;
        if (!Library.ImageExists(Name)) return {0, 0};
        TImageNode* node = Library.GetImage(Name);
        uint16_t w = 0, h = 0;
        Library.GetImageSize(node, w, h);
        Library.ReleaseImage(node);
        return {w, h};
    }

    TXB7Library Library;
};

TEST_F(PicturesTest, StartArchiveOpensBesideTheGameArchive) {
    TXB7Library start;
    EXPECT_NO_THROW(start.Open(GamePath("start.xb7")));
    EXPECT_TRUE(start.IsOpen());
}

TEST_F(PicturesTest, PaletteIsTheDataPaletteWithBlackAndWhiteAtTheEnds) {
    ASSERT_TRUE(Library.PaletteData);
    const auto& stored = *Library.PaletteData;
    std::ifstream in(gamedata::SourcePath("data/palette"));
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int i, r, g, b;
        ASSERT_TRUE(words >> i >> r >> g >> b) << line;
        EXPECT_EQ(stored[i * 4 + 0], b) << "entry " << i;
        EXPECT_EQ(stored[i * 4 + 1], g) << "entry " << i;
        EXPECT_EQ(stored[i * 4 + 2], r) << "entry " << i;
        ++checked;
    }
    EXPECT_EQ(checked, 256);
    EXPECT_EQ(stored[0] + stored[1] + stored[2], 0);
    EXPECT_EQ(stored[255 * 4] & stored[255 * 4 + 1] & stored[255 * 4 + 2], 255);
}

TEST_F(PicturesTest, EnginePicturesHaveTheirSizes) {
    // Buttons sit at (8, 352) and (8, 400) left of the info line at x = 56.
    for (const char* name : {"ring_up", "ring_dn", "ring_dis", "disk_up", "disk_dn"}) {
        const auto [w, h] = SizeOf(name);
        EXPECT_GT(w, 0) << name;
        EXPECT_LE(8 + w, 56) << name;
        EXPECT_LE(h, 48) << name;
    }
    EXPECT_EQ(SizeOf("ring_up"), SizeOf("ring_dn"));
    EXPECT_EQ(SizeOf("ring_up"), SizeOf("ring_dis"));
    EXPECT_EQ(SizeOf("disk_up"), SizeOf("disk_dn"));
    EXPECT_EQ(SizeOf("pigicon"), std::make_pair(89, 50));  // the piggy-bank paint box
    const auto [tw, th] = SizeOf("xtile7");
    EXPECT_TRUE(tw > 0 && tw <= 128 && th > 0 && th <= 128) << tw << " x " << th;
}

struct SpriteCase {
    const char* Picture;
    TRect Cell;
};

// Every rectangle the code reads from a sprite sheet lies inside it.
TEST_F(PicturesTest, SpriteCellsLieInsideTheirPictures) {
    const SpriteCase cases[] = {
        {"speech", {0, 0, 36, 36}},         {"speech", {0, 36, 41, 58}},
        {"speech", {0, 58, 41, 80}},        {"ldsv_gfx", {0, 0, 264, 16}},
        {"ldsv_gfx", {0, 16, 264, 32}},     {"ldsv_gfx", {0, 32, 264, 48}},
        {"ldsv_gfx", {106, 48, 212, 116}},  {"ldsv_gfx", {0, 48, 106, 116}},
        {"ldsv_gfx", {106, 116, 212, 159}}, {"ldsv_gfx", {0, 116, 106, 159}},
        {"ldsv_gfx", {106, 159, 212, 187}}, {"ldsv_gfx", {0, 159, 106, 187}},
        {"ldsv_gfx", {0, 187, 102, 251}},   {"ldsv_gfx", {102, 187, 204, 251}},
        {"ldsv_gfx", {102, 251, 204, 290}}, {"ldsv_gfx", {0, 251, 102, 290}},
        {"ldsv_gfx", {0, 290, 76, 302}},    {"ldsv_gfx", {0, 302, 76, 314}},
        {"ldsv_gfx", {76, 290, 154, 302}},  {"ldsv_gfx", {76, 302, 154, 314}},
        {"ldsv_gfx", {154, 290, 248, 306}},
    };
    for (const auto& c : cases) {
        const auto [w, h] = SizeOf(c.Picture);
        EXPECT_TRUE(c.Cell.Left >= 0 && c.Cell.Top >= 0 && c.Cell.Right <= w && c.Cell.Bottom <= h)
            << c.Picture << " cell " << c.Cell.Left << "," << c.Cell.Top << "," << c.Cell.Right
            << "," << c.Cell.Bottom << " in " << w << " x " << h;
    }
}

// The balloon frame: fill colour 182 outside the rounded body and see-through, a black
// outline along the edges, the body inside in the text font's background colour.
TEST_F(PicturesTest, SpeechSheetFollowsTheBalloonLayout) {
    TImageNode* node = Library.GetImage("speech");
    TXB7ImageData* data = Library.GetImageData(node);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->TransparentColor(), 182);
    EXPECT_EQ(data->GetPixel({0, 0}), 182);    // outside the top-left corner
    EXPECT_EQ(data->GetPixel({35, 35}), 182);  // outside the bottom-right corner
    EXPECT_EQ(data->GetPixel({18, 0}), 0);     // top outline, where the edge fill continues it
    EXPECT_EQ(data->GetPixel({0, 18}), 0);     // left outline
    EXPECT_EQ(data->GetPixel({17, 17}), 255);  // body
    EXPECT_EQ(data->GetPixel({0, 45}), 182);   // beside the right tail
    EXPECT_EQ(data->GetPixel({20, 37}), 255);  // the right tail opens into the body
    EXPECT_EQ(data->GetPixel({40, 58}), 182);  // beside the left tail
    Library.ReleaseImageData(node);
    Library.ReleaseImage(node);

    // The body is the balloon text font's background, which must not be the see-through 182.
    TImageNode* sheet = Library.GetImage("06cs09bx");
    TXB7ImageData* sheetData = Library.GetImageData(sheet);
    ASSERT_NE(sheetData, nullptr);
    EXPECT_EQ(sheetData->GetPixel({0, 0}), 255);
    Library.ReleaseImageData(sheet);
    Library.ReleaseImage(sheet);
}

TEST_F(PicturesTest, LoadSaveSheetShowsTheRoomBackgroundAroundTheLabels) {
    TImageNode* node = Library.GetImage("ldsv_gfx");
    TXB7ImageData* data = Library.GetImageData(node);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPixel({1, 291}), 168);
    EXPECT_EQ(data->GetPixel({155, 291}), 168);
    Library.ReleaseImageData(node);
    Library.ReleaseImage(node);
}

struct SheetCase {
    const char* Name;
    const TFontMetrics* Metrics;
};

// Every glyph sheet of the game, with the metrics its users draw it with.
const SheetCase kSheets[] = {{"02mb15wr", &FontMetrics2}, {"02mb15bb", &FontMetrics2},
                             {"03mb16rc", &FontMetrics3}, {"06cs09bx", &FontMetrics6},
                             {"06cs09rx", &FontMetrics6}, {"00cs12bx", &FontMetrics0}};

// Runs Test over the drawing surface of every glyph sheet, each held locked while it runs.
template <class F>
void ForEachSheet(TXB7Library& Library, const F& Test) {
    for (const auto& s : kSheets) {
        TImageNode* node = Library.GetImage(s.Name);
        TXB7ImageData* data = Library.GetImageData(node);
        EXPECT_NE(data, nullptr) << s.Name;
        if (data) Test(s, data);
        Library.ReleaseImageData(node);
        Library.ReleaseImage(node);
    }
}

// The characters whose ink spans the glyph width in a well-set font: letters and digits but the
// stems.
bool FillsItsWidth(int Entry) {
    const int c = Entry + 32;
    if (Entry >= 96 || std::string_view("IJijlf").find(char(c)) != std::string_view::npos)
        return false;
    return isalnum(c);
}

// The widest glyph whose ink may take the column of paper on either side of its cell, where a
// bar or an accent would not fit its width.
constexpr int kNarrowGlyph = 3;

// Each sheet is big enough for its record, its background is uniform between the glyphs, and
// every glyph cell but the blanks holds ink. Every glyph's ink lies within its cell, and but for
// the narrow ones within its width, so the column of background on each side of its cell stays
// clear and two letters drawn side by side are always apart, whatever the spacing their users
// draw with; letters fill their width, as a set font's letters fill their advance.
TEST_F(PicturesTest, GlyphSheetsFitTheirMetricsAndHoldEveryGlyph) {
    ForEachSheet(Library, [&](const SheetCase& s, TXB7ImageData* data) {
        const TFontMetrics& m = *s.Metrics;
        int widest = 0;
        for (int row = 0; row < 6; ++row)
            widest =
                std::max(widest, m.Glyphs[row * 32 + 31].X + m.Glyphs[row * 32 + 31].Width + 1);
        EXPECT_GE(data->Width, widest) << s.Name;
        EXPECT_GE(data->Height, 5 * m.RowPitch + m.Height) << s.Name;
        const uint8_t background = data->GetPixel({0, 0});
        for (int e = 0; e < 192; ++e) {
            const auto& g = m.Glyphs[e];
            const int top = (e / 32) * m.RowPitch;
            int ink = 0, left = INT_MAX, right = -1;
            for (int y = top; y < top + m.Height; ++y)
                for (int x = g.X - 1; x < g.X + g.Width + 1; ++x)
                    if (data->GetPixel({x, y}) != background) {
                        ++ink;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            if (e == 0) {
                EXPECT_EQ(ink, 0) << s.Name << ": the space";
                continue;
            }
            EXPECT_GT(ink, 0) << s.Name << " entry " << e << " has no ink";
            const int spill = g.Width <= kNarrowGlyph ? 1 : 0;
            EXPECT_GE(left, g.X - spill) << s.Name << " entry " << e << ": ink left of the glyph";
            EXPECT_LT(right, g.X + g.Width + spill)
                << s.Name << " entry " << e << ": ink right of the glyph, over the advance";
            if (FillsItsWidth(e)) {
                EXPECT_GE(right - left + 1, g.Width)
                    << s.Name << " character '" << char(e + 32) << "' is narrower than its cell";
            }
        }
    });
}

// The colour of a sheet's glyphs: the one most of its pixels but the background have, as the
// anti-aliased edges of the glyphs take several others.
uint8_t InkColour(TXB7ImageData& Sheet) {
    const uint8_t background = Sheet.GetPixel({0, 0});
    int count[256] = {};
    for (int y = 0; y < Sheet.Height; ++y)
        for (int x = 0; x < Sheet.Width; ++x) ++count[Sheet.GetPixel({x, y})];
    count[background] = 0;
    return uint8_t(std::max_element(std::begin(count), std::end(count)) - std::begin(count));
}

// The pixels of the glyph cell a character is drawn with, a row for each pixel row: '#' where
// it is in Ink, '+' in another colour (an edge), '.' background.
std::vector<std::string> GlyphPixels(TXB7ImageData& Sheet, const TFontMetrics& M, unsigned char Ch,
                                     uint8_t Ink) {
    const int c = Ch == 138 ? 127 : Ch == 154 ? 160 : Ch;
    const int e = c < 128 ? c - 32 : c - 64;
    const auto& g = M.Glyphs[e];
    const int top = (e / 32) * M.RowPitch;
    const uint8_t background = Sheet.GetPixel({0, 0});
    std::vector<std::string> rows;
    for (int y = top; y < top + M.Height; ++y) {
        std::string row;
        for (int x = g.X - 1; x < g.X + g.Width + 1; ++x) {
            const uint8_t pixel = Sheet.GetPixel({x, y});
            row += pixel == background ? '.' : pixel == Ink ? '#' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

// The ink of one glyph cell of a sheet, a row of '#' and '.' for each pixel row.
std::vector<std::string> GlyphInk(TXB7ImageData& Sheet, const TFontMetrics& M, unsigned char Ch) {
    auto rows = GlyphPixels(Sheet, M, Ch, Sheet.GetPixel({0, 0}));
    for (auto& row : rows) std::replace(row.begin(), row.end(), '+', '#');
    return rows;
}

// How many columns the ink of a row spans, from its first to its last inked pixel.
int InkSpan(const std::string& Row) {
    const auto first = Row.find('#');
    return first == std::string::npos ? 0 : int(Row.rfind('#') - first + 1);
}

// How many columns the ink of a whole cell spans.
int InkWidth(const std::vector<std::string>& Rows) {
    size_t first = std::string::npos, last = 0;
    for (const auto& row : Rows) {
        if (row.find('#') == std::string::npos) continue;
        first = std::min(first, row.find('#'));
        last = std::max(last, row.rfind('#'));
    }
    return first == std::string::npos ? 0 : int(last - first + 1);
}

// In every sheet a reader tells the letters apart: no two lowercase letters are drawn alike, the
// "t" has its crossbar (a row in the upper half of its ink wider than its stem by a column on
// each side or two on one), and a hyphen, plain or soft, is a short rule no longer than an "n",
// not a dash that fills a wide cell.
TEST_F(PicturesTest, GlyphSheetsTellTheLettersApart) {
    ForEachSheet(Library, [&](const SheetCase& s, TXB7ImageData* data) {
        for (unsigned char a = 'a'; a <= 'z'; ++a)
            for (unsigned char b = a + 1; b <= 'z'; ++b)
                EXPECT_NE(GlyphInk(*data, *s.Metrics, a), GlyphInk(*data, *s.Metrics, b))
                    << s.Name << ": '" << a << "' and '" << b << "' look alike";

        const auto t = GlyphInk(*data, *s.Metrics, 't');
        std::vector<int> inked;
        for (int y = 0; y < int(t.size()); ++y)
            if (InkSpan(t[y]) > 0) inked.push_back(y);
        ASSERT_FALSE(inked.empty()) << s.Name;
        int stem = INT_MAX, bar = 0;
        for (int y : inked) stem = std::min(stem, InkSpan(t[y]));
        for (size_t i = 0; i < inked.size() / 2; ++i) bar = std::max(bar, InkSpan(t[inked[i]]));
        EXPECT_GE(bar, stem + 2) << s.Name << ": the 't' has no crossbar";

        const int n = InkWidth(GlyphInk(*data, *s.Metrics, 'n'));
        for (const unsigned char hyphen :
             {static_cast<unsigned char>('-'), static_cast<unsigned char>(173)}) {
            const auto ink = GlyphInk(*data, *s.Metrics, hyphen);
            EXPECT_GT(InkWidth(ink), 0) << s.Name << " character " << int(hyphen);
            EXPECT_LE(InkWidth(ink), n)
                << s.Name << " character " << int(hyphen) << ": the hyphen reads as a dash";
        }
    });
}

// The letters of Windows-1252 that the sheets draw: the plain ones, the two with a caron and the
// accented and other letters from 192 on.
std::vector<unsigned char> Letters() {
    std::vector<unsigned char> letters;
    for (int c = 'A'; c <= 'z'; ++c)
        if (isalpha(c)) letters.push_back(static_cast<unsigned char>(c));
    letters.push_back(138);
    letters.push_back(154);
    for (int c = 192; c <= 255; ++c)
        if (c != 215 && c != 247) letters.push_back(static_cast<unsigned char>(c));
    return letters;
}

// The most pixels of full ink in a row of Line.
int FullInkRun(const std::string& Line) {
    int longest = 0, run = 0;
    for (const char c : Line) longest = std::max(longest, run = c == '#' ? run + 1 : 0);
    return longest;
}

// No glyph is drawn in edge colours alone, which read as a faint smudge beside the letters
// around it ("n ight"): every glyph but the blanks has pixels of full ink, and every letter a
// stroke of full ink, across or down, three pixels long at least.
TEST_F(PicturesTest, GlyphSheetsDrawEveryGlyphInFullInk) {
    ForEachSheet(Library, [&](const SheetCase& s, TXB7ImageData* data) {
        const uint8_t ink = InkColour(*data);
        for (int c = 33; c <= 255; ++c) {
            if (c > 127 && c < 161) continue;
            const auto rows = GlyphPixels(*data, *s.Metrics, static_cast<unsigned char>(c), ink);
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [](const std::string& r) { return r.find('#') != r.npos; }))
                << s.Name << " character " << c << " has no pixel of full ink";
        }
        for (const unsigned char c : Letters()) {
            const auto rows = GlyphPixels(*data, *s.Metrics, c, ink);
            int longest = 0;
            for (const auto& row : rows) longest = std::max(longest, FullInkRun(row));
            for (size_t x = 0; x < rows[0].size(); ++x) {
                std::string column;
                for (const auto& row : rows) column += row[x];
                longest = std::max(longest, FullInkRun(column));
            }
            EXPECT_GE(longest, 3) << s.Name << " letter " << int(c) << " has no stroke of full ink";
        }
    });
}

// The accent of a glyph where it stands in its cell: the pixel rows above the first row of
// background below its top ink (a letter's body lies below them), or for a cedilla the rows below
// the bare letter's foot; with the columns and rows of background around it trimmed off. Empty
// when the accent does not stand apart from its letter. The letter's body is the rest of its
// rows, and BodyCentre2 twice the middle column of its ink, by which two glyphs are laid over
// each other.
struct TAccentMark {
    std::vector<std::string> Rows;
    int Left = 0;
    int Top = 0;
    int BodyCentre2 = 0;
};

bool Inked(const std::string& Row) {
    return Row.find_first_not_of('.') != std::string::npos;
}

TAccentMark Accent(const std::vector<std::string>& Rows, bool Below,
                   const std::vector<std::string>& Bare) {
    size_t first = 0, last = 0, bodyFirst = 0, bodyLast = Rows.size();
    if (Below) {
        size_t foot = Bare.size();
        while (foot > 0 && !Inked(Bare[foot - 1])) --foot;
        first = bodyLast = foot;
        last = Rows.size();
    } else {
        while (first < Rows.size() && !Inked(Rows[first])) ++first;
        last = first;
        while (last < Rows.size() && Inked(Rows[last])) ++last;
        if (std::none_of(Rows.begin() + long(last), Rows.end(), Inked)) return {};
        bodyFirst = last;
    }
    TAccentMark mark;
    size_t bodyLeft = std::string::npos, bodyRight = 0;
    for (size_t y = bodyFirst; y < bodyLast; ++y) {
        if (!Inked(Rows[y])) continue;
        bodyLeft = std::min(bodyLeft, Rows[y].find_first_not_of('.'));
        bodyRight = std::max(bodyRight, Rows[y].find_last_not_of('.'));
    }
    mark.BodyCentre2 = int(bodyLeft + bodyRight);
    size_t left = std::string::npos, right = 0;
    for (size_t y = first; y < last; ++y) {
        if (!Inked(Rows[y])) continue;
        left = std::min(left, Rows[y].find_first_not_of('.'));
        right = std::max(right, Rows[y].find_last_not_of('.'));
    }
    for (size_t y = first; y < last && left != std::string::npos; ++y)
        if (Inked(Rows[y]) || !mark.Rows.empty()) {
            if (mark.Rows.empty()) mark.Top = int(y);
            mark.Rows.push_back(Rows[y].substr(left, right - left + 1));
        }
    while (!mark.Rows.empty() && !Inked(mark.Rows.back())) mark.Rows.pop_back();
    mark.Left = int(left);
    return mark;
}

// The smallest stroke by which an accent reads at 1:1: two pixels of full ink that touch,
// across, down or corner to corner. A single pixel more or less reads as the same mark moved.
constexpr int kStroke = 2;

// The longest stroke of A's own when B is laid over it with the bodies of their letters on each
// other (either way, where their middles fall half a column apart): the most pixels of full ink
// of A, touching across, down or corner to corner, where B leaves background.
int OwnStroke(const TAccentMark& A, const TAccentMark& B) {
    const int height = int(A.Rows.size());
    const int width = height ? int(A.Rows[0].size()) : 0;
    const int apart2 = B.BodyCentre2 - A.BodyCentre2;  // twice the columns from A's body to B's
    int fewest = INT_MAX;
    for (const int shift2 : {apart2 - 1, apart2, apart2 + 1}) {
        if (shift2 % 2 != 0) continue;
        // Whether (x, y) of A is ink of its own: full ink over background of B.
        const auto own = [&](int x, int y) {
            if (A.Rows[size_t(y)][size_t(x)] != '#') return false;
            const int bx = A.Left + x + shift2 / 2 - B.Left, by = A.Top + y - B.Top;
            return by < 0 || by >= int(B.Rows.size()) || bx < 0 ||
                   bx >= int(B.Rows[size_t(by)].size()) || B.Rows[size_t(by)][size_t(bx)] == '.';
        };
        std::vector<bool> seen(size_t(width * height));
        int longest = 0;
        for (int start = 0; start < width * height; ++start) {
            if (seen[size_t(start)] || !own(start % width, start / width)) continue;
            int size = 0;
            std::vector<int> open = {start};
            seen[size_t(start)] = true;
            while (!open.empty()) {
                const int p = open.back();
                open.pop_back();
                ++size;
                for (int y = p / width - 1; y <= p / width + 1; ++y)
                    for (int x = p % width - 1; x <= p % width + 1; ++x) {
                        if (x < 0 || y < 0 || x >= width || y >= height) continue;
                        if (seen[size_t(y * width + x)] || !own(x, y)) continue;
                        seen[size_t(y * width + x)] = true;
                        open.push_back(y * width + x);
                    }
            }
            longest = std::max(longest, size);
        }
        fewest = std::min(fewest, longest);
    }
    return fewest;
}

// An accent drawn for a failure message, a line for each pixel row.
std::string Picture(const TAccentMark& Mark) {
    std::string picture;
    for (const auto& row : Mark.Rows) picture += "\n  " + row;
    return picture;
}

struct AccentCase {
    unsigned char Bare;
    const char* Accented;  // in Windows-1252
};

// The accented letters by their bare letter.
const AccentCase kAccents[] = {{'A', "\xC0\xC1\xC2\xC3\xC4\xC5"},
                               {'C', "\xC7"},
                               {'E', "\xC8\xC9\xCA\xCB"},
                               {'I', "\xCC\xCD\xCE\xCF"},
                               {'N', "\xD1"},
                               {'O', "\xD2\xD3\xD4\xD5\xD6"},
                               {'S', "\x8A"},
                               {'U', "\xD9\xDA\xDB\xDC"},
                               {'Y', "\xDD"},
                               {'a', "\xE0\xE1\xE2\xE3\xE4\xE5"},
                               {'c', "\xE7"},
                               {'e', "\xE8\xE9\xEA\xEB"},
                               {'i', "\xEC\xED\xEE\xEF"},
                               {'n', "\xF1"},
                               {'o', "\xF2\xF3\xF4\xF5\xF6"},
                               {'s', "\x9A"},
                               {'u', "\xF9\xFA\xFB\xFC"},
                               {'y', "\xFD\xFF"}};

bool IsDiaeresis(unsigned char C) {
    return std::string_view("\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF").find(char(C)) !=
           std::string_view::npos;
}

// In every sheet an accented letter reads apart at 1:1 from its bare letter and from its other
// accents: its accent stands clear of the letter (a row of background between them, or under
// the foot of the bare letter for a cedilla), is drawn in full ink rather than a grey smear, a
// diaeresis shows its two dots apart, the accent has a stroke of its own where the bare letter
// has none (over an "i", beside the i's own dot), and of two accents of one letter one has a
// stroke where the other has none.
TEST_F(PicturesTest, GlyphSheetsSetEveryAccentApart) {
    ForEachSheet(Library, [&](const SheetCase& s, TXB7ImageData* data) {
        const uint8_t ink = InkColour(*data);
        for (const auto& a : kAccents) {
            const auto bare = GlyphPixels(*data, *s.Metrics, a.Bare, ink);
            const TAccentMark bareMark = Accent(bare, false, bare);
            std::vector<std::pair<unsigned char, TAccentMark>> accents;
            for (const char* p = a.Accented; *p; ++p) {
                const auto c = static_cast<unsigned char>(*p);
                const bool cedilla = c == 0xC7 || c == 0xE7;
                const auto accent = Accent(GlyphPixels(*data, *s.Metrics, c, ink), cedilla, bare);
                SCOPED_TRACE(std::string(s.Name) + " letter " + std::to_string(c));
                ASSERT_FALSE(accent.Rows.empty()) << "the accent runs into its letter";
                int full = 0, edge = 0;
                std::string columns(accent.Rows[0].size(), '.');
                for (const auto& row : accent.Rows)
                    for (size_t x = 0; x < row.size(); ++x) {
                        full += row[x] == '#';
                        edge += row[x] == '+';
                        if (row[x] == '#') columns[x] = '#';
                    }
                EXPECT_GE(full, 2) << "the accent is a grey smear";
                EXPECT_LE(edge, full) << "the accent is a grey smear";
                if (IsDiaeresis(c)) {
                    EXPECT_NE(columns.find(".#"), std::string::npos) << "the dots run together";
                }
                EXPECT_GE(OwnStroke(accent, bareMark), kStroke)
                    << "reads as the bare letter:" << Picture(accent) << "\nover"
                    << Picture(bareMark);
                for (const auto& [o, other] : accents)
                    EXPECT_GE(std::max(OwnStroke(accent, other), OwnStroke(other, accent)), kStroke)
                        << "reads as letter " << int(o) << ":" << Picture(accent) << "\nand"
                        << Picture(other);
                accents.emplace_back(c, accent);
            }
        }
    });
}

// The number of separate white marks (pips) in Part of the picture, and whether they read the
// same mirrored left-right.
struct TPips {
    int Count = 0;
    bool Mirrored = true;
};

TPips CountPips(TXB7ImageData& Data, const TRect& Part) {
    auto white = [&](int x, int y) {
        return x >= Part.Left && x < Part.Right && y >= Part.Top && y < Part.Bottom &&
               Data.GetPixel({x, y}) == 255;
    };
    TPips pips;
    std::set<std::pair<int, int>> seen;
    for (int y = Part.Top; y < Part.Bottom; ++y) {
        for (int x = Part.Left; x < Part.Right; ++x) {
            const int mirrored = Part.Left + Part.Right - 1 - x;
            if (white(x, y) != white(mirrored, y)) pips.Mirrored = false;
            if (!white(x, y) || seen.count({x, y})) continue;
            ++pips.Count;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen.insert({x, y});
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py},
                                             std::pair{px, py + 1}, std::pair{px, py - 1}})
                    if (white(nx, ny) && seen.insert({nx, ny}).second) todo.push_back({nx, ny});
            }
        }
    }
    return pips;
}

// The twelve-days maze draws its right-hand walls from the left-hand wall's pictures mirrored,
// so the pips that tell the days apart read the same either way; day v shows v pips, at every
// depth the side walls show their pictures, in each part of the picture wide enough to carry them.
TEST_F(PicturesTest, TwelveDaysSidePicturesShowTheirDaysPipsAtEveryDepth) {
    TImageNode* node = Library.GetImage("12dsdpic");
    TXB7ImageData* data = Library.GetImageData(node);
    ASSERT_NE(data, nullptr);
    // The parts of a picture's 76 x 122 cell drawn at each depth, nearest first.
    const TRect parts[3][2] = {{{0, 0, 56, 122}, {56, 0, 76, 64}},
                               {{56, 64, 66, 109}, {66, 64, 72, 98}},
                               {{72, 64, 76, 92}, {72, 93, 76, 116}}};
    constexpr int kNarrowest = 6;  // a part narrower than this carries no pips
    for (int depth = 0; depth < 3; ++depth) {
        for (const TRect& part : parts[depth]) {
            if (part.Right - part.Left < kNarrowest) continue;
            for (int v = 1; v <= 12; ++v) {
                const int cellX = (v - 1) % 4 * 76, cellY = (v - 1) / 4 * 122;
                const TPips pips = CountPips(*data, {cellX + part.Left, cellY + part.Top,
                                                     cellX + part.Right, cellY + part.Bottom});
                SCOPED_TRACE("day " + std::to_string(v) + " at depth " + std::to_string(depth) +
                             ", part at " + std::to_string(part.Left) + ", " +
                             std::to_string(part.Top));
                EXPECT_EQ(pips.Count, v);
                EXPECT_TRUE(pips.Mirrored);
            }
        }
    }
    Library.ReleaseImageData(node);
    Library.ReleaseImage(node);
}

// A piece of a sprite sheet that holds one kind of thing, and the colours that would come from
// the art of a neighbouring piece drawn across its edge (a line along the piece where it is drawn).
struct TPieceCase {
    const char* Picture;
    TRect Piece;
    const char* Holds;
    bool (*Foreign)(int R, int G, int B);
};

// The crystals' violets and pinks.
bool Violet(int R, int, int B) {
    return B > R;
}

// The slider knob's oranges.
bool Orange(int R, int G, int B) {
    return R - G > 48 && R - B > 96;
}

TEST_F(PicturesTest, SheetPiecesHoldNoArtOfTheirNeighbours) {
    const TPieceCase cases[] = {
        {"tunn_gfx", {0, 152, 72, 235}, "roots ahead", Violet},
        {"tunn_gfx", {72, 152, 149, 325}, "roots on the left", Violet},
        {"tunn_gfx", {363, 294, 433, 407}, "roots on the right", Violet},
        {"tdil_gfx", {0, 12, 238, 30}, "the counters' digits", Orange},
        {"tdil_gfx", {0, 30, 235, 49}, "the slider's track", Orange},
    };
    ASSERT_TRUE(Library.PaletteData);
    const auto& palette = *Library.PaletteData;
    for (const auto& c : cases) {
        TImageNode* node = Library.GetImage(c.Picture);
        TXB7ImageData* data = Library.GetImageData(node);
        ASSERT_NE(data, nullptr) << c.Picture;
        int foreign = 0;
        for (int y = c.Piece.Top; y < c.Piece.Bottom; ++y)
            for (int x = c.Piece.Left; x < c.Piece.Right; ++x) {
                const uint8_t pixel = data->GetPixel({x, y});
                if (pixel == data->TransparentColor()) continue;
                foreign += c.Foreign(palette[pixel * 4 + 2], palette[pixel * 4 + 1],
                                     palette[pixel * 4 + 0]);
            }
        EXPECT_EQ(foreign, 0) << c.Picture << ": the piece of " << c.Holds
                              << " holds pixels of another piece's art";
        Library.ReleaseImageData(node);
        Library.ReleaseImage(node);
    }
}

// The portrait's frame set shows its clean frame until someone scrawls on the portrait: that frame
// is the portrait's lower part as the portrait itself draws it, with nothing of the scrawled frame.
TEST_F(PicturesTest, ThePortraitsCleanFrameIsThePortraitBeneathIt) {
    constexpr TPoint kAt{156, 220};  // where the portrait room draws the frame set
    constexpr int kWidth = 200, kHeight = 66;
    TImageNode* portraitNode = Library.GetImage("portrait");
    TImageNode* scrawlNode = Library.GetImage("scrawl");
    TXB7ImageData* portrait = Library.GetImageData(portraitNode);
    TXB7ImageData* scrawl = Library.GetImageData(scrawlNode);
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(scrawl, nullptr);
    // Inside the portrait's flat areas, away from the edges that the two renderings smooth alike
    // or not, every pixel is the same.
    auto flat = [&](int x, int y) {
        const uint8_t pixel = portrait->GetPixel({x, y});
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (portrait->GetPixel({x + dx, y + dy}) != pixel) return false;
        return true;
    };
    int unlike = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            unlike += flat(kAt.X + x, kAt.Y + y) &&
                      scrawl->GetPixel({x, y}) != portrait->GetPixel({kAt.X + x, kAt.Y + y});
    EXPECT_EQ(unlike, 0);
    Library.ReleaseImageData(scrawlNode);
    Library.ReleaseImage(scrawlNode);
    Library.ReleaseImageData(portraitNode);
    Library.ReleaseImage(portraitNode);
}

// The renderer of the picture sources draws SVG Tiny, which has no clip paths or masks: a source
// that relies on one draws what it meant to hide (a clip path's own shape comes out black).
TEST(PictureSourcesTest, NoSourceReliesOnAClipPathOrAMask) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(gamedata::SourcePath("data/art"))) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const char* feature : {"<clipPath", "clip-path", "<mask"})
            EXPECT_EQ(source.find(feature), std::string::npos)
                << entry.path().string() << " uses " << feature;
    }
}

// The device's counters roll between two digits: each rolling cell shows the foot of one digit
// at its top and the head of the next at its bottom, on the counters' white.
TEST_F(PicturesTest, TheDevicesRollingCounterCellsShowTwoDigitsOnWhite) {
    TImageNode* node = Library.GetImage("tdil_gfx");
    TXB7ImageData* data = Library.GetImageData(node);
    ASSERT_NE(data, nullptr);
    constexpr int kCellW = 17, kTop = 12, kHeight = 18;
    for (int frame = 7; frame <= 14; ++frame) {
        const int left = kCellW * (frame - 1);
        int white = 0, inkAbove = 0, inkBelow = 0;
        for (int y = kTop + 1; y < kTop + kHeight - 1; ++y) {
            for (int x = left + 1; x < left + kCellW - 1; ++x) {
                const uint8_t pixel = data->GetPixel({x, y});
                white += pixel == 255;
                if (pixel == 0) (y < kTop + kHeight / 2 ? inkAbove : inkBelow) += 1;
            }
        }
        SCOPED_TRACE(frame);
        EXPECT_GT(white, (kCellW - 2) * (kHeight - 2) / 2);
        EXPECT_GT(inkAbove, 0);
        EXPECT_GT(inkBelow, 0);
    }
    Library.ReleaseImageData(node);
    Library.ReleaseImage(node);
}

}  // namespace
