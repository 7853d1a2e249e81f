// Speech balloons over a room: the picture saved under a balloon in "#0", putting it back, the
// "SPEECH" hot spot and the room's chance to move the balloon.
#include <gtest/gtest.h>

#include "../media/font_fixture.h"
#include "core/exceptions.h"
#include "engine_fixture.h"
#include "media/image_node.h"
#include "media/speech_balloon.h"
#include "media/xb7_font.h"

namespace {

constexpr uint8_t kHall = 10;  // the colour of the room's picture

// A room that moves every balloon by Shift before it is placed.
class TShiftingRoom : public enginetest::TTestRoom {
  public:
    using TTestRoom::TTestRoom;
    // Placed records whether the balloon handed over was already composed; the balloon is then
    // placed at Pos moved by Shift.
    void PlaceBalloon(TSpeechBalloon* Balloon, TPoint& Pos) override {
        Placed = Balloon && Balloon->IsComposed();
        Pos.X += Shift.X;
        Pos.Y += Shift.Y;
    }
    TPoint Shift;
    bool Placed = false;
};

class RoomBalloonTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Two glyph sheets with different bases, the balloon sprite, and a room type SHIFT so that
        // the script's "SHIFTROOM hall" line builds a TShiftingRoom.
        RegisterBuiltInFontMetrics();
        MakeSheet("06cs09bx", FontMetrics6, 20);
        MakeSheet("06cs09rx", FontMetrics6, 120);
        MakeSprite();
        RegisterRoomType("SHIFT",
                         [](const std::string& ID) { return std::make_unique<TShiftingRoom>(ID); });
        StartWorld({"BEGIN hall", "SHIFTROOM hall The Hall", "PIC hall",
                    "TESTROOM kitchen The Kitchen", "PIC kitchen"});
        room = dynamic_cast<TShiftingRoom*>(world->CurrentRoom);
        ASSERT_NE(room, nullptr);
        // A 1 x 1 hit box added as "speech" is found under "SPEECH"; ShowBalloon later moves it
        // over the balloon.
        room->HitBoxes.Push(new THitBox("speech", TRect{0, 0, 1, 1}));
        speech = room->FindHitBox("SPEECH");
        ASSERT_NE(speech, nullptr);
    }
    void TearDown() override {
        // The world is reset first, then each held image is released.
        world.reset();
        for (TImageNode* node : held) library.ReleaseImage(node);
        EngineTest::TearDown();
    }
    // A glyph sheet with every glyph a solid block of its own colour.
    void MakeSheet(const std::string& Name, const TFontMetrics& Metrics, uint8_t Base) {
        // Six rows of 32 glyphs: glyph e sits at top (e / 32) * RowPitch, at the X and width its
        // metric gives, filled with GlyphColor(e, Base).
        const int32_t height = 5 * Metrics.RowPitch + Metrics.Height;
        TImageNode* node =
            library.NewImage(Name, uint16_t(text_test::SheetWidth(Metrics)), uint16_t(height));
        held.push_back(library.GetImage(Name));
        TXB7ImageData& data = *library.GetImageData(node);
        data.SetTransparency(0, false);
        data.FillRect(data.GetBounds(), text_test::kSheetBackground);
        for (int e = 0; e < 192; ++e) {
            const TGlyphMetric& glyph = Metrics.Glyphs[e];
            const int32_t top = (e / 32) * Metrics.RowPitch;
            data.FillRect(TRect{glyph.X, top, glyph.X + glyph.Width, top + Metrics.Height},
                          text_test::GlyphColor(e, Base));
        }
    }
    void MakeSprite() {
        // A 41 x 80 sprite with a 36 x 36 corner, rows 36 to 57 for the right tail and rows 58 to
        // 79 for the left; the rest is kSpriteFill, made transparent.
        TImageNode* node = library.NewImage("speech", 41, 80);
        held.push_back(library.GetImage("speech"));
        TXB7ImageData& data = *library.GetImageData(node);
        data.FillRect(data.GetBounds(), text_test::kSpriteFill);
        data.FillRect(TRect{0, 0, 36, 36}, text_test::kCornerColor);
        data.FillRect(TRect{0, 36, 41, 58}, text_test::kRightTailColor);
        data.FillRect(TRect{0, 58, 41, 80}, text_test::kLeftTailColor);
        data.SetTransparency(text_test::kSpriteFill, true);
    }
    // The rectangle a balloon for Text with the tail at Tip covers, and its body.
    TRect BoundsFor(const std::string& Text, TPoint Tip, TRect* Body = nullptr) {
        // A separate balloon composed from the same text gives the expected rectangles without
        // touching the room.
        TSpeechBalloon balloon(library, Text);
        balloon.Compose();
        if (Body) *Body = balloon.BodyRectAt(Tip);
        return balloon.BoundsAt(Tip);
    }
    // Every pixel of Rect in WORK has the room's colour.
    bool Clean(const TRect& Rect) {
        // kHall in every pixel means nothing of a balloon remains there.
        for (int y = Rect.Top; y < Rect.Bottom; ++y)
            for (int x = Rect.Left; x < Rect.Right; ++x)
                if (WorkPixel(x, y) != kHall) return false;
        return true;
    }

    std::vector<TImageNode*> held;
    TShiftingRoom* room = nullptr;
    THitBox* speech = nullptr;
};

TEST_F(RoomBalloonTest, ABalloonIsDrawnOverWhatItSaves) {
    // Disabled first, so the check below shows that ShowBalloon with its last argument true
    // enables it again.
    speech->SetEnabled(false);
    const TPoint tip{200, 250};
    TRect body;
    const TRect rect = BoundsFor("Hello there!", tip, &body);
    room->ShowBalloon(world->WorkData, "Hello there!", tip, 40, 300, false, true);
    // The room's PlaceBalloon was called with a composed balloon.
    EXPECT_TRUE(room->Placed);
    EXPECT_FALSE(Clean(rect));
    ASSERT_NE(room->SaveUnderNode, nullptr);
    // The picture under the balloon is saved into an image named "#0" with the balloon's rectangle
    // before drawing, so its corner still holds the hall colour.
    EXPECT_EQ(room->SaveUnderNode->Name, "#0");
    EXPECT_EQ(room->SaveUnderRect.Left, rect.Left);
    EXPECT_EQ(room->SaveUnderRect.Bottom, rect.Bottom);
    EXPECT_EQ(room->SaveUnderData->GetPixel(TPoint{0, 0}), kHall);
    // A click on the balloon's body reaches the room through "SPEECH".
    EXPECT_FALSE(speech->Disabled);
    EXPECT_EQ(speech->Bounds.Left, body.Left);
    EXPECT_EQ(speech->Bounds.Top, body.Top);
    EXPECT_EQ(speech->Bounds.Right, body.Right);
    EXPECT_EQ(speech->Bounds.Bottom, body.Bottom);
}

TEST_F(RoomBalloonTest, TheNextBalloonPutsThePictureBackFirst) {
    const TRect first = BoundsFor("First words", TPoint{120, 200});
    room->ShowBalloon(world->WorkData, "First words", TPoint{120, 200}, 40, 300, false, false);
    const TRect second = BoundsFor("Far away", TPoint{400, 310});
    room->ShowBalloon(world->WorkData, "Far away", TPoint{400, 310}, 40, 300, false, false);
    // The two rectangles must not overlap, or the first could not read as clean.
    ASSERT_TRUE(second.Left >= first.Right || second.Top >= first.Bottom);
    // The first balloon's area is put back to the room before the second is drawn.
    EXPECT_TRUE(Clean(first));
    EXPECT_FALSE(Clean(second));
}

TEST_F(RoomBalloonTest, AnEmptyTextRemovesTheBalloonAndDisablesSpeech) {
    const TRect rect = BoundsFor("Bye", TPoint{300, 200});
    room->ShowBalloon(world->WorkData, "Bye", TPoint{300, 200}, 40, 300, true, true);
    // An empty text takes the balloon away, putting the room back, and disables SPEECH.
    room->ShowBalloon(world->WorkData, "", TPoint{0, 0}, 40, 300, true, true);
    EXPECT_TRUE(Clean(rect));
    EXPECT_TRUE(speech->Disabled);
    EXPECT_NE(room->SaveUnderNode, nullptr);  // kept until the next balloon or the room's end
    // Leaving the room frees the saved picture.
    world->GoRoom("kitchen");
    EXPECT_EQ(room->SaveUnderNode, nullptr);
    EXPECT_EQ(room->SaveUnderData, nullptr);
}

TEST_F(RoomBalloonTest, TheRoomMayMoveTheBalloon) {
    // The tip at 300, 250 moved by -50, -20 gives 250, 230, and the saved rectangle is that of a
    // balloon with its tip there.
    room->Shift = TPoint{-50, -20};
    room->ShowBalloon(world->WorkData, "Moved", TPoint{300, 250}, 40, 300, false, false);
    const TRect moved = BoundsFor("Moved", TPoint{250, 230});
    EXPECT_EQ(room->SaveUnderRect.Left, moved.Left);
    EXPECT_EQ(room->SaveUnderRect.Top, moved.Top);
}

TEST_F(RoomBalloonTest, SpeechBoxIsRequiredWhenAsked) {
    // With no hit boxes and the last argument true, the missing SPEECH box raises AdvException
    // with "NIL pointer detected"; FAIL is reached only if nothing is thrown.
    room->HitBoxes.Clear();
    try {
        room->ShowBalloon(world->WorkData, "Hi", TPoint{200, 200}, 40, 300, false, true);
        FAIL() << "no exception";
    } catch (const AdvException& e) {
        EXPECT_STREQ(e.what(), "NIL pointer detected");
    }
    // Without asking for it, no hot spot is needed.
    EXPECT_NO_THROW(
        room->ShowBalloon(world->WorkData, "Hi", TPoint{200, 200}, 40, 300, false, false));
}

}  // namespace
