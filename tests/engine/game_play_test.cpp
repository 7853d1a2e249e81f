// The starter world over the built game.xb7 loads and plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/room.h"
#include "engine/thing.h"
#include "engine_fixture.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

namespace {

// Fixture that plays the real starter world against the built game archive instead of the
// fixture's own test data.
class GamePlayTest : public enginetest::EngineTest {
  protected:
    // Skips the whole suite when game.xb7 has not been built. The library is closed before
    // reopening so the fixture's earlier archive is replaced. DataDir must point at the copied
    // init.txt before the TWorld is built, and Initialize must run before Start.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string archive = std::string(TLM_GAME_DIR) + "/game.xb7";
        if (!std::filesystem::exists(archive)) GTEST_SKIP() << "no built game data";
        library.Close();
        library.Open(archive);
        RegisterBuiltInFontMetrics();
        std::filesystem::copy_file(std::string(TLM_SOURCE_DIR) + "/tests/fixtures/starter_world.txt",
                                   dir + "init.txt");
        DataDir = dir;
        world = std::make_unique<TWorld>(panel.get());
        world->Initialize();
        world->Start();
    }
    // Whether WORK shows the room's picture at (X, Y).
    bool ShowsPicture(int x, int y) {
        // Compares one pixel of the current room's picture, loaded by its PicName, with the same
        // pixel of WORK. The image data is released before the node, the reverse of the order they
        // were taken.
        TImageNode* node = library.GetImage(*world->CurrentRoom->PicName);
        TXB7ImageData* picture = library.GetImageData(node);
        const bool same = picture->GetPixel(TPoint{x, y}) == WorkPixel(x, y);
        library.ReleaseImageData(node);
        library.ReleaseImage(node);
        return same;
    }
};

}  // namespace

TEST_F(GamePlayTest, WalksThroughTheStarterWorld) {
    // gtest builds the streamed message only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(RoomID(), "LIVINGROOM");
    EXPECT_EQ(form->Caption(), "Dirudo's Cosy Hall");
    EXPECT_TRUE(ShowsPicture(5, 5));
    // One tick is needed before the view's canvas holds WORK's pixels.
    world->Tick(1);
    EXPECT_EQ(world->View->Canvas().Pixel(5, 5), WorkPixel(5, 5));  // blitted to the view
    EXPECT_FALSE(world->InfoText.empty());

    Click(60, 100);  // the clock
    EXPECT_TRUE(world->MessageVisible);
    EXPECT_NE(world->MessageText.find("Christmas Eve"), std::string::npos);

    Click(420, 150);  // the door
    ASSERT_EQ(RoomID(), "GARDEN");
    EXPECT_TRUE(ShowsPicture(5, 5));
    EXPECT_FALSE(world->MessageVisible);  // a room change hides the message
    Click(430, 200);                      // the shed door
    ASSERT_EQ(RoomID(), "SHED");
    Click(200, 300);  // back
    EXPECT_EQ(RoomID(), "GARDEN");
    Click(200, 300);
    EXPECT_EQ(RoomID(), "LIVINGROOM");
    // After the two back clicks no room is left on the stack.
    EXPECT_EQ(world->RoomStack.Count(), 0);
    // Five more ticks must still raise no message.
    for (int i = 0; i < 5; ++i) world->Tick(1);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GamePlayTest, LetterIsDrawnOverTheRoomAndAClickRemovesIt) {
    ASSERT_EQ(RoomID(), "LIVINGROOM");
    world->ShowLetter(true);
    EXPECT_EQ(world->View->GetCursor(), crGlasses);
    int changed = 0;
    // Samples every 7th pixel over x 180..331 and y 10..225, which is 22 by 31, or 682 points.
    // More than 20 must differ from the bare picture.
    for (int y = 10; y < 226; y += 7)
        for (int x = 180; x < 332; x += 7) changed += !ShowsPicture(x, y);
    EXPECT_GT(changed, 20);
    world->Tick(3);
    EXPECT_EQ(world->Clock, 0);  // the letter stops the clock
    Click(420, 150);             // over the door: only the letter goes
    EXPECT_EQ(RoomID(), "LIVINGROOM");
    EXPECT_FALSE(world->HasFlag(wfLetterShown));
    // Once the letter is gone, every sampled point must match the picture again.
    for (int y = 10; y < 226; y += 7)
        for (int x = 180; x < 332; x += 7) ASSERT_TRUE(ShowsPicture(x, y)) << x << "," << y;
}
