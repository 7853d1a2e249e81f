// Speech balloons: sizes, tail positions, answers, frame and tail pixels, recomposition and
// what the balloon gives back to its library.
#include "media/speech_balloon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/exceptions.h"
#include "font_fixture.h"
#include "media/text_block.h"
#include "media/xb7_font.h"

using text_test::FontFixture;
using text_test::GlyphColor;
using text_test::kSheetBackground;

namespace {

constexpr uint8_t kHighlightBase = 100;
// 8 x "0" (7 + 2) and 4 x "a" (5 + 2): 100 pixels in the balloon font.
const std::string kHundredPixels = "00000000aaaa";

class SpeechBalloonTest : public ::testing::Test {
  protected:
    SpeechBalloonTest() {
        RegisterBuiltInFontMetrics();
        fixture.MakeSheet("06cs09bx", FontMetrics6);
        fixture.MakeSheet("06cs09rx", FontMetrics6, kHighlightBase);
        text_test::MakeSpeechSprite(fixture);
    }

    int ImagesNamed(const std::string& Name) {
        int count = 0;
        for (TQemNode* n = fixture.Library.Images.Next(nullptr); n;
             n = fixture.Library.Images.Next(n)) {
            if (static_cast<TImageNode*>(n)->Name == Name) ++count;
        }
        return count;
    }

    FontFixture fixture;
};

TEST_F(SpeechBalloonTest, OneLineSizesAndTailPositions) {
    TSpeechBalloon balloon(fixture.Library, kHundredPixels);
    EXPECT_EQ(balloon.Width(), 0);
    EXPECT_EQ(balloon.BoundsAt(TPoint{50, 60}), (TRect{50, 60, 50, 60}));
    EXPECT_EQ(balloon.OptionRectAt(TPoint{50, 60}, 1), TRect{});

    balloon.Compose();
    EXPECT_EQ(balloon.TextRect, (TRect{0, 0, 136, 37}));
    EXPECT_EQ(balloon.BodyRect, (TRect{0, 0, 136, 37}));
    EXPECT_EQ(balloon.Width(), 136);
    EXPECT_EQ(balloon.Height(), 57);

    // Right tail, offset 40: the tip is 40 pixels left of the right edge, on the bottom edge.
    const TPoint tip{200, 150};
    EXPECT_EQ(balloon.BoundsAt(tip), (TRect{104, 93, 240, 150}));
    EXPECT_EQ(balloon.BodyRectAt(tip), (TRect{104, 93, 240, 130}));

    // Left tail, offset 0: the tip is the bottom-left corner.
    balloon.SetTailLeft(true);
    balloon.SetTailOffset(0);
    EXPECT_EQ(balloon.BoundsAt(tip), (TRect{200, 93, 336, 150}));

    // No tail: the point is the top-left corner, and the image has only the body.
    balloon.SetNoTail(true);
    EXPECT_EQ(balloon.Height(), 37);
    EXPECT_EQ(balloon.BoundsAt(tip), (TRect{200, 150, 336, 187}));
}

TEST_F(SpeechBalloonTest, AnswersAreStackedAndEquallyWide) {
    TSpeechBalloon balloon(fixture.Library, kHundredPixels);
    balloon.SetOptions({"one", "two", std::nullopt, "four"});
    EXPECT_EQ(balloon.OptionCount, 2);
    balloon.Compose();

    const TRect first = balloon.OptionRectAt(TPoint{0, 0}, 1);
    const TRect second = balloon.OptionRectAt(TPoint{0, 0}, 2);
    balloon.SetNoTail(true);  // so that the tip is the image's corner
    EXPECT_EQ(balloon.OptionRectAt(TPoint{0, 0}, 1), (TRect{26, 32, 49, 49}));
    EXPECT_EQ(balloon.OptionRectAt(TPoint{0, 0}, 2), (TRect{26, 50, 49, 67}));
    EXPECT_EQ(first.Bottom - first.Top, 17);
    EXPECT_EQ(second.Top - first.Bottom, 1);
    EXPECT_EQ(first.Right - first.Left, second.Right - second.Left);
    EXPECT_EQ(balloon.OptionRectAt(TPoint{0, 0}, 3), TRect{});
    EXPECT_EQ(balloon.TextRect, (TRect{0, 0, 136, 77}));
    EXPECT_EQ(balloon.OptionRectAt(TPoint{5, 7}, 2), (TRect{31, 57, 54, 74}));
}

TEST_F(SpeechBalloonTest, LongTextAndAnswersStayWithinTheMaximumWidth) {
    TSpeechBalloon balloon(fixture.Library, std::string(40, 'a') + " " + std::string(30, 'a'));
    balloon.SetMaxWidth(150);
    balloon.SetOptions({std::string(18, '0'), "x", std::nullopt, std::nullopt});
    balloon.Compose();
    EXPECT_LE(balloon.Width(), 150);
    EXPECT_GT(balloon.Width(), 130);
    // Three or more text lines, and the long answer wraps too.
    const TRect answer = balloon.Options[0].Rect;  // in the image
    EXPECT_GE(answer.Top, 10 + 3 * 17);
    EXPECT_EQ(answer.Bottom - answer.Top, 2 * 17);
    EXPECT_LE(answer.Right, 150 - 18);
}

TEST_F(SpeechBalloonTest, FrameTailAndText) {
    TSpeechBalloon balloon(fixture.Library, kHundredPixels);
    balloon.Compose();
    TXB7ImageData& image = *balloon.ImageData;
    EXPECT_EQ(image.TransparentColor(), TSpeechBalloon::FillColor);
    EXPECT_EQ(image.GetPixel(TPoint{0, 0}), text_test::kCornerColor);
    EXPECT_EQ(image.GetPixel(TPoint{135, 36}), text_test::kCornerColor);
    EXPECT_EQ(image.GetPixel(TPoint{60, 0}), TSpeechBalloon::OutlineColor);
    EXPECT_EQ(image.GetPixel(TPoint{135, 18}), TSpeechBalloon::OutlineColor);
    // The text on the text font's background, inside the margins.
    EXPECT_EQ(image.GetPixel(TPoint{30, 30}), kSheetBackground);
    EXPECT_EQ(image.GetPixel(TPoint{19, 10}), GlyphColor('0' - 32));

    // The right tail begins at 136 - 40 - 41 = 55. Below the body the cell is copied whole;
    // its top two rows go over the outline where the sprite is not transparent.
    EXPECT_EQ(image.GetPixel(TPoint{55, 37}), text_test::kRightTailColor);
    EXPECT_EQ(image.GetPixel(TPoint{70, 56}), text_test::kRightTailColor);
    EXPECT_EQ(image.GetPixel(TPoint{54, 40}), TSpeechBalloon::FillColor);
    EXPECT_EQ(image.GetPixel(TPoint{55, 35}), text_test::kRightTailColor);
    EXPECT_EQ(image.GetPixel(TPoint{70, 35}), TSpeechBalloon::OutlineColor);
    // The sprite keeps its own transparency.
    EXPECT_EQ(balloon.SpriteData->TransparentColor(), text_test::kSpriteFill);

    balloon.SetTailLeft(true);
    balloon.SetTailOffset(0);
    EXPECT_EQ(balloon.ImageData->GetPixel(TPoint{0, 40}), text_test::kLeftTailColor);
}

TEST_F(SpeechBalloonTest, DrawOptionInEitherFont) {
    TSpeechBalloon balloon(fixture.Library, kHundredPixels);
    balloon.SetOptions({"one", "two", std::nullopt, std::nullopt});
    balloon.Compose();
    TXB7ImageData& target = fixture.MakeTarget("target", 300, 200);
    const TPoint offset{100, 50};
    const TRect rect = balloon.Options[1].Rect;  // in the image

    balloon.DrawOption(target, 2, true, offset);
    EXPECT_EQ(target.GetPixel(TPoint{rect.Left + 100 + 1, rect.Top + 50}),
              GlyphColor('t' - 32, kHighlightBase));
    balloon.DrawOption(target, 2, false, offset);
    EXPECT_EQ(target.GetPixel(TPoint{rect.Left + 100 + 1, rect.Top + 50}), GlyphColor('t' - 32));
    // Only the answer's rectangle is painted.
    EXPECT_EQ(target.GetPixel(TPoint{rect.Left + 99, rect.Top + 50}), 0);

    target.ClearDamage();
    balloon.DrawOption(target, 3, true, offset);
    EXPECT_FALSE(target.HasDamage());
    // The balloon's margins survive.
    EXPECT_EQ(balloon.Block->Margins.Left, 18);
}

TEST_F(SpeechBalloonTest, GivesItsImagesBack) {
    TImageNode* sprite = fixture.Library.Images.Find("speech");
    const int32_t surfaceUsers = sprite->SurfaceUseCount;
    {
        TSpeechBalloon balloon(fixture.Library, "hello");
        balloon.Compose();
        balloon.SetMaxWidth(200);
        EXPECT_EQ(ImagesNamed("#8"), 1);
        EXPECT_EQ(sprite->UseCount, 2);
    }
    EXPECT_EQ(ImagesNamed("#8"), 0);
    EXPECT_EQ(sprite->UseCount, 1);
    EXPECT_EQ(sprite->SurfaceUseCount, surfaceUsers);
    EXPECT_EQ(fixture.Library.Images.Find("06cs09bx")->UseCount, 1);
}

TEST_F(SpeechBalloonTest, MissingSpriteOrFontLeavesItUncomposed) {
    TSpeechBalloon noFont(fixture.Library, "hello");
    noFont.TextFontName = "06nosuch";
    EXPECT_THROW(noFont.Compose(), XB7Exception);
    EXPECT_FALSE(noFont.IsComposed());

    FontFixture bare;
    bare.MakeSheet("06cs09bx", FontMetrics6);
    bare.MakeSheet("06cs09rx", FontMetrics6);
    TSpeechBalloon noSprite(bare.Library, "hello");
    EXPECT_THROW(noSprite.Compose(), XB7Exception);
    EXPECT_FALSE(noSprite.IsComposed());
    EXPECT_EQ(noSprite.Width(), 0);
}

}  // namespace
