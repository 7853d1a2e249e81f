// Santa's letter: its text, the growing rectangle and the fallback to the small font.
#include "engine/letter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../media/font_fixture.h"
#include "engine_fixture.h"
#include "media/image_node.h"
#include "media/text_block.h"
#include "platform/exception.h"
#include "platform/files.h"

namespace {

using text_test::FontFixture;
using text_test::GlyphColor;

// The two glyph sheets get different base colours, and a glyph's colour depends on its sheet's
// base, so a drawn glyph's colour in the view tells which of the two fonts drew it.
constexpr uint8_t kLargeBase = 20;
constexpr uint8_t kSmallBase = 180;

class LetterTest : public ::testing::Test {
  protected:
    // Both letter fonts get glyph sheets, with different bases, and the view is a 512 x 320
    // target; the tests below expect 1 in every pixel the letter leaves alone.
    void SetUp() override {
        RegisterBuiltInFontMetrics();
        fixture.MakeSheet(kLetterFont, FontMetrics0, kLargeBase);
        fixture.MakeSheet(kLetterSmallFont, FontMetrics6, kSmallBase);
        target = &fixture.MakeTarget("WORK", 512, 320, 1);
    }
    // The height the letter needs in Rect in the named font, as the letter lays it out.
    int32_t Needed(const char* Font, const TRect& Rect, const std::vector<std::string>& Letter) {
        // The same font and a block with margins 30, 30, 30, 0 on the text LetterText builds, so
        // the height measured here is the one the drawn letter must fit; the width Measure reports
        // is not used.
        TXB7Font font(&fixture.Library, Font);
        TTextBlock block(&font, "r");
        block.SetMargins(30, 30, 30, 0);
        int32_t width = 0;
        return block.Measure(Rect, LetterText(Letter), width);
    }
    // Scans the whole 512 x 320 view for the colour of glyph 'e' in the sheet with Base; the -32
    // shifts the character to its glyph index. Every letter below contains an 'e', so this is true
    // exactly when that font drew text.
    bool Shows(uint8_t Base) {
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 512; ++x)
                if (target->GetPixel(TPoint{x, y}) == GlyphColor('e' - 32, Base)) return true;
        return false;
    }

    FontFixture fixture;
    TXB7ImageData* target = nullptr;
};

// The first entry, the name, is left out; each later line, empty ones included, is followed by a
// backslash and an n, so a lone empty body line still gives one such pair.
TEST(LetterTextTest, GreetingAndBodyEachEndALine) {
    EXPECT_EQ(LetterText({"Ann", "Dear Ann,", "", "Hello."}), "Dear Ann,\\n\\nHello.\\n");
    EXPECT_EQ(LetterText({"Ann", ""}), "\\n");
}

// Six short lines fit the large font: the rectangle keeps rows 10 to 310 and only its width is
// chosen.
TEST_F(LetterTest, AShortLetterInTheLargeFontInTheSmallestRectangleThatHoldsIt) {
    const std::vector<std::string> letter = {"Ann", "Dear Ann,", "", "Be merry.", "", "Santa"};
    const TLetterDrawn drawn = DrawLetter(fixture.Library, *target, letter);
    EXPECT_EQ(drawn.FontName, kLetterFont);
    EXPECT_EQ(drawn.Rect.Top, 10);
    EXPECT_EQ(drawn.Rect.Bottom, 310);
    EXPECT_EQ(drawn.Rect.Left + drawn.Rect.Right, 512);  // centred on the view
    EXPECT_LE(Needed(kLetterFont, drawn.Rect, letter), 260);
    // Left below 180 means a width above 152; then one step of 10 in from each side must no longer
    // hold the letter in 260 rows, which shows the width found is the least that does.
    if (drawn.Rect.Left < 180) {
        const TRect narrower{drawn.Rect.Left + 10, 10, drawn.Rect.Right - 10, 310};
        EXPECT_GT(Needed(kLetterFont, narrower, letter), 260);
    }
    EXPECT_TRUE(Shows(kLargeBase));
    EXPECT_FALSE(Shows(kSmallBase));
    // The background fills the rectangle; outside it the view is untouched.
    EXPECT_EQ(target->GetPixel(TPoint{drawn.Rect.Left + 2, 300}), text_test::kSheetBackground);
    // Column Left - 1 lies just outside the rectangle and (256, 315) lies below its Bottom of 310,
    // so both keep the view's 1.
    EXPECT_EQ(target->GetPixel(TPoint{drawn.Rect.Left - 1, 100}), 1);
    EXPECT_EQ(target->GetPixel(TPoint{256, 315}), 1);
}

// The long wish line does not fit the smallest rectangle, so the width grows, yet it stays under
// the full 512 and the letter still fits in 260 rows.
TEST_F(LetterTest, TheDefaultLetterGrowsBeyondTheStartRectangle) {
    const std::vector<std::string> letter = {
        "Dirudo",
        "Dear Dirudo,",
        "",
        "Wishing you the merriest of Christmases and happy adventuring in "
        "Tillowmere.",
        "",
        "Best wishes,",
        "Santa"};
    const TLetterDrawn drawn = DrawLetter(fixture.Library, *target, letter);
    EXPECT_EQ(drawn.FontName, kLetterFont);
    EXPECT_LT(drawn.Rect.Right - drawn.Rect.Left, 512);
    EXPECT_LE(Needed(kLetterFont, drawn.Rect, letter), 260);
}

// Thirty-two lines overflow the large font even at full width, so the small font is used with the
// rectangle spanning 0 to 512, and it is drawn although it still needs more than 260 rows.
TEST_F(LetterTest, ALetterTooLongForTheLargeFontIsDrawnSmallEvenIfStillTooLong) {
    std::vector<std::string> letter = {"Ann", "Dear Ann,"};
    for (int i = 0; i < 30; ++i) letter.push_back("A line of the letter that goes on and on.");
    const TLetterDrawn drawn = DrawLetter(fixture.Library, *target, letter);
    EXPECT_EQ(drawn.FontName, kLetterSmallFont);
    EXPECT_EQ(drawn.Rect.Left, 0);
    EXPECT_EQ(drawn.Rect.Right, 512);
    EXPECT_GT(Needed(kLetterSmallFont, drawn.Rect, letter), 260);
    EXPECT_TRUE(Shows(kSmallBase));
    EXPECT_FALSE(Shows(kLargeBase));
}

// The bare fixture has no glyph sheets, so the letter font cannot be found and DrawLetter throws
// instead of drawing.
TEST_F(LetterTest, AMissingFontIsAnError) {
    FontFixture bare;
    TXB7ImageData& work = bare.MakeTarget("WORK", 512, 320);
    EXPECT_THROW(DrawLetter(bare.Library, work, {"Ann", "Dear Ann,"}), std::exception);
}

// The world shows the letter over the room in "WORK" and the next click's ShowLetter(False)
// draws the room again.
class WorldLetterTest : public enginetest::EngineTest {
  protected:
    // The sheets made here hold only the background colour and no glyph blocks, so every pixel the
    // letter covers reads as kSheetBackground.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterBuiltInFontMetrics();
        MakeSheet(kLetterFont, FontMetrics0);
        MakeSheet(kLetterSmallFont, FontMetrics6);
        StartWorld({"BEGIN hall", "TESTROOM hall The Hall", "PIC hall"});
    }
    // The world is destroyed first, then each image taken in MakeSheet is released, before the
    // base fixture tears down.
    void TearDown() override {
        world.reset();
        for (TImageNode* node : held) library.ReleaseImage(node);
        EngineTest::TearDown();
    }
    void MakeSheet(const std::string& Name, const TFontMetrics& Metrics) {
        // Five row pitches plus one glyph height span the six glyph rows of a sheet.
        const int32_t height = 5 * Metrics.RowPitch + Metrics.Height;
        TImageNode* node =
            library.NewImage(Name, uint16_t(text_test::SheetWidth(Metrics)), uint16_t(height));
        // The node GetImage returns is kept so TearDown can release it.
        held.push_back(library.GetImage(Name));
        TXB7ImageData& data = *library.GetImageData(node);
        // Colour 0 is made opaque and the whole sheet takes the background colour.
        data.SetTransparency(0, false);
        data.FillRect(data.GetBounds(), text_test::kSheetBackground);
    }
    std::vector<TImageNode*> held;
};

TEST_F(WorldLetterTest, TheLetterCoversTheRoomUntilTheNextClick) {
    // 10 is the room's colour at the view's centre before the letter appears.
    EXPECT_EQ(WorkPixel(256, 100), 10);
    world->ShowLetter(true);
    EXPECT_TRUE(world->HasFlag(wfLetterShown));
    // The letter sets the flag and keeps the world busy, and the centre pixel now has the letter's
    // background.
    EXPECT_TRUE(world->IsBusy());
    EXPECT_EQ(WorkPixel(256, 100), text_test::kSheetBackground);
    EXPECT_EQ(WorkPixel(5, 100), 10);  // beside the letter the room stays
    // Any click ends the letter: the flag clears and the room is drawn back over it.
    Click(256, 100);
    EXPECT_FALSE(world->HasFlag(wfLetterShown));
    EXPECT_EQ(WorkPixel(256, 100), 10);
}

// The customization file of the current folder, read whole into the world's letter lines.
class LetterFileTest : public enginetest::EngineTest {
  protected:
    // The customization file is read from the current folder, so each test moves into the
    // fixture's dir, and TearDown moves back to the folder saved in oldDir.
    void SetUp() override {
        EngineTest::SetUp();
        oldDir = platform::CurrentDir();
        platform::SetCurrentDir(dir);
    }
    void TearDown() override {
        platform::SetCurrentDir(oldDir);
        EngineTest::TearDown();
    }
    std::string oldDir;
};

TEST_F(LetterFileTest, TheFileIsReadWholeWithEveryLineAndCharacter) {
    // A 300-character line checks that a long body line is kept whole.
    const std::string paragraph(300, 'w');
    struct Case {
        std::string content;
        std::vector<std::string> letter;
    };
    // CR LF and LF both end a line; a final newline adds no line, but a blank line before it does;
    // a tab becomes a space, bytes 1 and 127 are dropped and bytes above 127 stay; a one-line file
    // gains an empty second line; an empty file gives the default letter.
    const Case cases[] = {
        {"Ann\r\nDear Ann,\r\nBest,\r\nSanta", {"Ann", "Dear Ann,", "Best,", "Santa"}},
        {"Ann\nDear Ann,\n" + paragraph + "\n\n", {"Ann", "Dear Ann,", paragraph, ""}},
        {"\x8A"
         "ar\xFB"
         "n\tx\x01\x7F\n\x9A"
         "a",
         {"\x8A"
          "ar\xFB"
          "n x",
          "\x9A"
          "a"}},
        {"Ann", {"Ann", ""}},
        {"",
         {"Dirudo", "Dear Dirudo,", "",
          "Wishing you the merriest of Christmases and happy adventuring in Tillowmere.", "",
          "Best wishes,", "Santa"}},
    };
    for (const Case& c : cases) {
        // Written in binary so the CR LF pairs reach the file unchanged; the temporary stream
        // closes at the end of the statement, before MakeWorld reads the file.
        std::ofstream(dir + "dirudo.dat", std::ios::binary) << c.content;
        MakeWorld({"BEGIN hall", "TESTROOM hall The Hall"});
        EXPECT_EQ(world->Letter, c.letter) << c.content;
        // Each case needs a fresh world, since the letter is read when the world is made.
        world.reset();
    }
}

// A customization file that cannot be read (a folder, a pipe, a file far too large) gives the
// default letter, as a missing one does, and the game starts.
TEST_F(LetterFileTest, ALetterThatCannotBeReadIsTheDefaultLetter) {
    const std::string file = dir + "dirudo.dat";
    // Each kind replaces the one before, as remove_all clears whatever was left at the path, a
    // folder included.
    for (const char* kind : {"folder", "pipe", "too large"}) {
        std::filesystem::remove_all(file);
        if (kind == std::string("folder")) std::filesystem::create_directory(file);
        if (kind == std::string("pipe")) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        if (kind == std::string("too large")) {
            std::ofstream(file, std::ios::binary) << "Ann\nDear Ann,\n";
            // The file starts with a readable letter but is one byte over kMaxLetterFileSize, so
            // its size alone sends the world to the default.
            std::filesystem::resize_file(file, kMaxLetterFileSize + 1);
        }
        MakeWorld({"BEGIN hall", "TESTROOM hall The Hall"});
        // Seven lines, with the default letter's first and last, show the fallback and that the
        // world was still made.
        ASSERT_EQ(world->Letter.size(), 7u) << kind;
        EXPECT_EQ(world->Letter[0], "Dirudo") << kind;
        EXPECT_EQ(world->Letter[6], "Santa") << kind;
        world.reset();
    }
}

}  // namespace
