// Bitmap fonts: the built-in records, the registry, creation errors, drawing and measuring.
#include "media/xb7_font.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "core/exceptions.h"
#include "font_fixture.h"

using text_test::FontFixture;
using text_test::GlyphColor;
using text_test::kSheetBackground;

namespace {

class XB7FontTest : public ::testing::Test {
  protected:
    // Number 1 is cleared before each test, so that "01..." names fail with "Font not loaded"
    // unless a test registers metrics under 1 itself.
    void SetUp() override {
        RegisterBuiltInFontMetrics();
        TXB7Font::RegisterFontMetrics(1, nullptr);
    }

    FontFixture fixture;
};

// Sums the widths of the 32 glyph entries in one row of the table. Six such rows give the 192
// entries that GlyphEntry can return.
int RowWidthSum(const TFontMetrics& Metrics, int Row) {
    int sum = 0;
    for (int i = 0; i < 32; ++i) sum += Metrics.Glyphs[Row * 32 + i].Width;
    return sum;
}

TEST_F(XB7FontTest, BuiltInRecordsHoldTheTabledValues) {
    struct Expected {
        const TFontMetrics* Metrics;
        int Number, Height, RowPitch, Ascent;
        int RowSums[6];
    };
    // For each built-in record: its number, height, row pitch, ascent, and the width sum of each
    // of its six rows.
    const Expected records[] = {
        {&FontMetrics0, 0, 23, 23, 18, {184, 266, 187, 192, 267, 193}},
        {&FontMetrics2, 2, 22, 23, 16, {191, 257, 166, 156, 234, 158}},
        {&FontMetrics3, 3, 23, 24, 16, {193, 263, 172, 169, 256, 176}},
        {&FontMetrics6, 6, 17, 17, 13, {163, 212, 151, 148, 209, 153}},
    };
    for (const Expected& r : records) {
        SCOPED_TRACE(r.Number);
        EXPECT_EQ(TXB7Font::RegisteredFontMetrics(r.Number), r.Metrics);
        EXPECT_EQ(r.Metrics->Height, r.Height);
        EXPECT_EQ(r.Metrics->RowPitch, r.RowPitch);
        EXPECT_EQ(r.Metrics->Ascent, r.Ascent);
        EXPECT_EQ(r.Metrics->Spare, nullptr);
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(RowWidthSum(*r.Metrics, row), r.RowSums[row]) << "row " << row;
            // Each row starts at x = 1 with one background column on each side of a glyph.
            uint16_t x = 1;
            for (int i = row * 32; i < row * 32 + 32; ++i) {
                EXPECT_EQ(r.Metrics->Glyphs[i].X, x) << "entry " << i;
                // Each cell is the glyph width plus one background column on each side. For
                // example, a first glyph 5 wide at x = 1 puts the next one at x = 8.
                x = static_cast<uint16_t>(x + r.Metrics->Glyphs[i].Width + 2);
            }
        }
    }
    // A few single widths: "A" in font 2, "W" in font 0, 255 in font 6, 127 in font 3.
    EXPECT_EQ(FontMetrics2.Glyphs['A' - 32].Width, 9);
    EXPECT_EQ(FontMetrics0.Glyphs['W' - 32].Width, 14);
    // Character 255 uses entry 191 (255 - 64), because the codes from 128 to 159 have no entries
    // of their own.
    EXPECT_EQ(FontMetrics6.Glyphs[255 - 64].Width, 5);
    EXPECT_EQ(FontMetrics3.Glyphs[127 - 32].Width, 9);
}

// Printable ASCII maps to the code minus 32. Code 138 shares entry 95 with 127, and code 154
// shares entry 96 with 160. The other codes below 32 and the codes from 128 to 159 have no glyph
// (-1).
TEST_F(XB7FontTest, CharacterMapping) {
    EXPECT_EQ(TXB7Font::GlyphEntry(' '), 0);
    EXPECT_EQ(TXB7Font::GlyphEntry(127), 95);
    EXPECT_EQ(TXB7Font::GlyphEntry(138), 95);
    EXPECT_EQ(TXB7Font::GlyphEntry(154), 96);
    EXPECT_EQ(TXB7Font::GlyphEntry(160), 96);
    EXPECT_EQ(TXB7Font::GlyphEntry(255), 191);
    for (int c : {0, 9, 13, 31, 128, 137, 139, 153, 159})
        EXPECT_EQ(TXB7Font::GlyphEntry(c), -1) << c;
}

TEST_F(XB7FontTest, MeasuresWithSpacingAndGlyphlessCharacters) {
    // The font number is read from the first two characters of the name, here 2, so font 2's
    // height of 22 applies. "A" is 9 wide plus 2 background columns, which gives the extent {5, 7,
    // 5 + 11, 7 + 22}.
    TXB7Font font(nullptr, "02mb15wr");  // no library: measures only
    EXPECT_EQ(font.Height(), 22);
    EXPECT_EQ(font.TextExtent(TPoint{5, 7}, "A"), (TRect{5, 7, 16, 29}));
    EXPECT_EQ(font.TextWidth("A"), 11);
    font.SetCharSpacing(1);
    // The spacing adds one pixel after each glyph.
    EXPECT_EQ(font.TextWidth("A"), 12);
    // A tab has no glyph but counts 2 pixels, without the spacing.
    EXPECT_EQ(font.TextWidth("\t\t"), 4);
    EXPECT_EQ(font.TextExtent(TPoint{3, 4}, ""), (TRect{3, 4, 3, 4}));
    // 0x8a measures exactly like 0x7f because both map to entry 95.
    EXPECT_EQ(font.TextWidth(std::string(1, '\x8a')), font.TextWidth(std::string(1, '\x7f')));
}

TEST_F(XB7FontTest, CreationErrors) {
    // Returns the text of the error that construction raised, with a QemException prefix, so the
    // checks below can tell which of the two types was thrown.
    const auto messageOf = [](const std::string& name) -> std::string {
        try {
            TXB7Font font(nullptr, name);
        } catch (const QemException& e) {
            return "QemException: " + std::string(e.what());
        } catch (const platform::Exception& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(messageOf("41abcdef"), "Invalid font name");
    EXPECT_EQ(messageOf("01abcdef"), "Font not loaded");
    EXPECT_NE(messageOf("x2abcdef"), "no error");
    EXPECT_EQ(messageOf("x2abcdef").rfind("QemException", 0), std::string::npos);
    // A number that does not parse raises the platform's conversion error, not a QemException.
    EXPECT_EQ(messageOf("x2abcdef"), "'x2' is not a valid integer value");
    EXPECT_EQ(messageOf("-1abcdef"), "Invalid font name");
    // The number is read as the platform reads integers: blanks, sign, "$" for hexadecimal.
    EXPECT_EQ(messageOf("06cs09bx"), "no error");
    EXPECT_EQ(messageOf(" 6cs09bx"), "no error");
    EXPECT_EQ(messageOf("$6cs09bx"), "no error");

    // A registration under 1 makes the number usable; a later one replaces it.
    const TFontMetrics one = text_test::UniformMetrics(10, 11, 4);
    TXB7Font::RegisterFontMetrics(1, &FontMetrics6);
    TXB7Font::RegisterFontMetrics(1, &one);
    // The second registration under 1 (uniform metrics of height 10) is the one that takes effect.
    EXPECT_EQ(TXB7Font(nullptr, "01x").Height(), 10);
    EXPECT_THROW(TXB7Font::RegisterFontMetrics(41, &one), platform::Exception);

    // A missing sheet fails in the library and leaves nothing held.
    EXPECT_THROW(TXB7Font(&fixture.Library, "06nosuch"), XB7Exception);
    EXPECT_EQ(fixture.Library.Images.Count(), 0);
}

TEST_F(XB7FontTest, DrawsGlyphCellsAndMovesThePen) {
    fixture.MakeSheet("02sheet", FontMetrics2);
    TXB7ImageData& target = fixture.MakeTarget("target", 100, 40, 0);
    TXB7Font font(&fixture.Library, "02sheet");
    font.SetCharSpacing(1);

    TPoint pen{10, 5};
    font.DrawText(pen, target, "AB");
    const int a = 'A' - 32;
    const int b = 'B' - 32;
    // Each glyph moves the pen by its width + 2 + the spacing: A 9, B 10.
    EXPECT_EQ(pen, (TPoint{10 + 12 + 13, 5}));
    // The cell's left background column lands at the pen, the glyph one column right of it.
    EXPECT_EQ(target.GetPixel(TPoint{10, 5}), kSheetBackground);
    EXPECT_EQ(target.GetPixel(TPoint{11, 5}), GlyphColor(a));
    // A's glyph covers columns 11..19 (width 9) and rows 5..26 (height 22).
    EXPECT_EQ(target.GetPixel(TPoint{19, 26}), GlyphColor(a));
    EXPECT_EQ(target.GetPixel(TPoint{11, 27}), 0);  // below the 22-row cell
    // B's cell starts at x = 22, where the pen stood after "A", so its first glyph column is 23.
    EXPECT_EQ(target.GetPixel(TPoint{22 + 1, 5}), GlyphColor(b));
    EXPECT_TRUE(target.HasDamage());
}

TEST_F(XB7FontTest, CaronLettersAndControlCharacters) {
    fixture.MakeSheet("06sheet", FontMetrics6);
    TXB7ImageData& target = fixture.MakeTarget("target", 60, 20, 0);
    TXB7Font font(&fixture.Library, "06sheet");

    TPoint pen{0, 0};
    font.DrawText(pen, target, "\x8a\x7f\x9a\xa0");
    // No spacing is set here, so each cell is the glyph width plus 2.
    const int w127 = FontMetrics6.Glyphs[95].Width + 2;
    EXPECT_EQ(target.GetPixel(TPoint{1, 0}), GlyphColor(95));
    EXPECT_EQ(target.GetPixel(TPoint{w127 + 1, 0}), GlyphColor(95));
    EXPECT_EQ(target.GetPixel(TPoint{2 * w127 + 1, 0}), GlyphColor(96));
    // The four characters use entries 95, 95, 96 and 96, so the pen moves by two cells of each
    // width.
    EXPECT_EQ(pen.X, 2 * w127 + 2 * (FontMetrics6.Glyphs[96].Width + 2));

    TXB7ImageData& blank = fixture.MakeTarget("blank", 60, 20, 0);
    TPoint still{4, 4};
    // Characters without a glyph draw nothing, move the pen by nothing and leave no damage.
    font.DrawText(still, blank, "\t\r\x01");
    EXPECT_EQ(still, (TPoint{4, 4}));
    EXPECT_FALSE(blank.HasDamage());
}

TEST_F(XB7FontTest, TransparentSheetAndBackgroundColor) {
    TXB7ImageData& sheet = fixture.MakeSheet("06sheet", FontMetrics6);
    TXB7ImageData& target = fixture.MakeTarget("target", 30, 20, 99);
    TXB7Font font(&fixture.Library, "06sheet");
    EXPECT_EQ(font.BackgroundColor(), kSheetBackground);

    sheet.SetTransparency(kSheetBackground, true);
    TPoint pen{0, 0};
    font.DrawText(pen, target, "I");
    // With the sheet's background index transparent, the cell's background column keeps the
    // target's 99.
    EXPECT_EQ(target.GetPixel(TPoint{0, 0}), 99);
    EXPECT_EQ(target.GetPixel(TPoint{1, 0}), GlyphColor('I' - 32));

    // The background colour is the sheet's top-left pixel whatever the glyphs hold.
    sheet.FillRect(TRect{0, 0, 1, 1}, 42);
    EXPECT_EQ(font.BackgroundColor(), 42);
}

TEST_F(XB7FontTest, DestroyGivesTheSheetBack) {
    fixture.MakeSheet("06sheet", FontMetrics6);
    TImageNode* node = fixture.Library.Images.Find("06sheet");
    ASSERT_NE(node, nullptr);
    {
        // The name is matched regardless of case, so both fonts hold the same node. The count
        // falls from 3 to 1 once both fonts go out of scope.
        TXB7Font first(&fixture.Library, "06SHEET");
        TXB7Font second(&fixture.Library, "06sheet");
        EXPECT_EQ(first.Sheet(), node);
        EXPECT_EQ(node->UseCount, 3);
    }
    EXPECT_EQ(node->UseCount, 1);
}

}  // namespace
