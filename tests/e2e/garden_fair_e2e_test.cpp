// The castle garden, its shed, the jigsaw and the fair played through the real window on the
// shipped world script.
#include <gtest/gtest.h>

#include "content/garden_fair/fair_room.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/jigsaw_room.h"
#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "media/xb7_image_data.h"
#include "story_fixture.h"

namespace {

class GardenFairGameTest : public e2e::StoryGameTest {
  protected:
    // Returns the world's SCOPE room as a telescope room; when the world holds none, or SCOPE is
    // not a telescope room, a new one named SCOPE is added to the world first, so later tests can
    // set its direction.
    TTelescopeRoom& Telescope() {
        auto* scope = dynamic_cast<TTelescopeRoom*>(World->FindRoom("SCOPE"));
        if (!scope) {  // the telescope's room, where the world script does not have it yet
            scope = new TTelescopeRoom("SCOPE");
            World->AddRoom(scope);
        }
        return *scope;
    }
};

TEST_F(GardenFairGameTest, TheGardenGivesThePuzzleAndTheShedTheFile) {
    GoTo("GARDEN");
    Shot("garden");
    ClickBox("PUZZLE");
    EXPECT_TRUE(World->PackHas("PUZZLE"));
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("PUZZLE")->Disabled);
    ClickBox("SHED");
    ASSERT_EQ(game->RoomID(), "SHED");
    Shot("shed");
    ClickBox("FILE");
    EXPECT_TRUE(World->PackHas("FILE"));
    ClickBox("BACK");
    EXPECT_EQ(game->RoomID(), "GARDEN");
    EXPECT_EQ(World->CurrentRoom->HintNumber, 0);  // nothing left to find here
}

TEST_F(GardenFairGameTest, TheMatchedJigsawSlidesUpAndShowsTheFishingCode) {
    TTelescopeRoom& scope = Telescope();
    scope.Direction = 2;
    // 7 * 81 + 2 * 9 + 4 = 589, whose base-9 digits are 7, 2 and 4: the three digits looked for on
    // the tray below.
    World->FishCode = 7 * 81 + 2 * 9 + 4;
    GoTo("JIGSAW");
    auto* jigsaw = dynamic_cast<TJigsawRoom*>(World->CurrentRoom);
    ASSERT_NE(jigsaw, nullptr);
    Shot("jigsaw_dealt");
    for (int c = 0; c < TJigsawRoom::kCells; ++c) {
        const std::string n = std::to_string(c + 1);
        // Each click on a deck changes its top strip; at most four clicks bring it to the strip
        // the telescope's direction asks for, and the assert below stops the test if none did.
        for (int turns = 0; turns < 4 && jigsaw->Deck(c, 0) != StripVariant(scope, c); ++turns)
            ClickBox("D" + n);
        ASSERT_EQ(jigsaw->Deck(c, 0), StripVariant(scope, c));
        // Placing the matched strip on its board cell; after all cells the jigsaw counts as
        // solved.
        ClickBox("B" + n);
    }
    EXPECT_TRUE(World->HasFlag(wfJigsawSolved));
    // The tray rises over several ticks, so the check waits until it reaches its full height
    // before the picture is compared.
    EXPECT_TRUE(WaitFor([&] { return jigsaw->TrayRise == TJigsawRoom::kTrayHeight; }, 200));
    Shot("jigsaw_solved");

    // The three digits 7, 2 and 4 stand on the raised tray, as the sheet draws them.
    const TPoint digitPos[3] = {{186, 224 - 119}, {231, 236 - 119}, {284, 220 - 119}};
    const int digits[3] = {7, 2, 4};
    const QImage shown = game->Grab();
    for (int i = 0; i < 3; ++i)
        for (int y = 4; y < 52; y += 6)
            for (int x = 4; x < 45; x += 6) {
                // Digit d sits on the graphics sheet from x = 45 * d; sampling every 6 pixels, 4
                // in from the cell's edges, compares each digit's inside with the shown tray.
                const uint8_t sheet = jigsaw->GfxData->GetPixel(TPoint{45 * digits[i] + x, y});
                ASSERT_EQ(game->ViewPixel(shown, digitPos[i].X + x, digitPos[i].Y + y),
                          game->PaletteColor(sheet))
                    << i << ": " << x << "," << y;
            }
    ClickBox("BACK");
    EXPECT_NE(game->RoomID(), "JIGSAW");
}

TEST_F(GardenFairGameTest, TheCouponSendsTheVendorHomeAndTheBellIsTaken) {
    GoTo("FAIR");
    game->Ticks(73);  // the vendor cries his chestnuts
    Shot("fair");
    auto* fair = dynamic_cast<TFairRoom*>(World->CurrentRoom);
    ASSERT_NE(fair, nullptr);
    ClickBox("BELL");  // not while he works
    EXPECT_FALSE(World->PackHas("BELL"));

    // After release the unique_ptr no longer deletes the coupon; the click is meant to put it into
    // the pack, which the lookup below asserts.
    auto coupon = std::make_unique<TCoupon>("", "COUPON", "coupon_i", TRect{0, 0, 55, 41});
    coupon.release()->Click();
    game->Ticks(2);
    auto* inPack = dynamic_cast<TThing*>(World->Pack->Find("COUPON"));
    ASSERT_NE(inPack, nullptr);
    // The offset of 20 lands inside the coupon's 55 x 41 picture in the pack.
    game->ClickPack(inPack->Position.X + 20, inPack->Position.Y + 20);
    EXPECT_FALSE(World->PackHas("COUPON"));
    EXPECT_TRUE(fair->HasFlag(TFairRoom::kRedeemedBit));
    game->Ticks(5);
    Shot("fair_prize_winner");
    THitBox* speech = World->CurrentRoom->FindHitBox("SPEECH");
    ASSERT_FALSE(speech->Disabled);
    ClickBox("SPEECH");
    EXPECT_FALSE(fair->VendorPresent);
    ClickBox("BELL");
    EXPECT_TRUE(World->PackHas("BELL"));
    EXPECT_TRUE(World->HasFlag(wfBellFound));
    Shot("fair_bell_taken");
    ClickBox("STATION");
    EXPECT_NE(game->RoomID(), "FAIR");
}

TEST_F(GardenFairGameTest, TheMidwayGivesTheClockForSilentNight) {
    GoTo("MIDWAY");
    // This order of clicks is the tune that solves the midway and hands over the clock.
    for (const char* s : {"S1", "S2", "S4", "S3", "S2", "S5", "N3", "N5", "N1", "N4"}) ClickBox(s);
    EXPECT_TRUE(World->HasFlag(wfMidwaySolved));
    EXPECT_TRUE(World->PackHas("C"));
    Shot("midway_won");
    // After 52 ticks the won midway has set its closed bit.
    game->Ticks(52);
    Shot("midway_closed");
    EXPECT_TRUE(World->CurrentRoom->HasFlag(TMidwayRoom::kClosedBit));
}

TEST_F(GardenFairGameTest, TheJigsawsCodeThrownAtTheFishWinsTheShoehorn) {
    World->SetFlag(wfJigsawSolved);
    // 6 * 81 + 0 * 9 + 3 has the base-9 digits 6, 0 and 3; each plus one names fish 7, 1 and 4.
    World->FishCode = 6 * 81 + 0 * 9 + 3;  // fish 7, 1 and 4
    GoTo("FISH");
    auto* fish = dynamic_cast<TFishRoom*>(World->CurrentRoom);
    ASSERT_NE(fish, nullptr);
    const int targets[3] = {7, 1, 4};
    for (int i = 0; i < 3; ++i) {
        ClickBox("B" + std::to_string(i + 1));
        // Clicking ball box B(i+1) makes ball i+1 the current one, the ball the next hit is booked
        // on.
        ASSERT_EQ(fish->CurrentBall, i + 1);
        const int n = targets[i];
        // Waits, at most 364 ticks, until the target fish stands at position 1, where a click on
        // it counts as a hit.
        for (int ticks = 0; fish->FishPos[n] != 1 && ticks < 364; ++ticks) game->Ticks(1);
        ASSERT_EQ(fish->FishPos[n], 1);
        if (i == 0) Shot("fish_leaping");
        ClickBox("F" + std::to_string(n));
        EXPECT_EQ(fish->Hits[i + 1], n);
    }
    EXPECT_EQ(fish->Prize[1], TFishRoom::kShoehorn);
    Shot("fish_won");
    ClickBox("W1");
    EXPECT_TRUE(World->PackHas("SHOEHORN"));
    EXPECT_TRUE(World->HasFlag(wfShoehornWon));
    ClickBox("BACK");
    EXPECT_NE(game->RoomID(), "FISH");
}

}  // namespace
