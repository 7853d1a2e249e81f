// Text blocks: mark-up, line scanning, soft hyphens, over-long words, alignment, justification,
// font switches, backgrounds and cut-off text.
#include "media/text_block.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "font_fixture.h"
#include "media/xb7_font.h"

using text_test::FontFixture;
using text_test::GlyphColor;
using text_test::kSheetBackground;

namespace {

// Font 40: every glyph 4 wide (6 with its cell), 10 high, rows 11 apart (a line gap of 1).
// Font 39: every glyph 6 wide (8), 12 high, rows 12 apart.
const TFontMetrics kRegular = text_test::UniformMetrics(10, 11, 4);
const TFontMetrics kBold = text_test::UniformMetrics(12, 12, 6);
constexpr uint8_t kBoldBase = 100;

uint8_t Regular(char C) {
    return GlyphColor(TXB7Font::GlyphEntry(C));
}
uint8_t Bold(char C) {
    return GlyphColor(TXB7Font::GlyphEntry(C), kBoldBase);
}

class TextBlockTest : public ::testing::Test {
  protected:
    TextBlockTest() {
        TXB7Font::RegisterFontMetrics(40, &kRegular);
        TXB7Font::RegisterFontMetrics(39, &kBold);
        fixture.MakeSheet("40reg", kRegular);
        fixture.MakeSheet("39bold", kBold, kBoldBase);
        regular = std::make_unique<TXB7Font>(&fixture.Library, "40reg");
        bold = std::make_unique<TXB7Font>(&fixture.Library, "39bold");
        block = std::make_unique<TTextBlock>(regular.get(), "r");
        block->AddFont(bold.get(), "b");
        block->SetMargins(0, 0, 0, 0);
    }

    // Height and width of Text in an inner width of Width (margins 0).
    std::pair<int32_t, int32_t> Measure(const std::string& Text, int32_t Width) {
        int32_t width = -1;
        const int32_t height = block->Measure(TRect{0, 0, Width, 1000}, Text, width);
        return {height, width};
    }

    FontFixture fixture;
    std::unique_ptr<TXB7Font> regular;
    std::unique_ptr<TXB7Font> bold;
    std::unique_ptr<TTextBlock> block;
};

TEST_F(TextBlockTest, CreationTakesTheFontsMetrics) {
    TTextBlock fresh(regular.get(), "r");
    EXPECT_EQ(fresh.LineGap, 1);
    EXPECT_EQ(fresh.EmptyLineHeight, 11);
    EXPECT_EQ(fresh.Margins.Left, 6);
    EXPECT_EQ(fresh.Margins.Bottom, 6);
    EXPECT_EQ(fresh.Alignment, TTextBlock::AlignLeft);
    EXPECT_EQ(fresh.Background.Mode, 0);
    EXPECT_EQ(fresh.Background.Color, 255);
    EXPECT_EQ(block->Fonts.DefaultFont(), regular.get());
    EXPECT_EQ(block->Fonts.FindFont("B"), bold.get());
    EXPECT_EQ(block->Fonts.FindFont("x"), nullptr);

    // An empty text: the top and bottom margins less the line gap; the side margins.
    int32_t width = 0;
    EXPECT_EQ(fresh.Measure(TRect{0, 0, 100, 100}, "", width), 11);
    EXPECT_EQ(width, 12);

    // Without a default font nothing is laid out.
    TTextBlock none(nullptr, "r");
    TXB7ImageData& target = fixture.MakeTarget("target", 20, 20);
    EXPECT_EQ(none.Draw(target, TRect{0, 0, 20, 20}, "abc"), 0);
    width = -1;
    EXPECT_EQ(none.Measure(TRect{0, 0, 20, 20}, "abc", width), 0);
    EXPECT_EQ(width, 0);
}

TEST_F(TextBlockTest, MarkUpMeasures) {
    struct Case {
        const char* Name;
        std::string Text;
        int32_t Height, Width;
    };
    block->EmptyLineHeight = 5;
    const Case cases[] = {
        {"escape n breaks", "ab\\ncd", 21, 12},
        {"CR LF breaks", "ab\r\ncd", 21, 12},
        {"lone CR breaks", "ab\rcd", 21, 12},
        {"double backslash", "a\\\\b", 10, 18},
        {"trailing backslash", "ab\\", 10, 12},
        {"other escape is the character", "\\Na", 10, 12},
        {"pen move p", "\\pa", 10, 7},
        {"tab and two digits", "a\\t05b", 10, 17},
        {"tab and a letter", "a\\tXb", 10, 12},
        {"tab, digit and letter", "a\\t5Xb", 10, 12},
        {"character 1",
         "\x01"
         "a",
         10, 12},
        {"soft hyphen inside a line", "ab`c", 10, 18},
        {"empty line", "a\\n\\nb", 26, 6},
        {"font switch", "\\Bab", 12, 16},
        {"text ends at NUL", std::string("ab\0cd", 5), 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto [height, width] = Measure(c.Text, 100);
        EXPECT_EQ(height, c.Height);
        EXPECT_EQ(width, c.Width);
    }
}

TEST_F(TextBlockTest, WrapsAtSpacesHyphensAndInsideLongWords) {
    struct Case {
        const char* Name;
        std::string Text;
        int32_t InnerWidth, Height, Width;
    };
    const Case cases[] = {
        {"spaces", "aa bb cc", 12, 32, 12},
        {"exact fit is not broken", "abcde", 30, 10, 30},
        // "abcde" fit, "f" does not: "e" begins the next line.
        {"over-long word", "abcdefgh", 30, 21, 24},
        // "abc" and the hyphen fit; "e" would leave no room for another hyphen.
        {"soft hyphen", "abc`def", 28, 21, 24},
        {"spaces after a break begin the next line", "aa  bb", 12, 32, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto [height, width] = Measure(c.Text, c.InnerWidth);
        EXPECT_EQ(height, c.Height);
        EXPECT_EQ(width, c.Width);
    }
}

TEST_F(TextBlockTest, DrawCountsWhatFitsAndStopsWhenNothingFits) {
    TXB7ImageData& target = fixture.MakeTarget("target", 60, 60);
    // Two lines fit in 25 rows: "aa", "bb"; "cc" is cut off, after the space that was skipped.
    EXPECT_EQ(block->Draw(target, TRect{0, 0, 12, 25}, "aa bb cc"), 6);
    EXPECT_EQ(block->Draw(target, TRect{0, 0, 12, 40}, "aa bb cc"), 8);
    // Not even two characters fit: nothing is laid out, and it ends.
    EXPECT_EQ(block->Draw(target, TRect{0, 0, 5, 50}, "abc"), 0);
    int32_t width = 0;
    EXPECT_EQ(block->Measure(TRect{0, 0, 5, 50}, "abc", width), 43);
    block->EmptyLineHeight = 0;
    EXPECT_EQ(block->Draw(target, TRect{0, 0, 5, 50}, "abc"), 0);
}

TEST_F(TextBlockTest, JustifiedLinesShareTheSlackLeftmostFirst) {
    TXB7ImageData& target = fixture.MakeTarget("target", 100, 40);
    block->Alignment = TTextBlock::AlignJustified;
    // "aa bb cc dd" is 66 wide in 76: a slack of 10 over three gaps, 4, 3 and 3.
    block->Draw(target, TRect{0, 0, 76, 40}, "aa bb cc dd ee");
    EXPECT_EQ(target.GetPixel(TPoint{1, 0}), Regular('a'));
    EXPECT_EQ(target.GetPixel(TPoint{18 + 4 + 1, 0}), Regular('b'));
    EXPECT_EQ(target.GetPixel(TPoint{40 + 3 + 1, 0}), Regular('c'));
    EXPECT_EQ(target.GetPixel(TPoint{61 + 3 + 1, 0}), Regular('d'));
    EXPECT_EQ(target.GetPixel(TPoint{75, 0}), kSheetBackground);  // "dd" ends at the edge
    // The last line is not stretched.
    EXPECT_EQ(target.GetPixel(TPoint{1, 11}), Regular('e'));
    EXPECT_EQ(target.GetPixel(TPoint{13, 11}), 0);

    // Nor is a line that ends in a hard break.
    TXB7ImageData& second = fixture.MakeTarget("second", 100, 40);
    block->Draw(second, TRect{0, 0, 76, 40}, "aa bb\\ncc");
    EXPECT_EQ(second.GetPixel(TPoint{19, 0}), Regular('b'));
}

TEST_F(TextBlockTest, RightAndCentredAlignment) {
    TXB7ImageData& target = fixture.MakeTarget("target", 100, 60);
    block->SetMargins(6, 6, 6, 6);
    // Inner width 19 for a 12-pixel line: a slack of 7.
    block->Alignment = TTextBlock::AlignCentred;
    block->Draw(target, TRect{10, 20, 41, 50}, "ab");
    EXPECT_EQ(target.GetPixel(TPoint{16 + 3, 26}), kSheetBackground);
    EXPECT_EQ(target.GetPixel(TPoint{16 + 3 + 1, 26}), Regular('a'));
    EXPECT_EQ(target.GetPixel(TPoint{18, 26}), 0);

    TXB7ImageData& right = fixture.MakeTarget("right", 100, 60);
    block->Alignment = TTextBlock::AlignRight;
    block->Draw(right, TRect{10, 20, 41, 50}, "ab");
    EXPECT_EQ(right.GetPixel(TPoint{16 + 7 + 1, 26}), Regular('a'));
    EXPECT_EQ(right.GetPixel(TPoint{34, 26}), kSheetBackground);  // the cell ends at the edge
}

TEST_F(TextBlockTest, FontSwitchesLastAcrossLines) {
    TXB7ImageData& target = fixture.MakeTarget("target", 100, 60);
    block->Draw(target, TRect{0, 0, 100, 60}, "\\bab\\r cd\\nef");
    EXPECT_EQ(target.GetPixel(TPoint{1, 0}), Bold('a'));
    EXPECT_EQ(target.GetPixel(TPoint{9, 0}), Bold('b'));
    EXPECT_EQ(target.GetPixel(TPoint{16 + 6 + 1, 0}), Regular('c'));
    // The first line ends in the regular font: the next line is 10 + 1 lower.
    EXPECT_EQ(target.GetPixel(TPoint{1, 11}), Regular('e'));

    TXB7ImageData& second = fixture.MakeTarget("second", 100, 60);
    block->Draw(second, TRect{0, 0, 100, 60}, "\\bab\\ncd");
    // Still bold on the second line, which lies 12 + 1 lower.
    EXPECT_EQ(second.GetPixel(TPoint{1, 13}), Bold('c'));
    EXPECT_EQ(second.GetPixel(TPoint{1, 12}), 0);
}

TEST_F(TextBlockTest, SoftHyphenDrawsAHyphenOnlyAtTheBreak) {
    TXB7ImageData& target = fixture.MakeTarget("target", 60, 40);
    block->Draw(target, TRect{0, 0, 28, 40}, "abc`def");
    EXPECT_EQ(target.GetPixel(TPoint{18 + 1, 0}), Regular('-'));
    EXPECT_EQ(target.GetPixel(TPoint{1, 11}), Regular('d'));

    TXB7ImageData& whole = fixture.MakeTarget("whole", 60, 40);
    block->Draw(whole, TRect{0, 0, 60, 40}, "ab`c");
    EXPECT_EQ(whole.GetPixel(TPoint{12 + 1, 0}), Regular('c'));
}

TEST_F(TextBlockTest, BackgroundPaintsTheWholeRectangle) {
    TXB7ImageData& target = fixture.MakeTarget("target", 60, 40);
    block->SetMargins(6, 6, 6, 6);
    block->Background.SetMode(1);
    block->Background.Color = 55;
    block->Draw(target, TRect{2, 3, 40, 30}, "a");
    EXPECT_EQ(target.GetPixel(TPoint{2, 3}), 55);
    EXPECT_EQ(target.GetPixel(TPoint{39, 29}), 55);
    EXPECT_EQ(target.GetPixel(TPoint{40, 29}), 0);
    EXPECT_EQ(target.GetPixel(TPoint{9, 9}), Regular('a'));

    block->Background.SetMode(4);  // ignored
    EXPECT_EQ(block->Background.Mode, 1);
    for (uint8_t mode : {0, 2, 3}) {
        block->Background.SetMode(mode);
        target.FillRect(target.GetBounds(), 0);
        block->Draw(target, TRect{2, 3, 40, 30}, "");
        EXPECT_EQ(target.GetPixel(TPoint{2, 3}), 0) << int(mode);
    }
}

TEST_F(TextBlockTest, ArbitraryMarkUpEndsWithinTheText) {
    // Texts made of mark-up pieces in any order, in narrow and wide rectangles: every layout
    // ends, and Draw never counts past the text.
    const char* pieces[] = {"a",    " ",    "  ",   "`",          "\\",  "\\n", "\\b",
                            "\\r",  "\\t",  "\\t9", "\\t12",      "\\p", "\\",  "\r",
                            "\r\n", "\x01", "\t",   "abcdefghij", "\xe9"};
    TXB7ImageData& target = fixture.MakeTarget("target", 120, 120);
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const uint32_t count = next(12);
        for (uint32_t i = 0; i < count; ++i) text += pieces[next(std::size(pieces))];
        const int32_t width = static_cast<int32_t>(next(60));
        block->Alignment = static_cast<uint8_t>(next(4));
        block->EmptyLineHeight = static_cast<int8_t>(next(3));
        SCOPED_TRACE(text);
        const int32_t drawn = block->Draw(target, TRect{10, 10, 10 + width, 110}, text);
        EXPECT_GE(drawn, 0);
        EXPECT_LE(drawn, static_cast<int32_t>(text.size()));
        int32_t measured = 0;
        block->Measure(TRect{10, 10, 10 + width, 110}, text, measured);
    }
}

}  // namespace
