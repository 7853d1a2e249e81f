// Things taken into the pack through the real window: drawn there, examined there.
#include <gtest/gtest.h>

#include "engine/thing.h"
#include "game_driver.h"
#include "media/text_area.h"
#include "platform/label.h"

namespace {

class PackGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The driver is given the running test's name.
        game = std::make_unique<e2e::GameDriver>(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Each test gets a fresh driver, and the one from the test before is gone before the next
    // SetUp.
    void TearDown() override { game.reset(); }
    // A carried thing given by the room, as the rooms of the story give their items.
    TInvThing* PlaceGift(TPoint at) {
        auto* gift = new TInvThing("LIVINGROOM", "GIFT", "present", TRect{0, 0, 48, 48});
        gift->SetLocation("LIVINGROOM");
        gift->SetPosition(at);
        gift->SetDescription("A present with your name on it.");
        // The gift joins the current room's hit boxes, and its Owner points at that same list.
        World->CurrentRoom->HitBoxes.Add(gift);
        gift->Owner = &World->CurrentRoom->HitBoxes;
        // The gift is drawn into the room's work image before any tick passes.
        gift->Display(World->WorkData);
        return gift;
    }
    std::unique_ptr<e2e::GameDriver> game;
};

TEST_F(PackGameTest, AThingIsTakenIntoThePackAndDrawnThere) {
    ASSERT_TRUE(game->Start());
    const QImage before = game->Grab();
    const QRgb background = game->PackPixel(before, 52, 40);
    TInvThing* gift = PlaceGift(TPoint{300, 240});
    game->Ticks(2);
    // The point 324,264 is the middle of the 48 by 48 gift placed at 300,240 (300 + 24, 240 + 24).
    game->MoveInView(324, 264);
    game->Ticks(1);
    EXPECT_EQ(World->View->GetCursor(), crTake);
    game->ClickView(324, 264);
    ASSERT_EQ(game->PackIDs(), std::vector<std::string>{"GIFT"});
    // In the pack the gift stands centred across a width of 105: (105 - 48) / 2 = 28.
    EXPECT_EQ(gift->Position.X, (105 - 48) / 2);
    game->Ticks(2);

    const QImage after = game->Grab();
    int changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb shown = game->PackPixel(after, gift->Position.X + x, gift->Position.Y + y);
            const uint8_t index =
                World->Pack->WorkData->GetPixel(TPoint{gift->Position.X + x, gift->Position.Y + y});
            // Each pixel shown in the pack must be the palette colour of the pack's work-image
            // index at the same point.
            ASSERT_EQ(shown, game->PaletteColor(index)) << x << "," << y;
            if (shown != game->PackPixel(before, gift->Position.X + x, gift->Position.Y + y))
                ++changed;
        }
    // More than 576 of the 2304 pixels must differ from the picture before the take.
    EXPECT_GT(changed, 48 * 48 / 4);  // the present covers the tile there
    (void)background;

    // In the pack it is examined: the message area shows its description.
    const QPoint inPack(gift->Position.X + 24, gift->Position.Y + 24);
    // A pack point becomes a window point by adding PackOrigin.
    QTest::mouseMove(game->Window(), game->PackOrigin() + inPack);
    game->Ticks(1);
    EXPECT_EQ(game->Form->pbxPack->GetCursor(), crExamine);
    game->ClickPack(inPack.x(), inPack.y());
    EXPECT_TRUE(game->Form->taE->Visible());
    EXPECT_EQ(game->Form->taE->GetText(), "A present with your name on it.");
}

TEST_F(PackGameTest, TheDucatsLabelShowsTheMoney) {
    ASSERT_TRUE(game->Start());
    World->Pack->SetDucats(1);
    // One ducat is singular, and twelve are plural.
    EXPECT_EQ(game->Form->lblDucats->Caption(), "1 ducat");
    World->Pack->SetDucats(12);
    EXPECT_EQ(game->Form->lblDucats->Caption(), "12 ducats");
}

}  // namespace
