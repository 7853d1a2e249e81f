// The hint browser's pages from the railway to the things in the pack, done as they say through
// the real window on the shipped world script: each walk starts where a player who asks that
// question can stand, carries only what a player can carry there, clicks what the page tells them
// to click, and requires what the page promises. Each walk first checks that its page still says
// the words it acts on, so that page and walk change together.
#include <gtest/gtest.h>

#include <QColor>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/castle/twelve_days.h"
#include "content/garden_fair/jigsaw_room.h"
#include "content/items.h"
#include "content/journey/cabin_room.h"
#include "content/journey/mountain_room.h"
#include "content/journey/sky_room.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "content/underground/den_room.h"
#include "content/underground/translocation_device.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

class HintPageGameTest : public e2e::StoryGameTest {
  protected:
    // The page still says the words the walk acts on.
    static void Says(const std::string& Page, const std::string& Words) {
        EXPECT_TRUE(e2e::PageSays(Page, Words));
    }
};

// ---------------------------------------------------------------- forest

// LOOKOUT: a ducat in the coin box, the telescope, 30 seconds, and four views by the arrows.
TEST_F(HintPageGameTest, LookoutADucatBuysThirtySecondsOfFourViews) {
    Says("LOOKOUT",
         "Put a ducat in the coin box, then click the telescope: you may look for 30 "
         "seconds. The arrows at the bottom turn it through four views.");
    World->Pack->SetDucats(1);
    GoTo("LOOKOUT");
    ClickBox("COINBOX");
    EXPECT_EQ(World->Pack->Ducats, 0);
    Walk("SCOPE", "SCOPE");
    auto* scope = dynamic_cast<TTelescopeRoom*>(World->CurrentRoom);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Seconds, 30);
    std::vector<std::vector<uint8_t>> views;
    for (int turn = 0; turn < 4; ++turn) {
        if (turn) ClickBox("RIGHT");
        Later(5);
        std::vector<uint8_t> view;
        for (int s = 0; s < TTelescopeRoom::kStrips; ++s) view.push_back(StripVariant(*scope, s));
        views.push_back(view);
    }
    EXPECT_EQ(scope->Direction, 3);
    ClickBox("RIGHT");  // the last view: the arrow turns no further
    EXPECT_EQ(scope->Direction, 3);
    std::sort(views.begin(), views.end());
    EXPECT_EQ(std::unique(views.begin(), views.end()), views.end()) << "four different views";
    // Thirty seconds later the view goes blank and the coin box takes a ducat again.
    scope->StartTick -= 30000;
    Later(3);
    EXPECT_FALSE(World->HasFlag(wfTelescopePaid));
    Walk("BACK", "LOOKOUT");
    EXPECT_TRUE(Enabled("COINBOX"));
}

// LOOKOUTA, JIGSAWA, FISHA: the desk opens on the second click; the piles turn, the places take
// and give back; the picture that the telescope shows now solves it, and the board slides up to
// show three digits.
TEST_F(HintPageGameTest, JigsawaThePictureOfTheTelescopeNowSolvesTheJigsaw) {
    Says("LOOKOUTA",
         "The jigsaw in the music room's desk must show the same scene as the "
         "telescope in the direction it points now.");
    Says("JIGSAWA",
         "Click the desk in the music room to open it, and once more to look at the "
         "jigsaw.");
    Says("JIGSAWA",
         "Click a pile to turn to the next piece, and click a place on the board to "
         "lay the piece down or take it back.");
    Says("FISHA", "When the jigsaw is right, the board slides up and shows three digits.");
    auto* scope = dynamic_cast<TTelescopeRoom*>(World->FindRoom("SCOPE"));
    ASSERT_NE(scope, nullptr);
    // The player looked, and left the telescope turned to its third view.
    World->Pack->SetDucats(1);
    GoTo("LOOKOUT");
    ClickBox("COINBOX");
    Walk("SCOPE", "SCOPE");
    ClickBox("RIGHT");
    ClickBox("RIGHT");
    Later(5);
    std::vector<uint8_t> seen;
    for (int s = 0; s < TTelescopeRoom::kStrips; ++s) seen.push_back(StripVariant(*scope, s));
    Walk("BACK", "LOOKOUT");

    World->SetFlag(wfYuleSpelled);
    GoTo("GREAT_HALL1");
    ClickBox("DOOR");
    Walk("DOOR", "MUSIC");
    ClickBox("DESK");
    EXPECT_EQ(game->RoomID(), "MUSIC");
    Walk("DESK", "JIGSAW");
    auto* jigsaw = dynamic_cast<TJigsawRoom*>(World->CurrentRoom);
    ASSERT_NE(jigsaw, nullptr);
    // A pile turns to its next piece; a place takes the piece and gives it back.
    const uint8_t second = jigsaw->Deck(0, 1);
    ClickBox("D1");
    EXPECT_EQ(jigsaw->Deck(0, 0), second);
    ClickBox("B1");
    EXPECT_EQ(jigsaw->Placed[0], second);
    ClickBox("B1");
    EXPECT_EQ(jigsaw->Placed[0], TJigsawRoom::kEmpty);
    EXPECT_EQ(jigsaw->Deck(0, 0), second);
    for (int c = 0; c < TJigsawRoom::kCells; ++c) {
        const std::string n = std::to_string(c + 1);
        for (int turns = 0; turns < 4 && jigsaw->Deck(c, 0) != seen[c]; ++turns) ClickBox("D" + n);
        ASSERT_EQ(jigsaw->Deck(c, 0), seen[c]);
        ClickBox("B" + n);
    }
    EXPECT_TRUE(World->HasFlag(wfJigsawSolved));
    const QImage board = game->Grab();
    EXPECT_TRUE(WaitFor([&] { return jigsaw->TrayRise == TJigsawRoom::kTrayHeight; }, 200));
    // The tray with its three digits now shows where the board stood.
    EXPECT_GT(Changed(board, game->Grab(), TRect{186, 105, 329, 169}), 2000);
}

// ---------------------------------------------------------------- fair

// THINGCOUPON: the cuckoo clock won at the midway booth sells back to the curio shop for half
// its price.
TEST_F(HintPageGameTest, ThingcouponTheMidwaysClockSellsForHalf) {
    Says("THINGCOUPON",
         "Curios, like the cuckoo clock from the midway booth, can be sold back to "
         "the curio shop for half their price.");
    GoTo("MIDWAY");
    for (const char* s : {"S1", "S2", "S4", "S3", "S2", "S5", "N3", "N5", "N1", "N4"}) ClickBox(s);
    ASSERT_TRUE(World->PackHas("C"));

    World->Pack->SetDucats(0);
    GoTo("CURIO");
    ClickInPack("C");
    EXPECT_FALSE(World->PackHas("C"));
    const int paid = World->Pack->Ducats;
    // Bought back, it costs twice what it brought.
    World->Pack->SetDucats(2 * paid);
    ClickBox("CCASE");
    ClickBox("BUY");
    EXPECT_TRUE(World->PackHas("C"));
    EXPECT_EQ(World->Pack->Ducats, 0);
}

// ---------------------------------------------------------------- things

// THINGKEYS: the cave's key opens the tunnels' trap door, the library's small key the study's box.
TEST_F(HintPageGameTest, ThingkeysTheTwoKeysOpenTheTrapDoorAndTheBox) {
    Says("THINGKEYS",
         "The key from under the cave's doormat opens the trap door in the tunnels. "
         "The small key from the library opens the box in the study.");
    World->SetLight(true);
    GoTo("CAVE");
    ClickBox("MAT");
    ClickBox("KEY");
    ASSERT_TRUE(World->PackHas("KEY"));
    GoTo("T53");
    ClickBox("TRAP");
    EXPECT_FALSE(World->PackHas("KEY"));
    Walk("TRAP", "DEN53");

    GoTo("STUDY");
    ClickBox("BOX");
    EXPECT_EQ(Said(), "You will need a key to open this box.");
    Give<TBoxKey>("BOXKEY", "boxkey_i", TRect{0, 0, 41, 17});
    GoTo("STUDY");
    ClickBox("BOX");
    ClickBox("BOX");
    EXPECT_TRUE(World->PackHas("COUPON"));
}

// LANTERN: a click in the pack switches it; lit, it lights the cave, the tunnels and the den.
TEST_F(HintPageGameTest, LanternSwitchedOnItLightsTheCaveTheTunnelsAndTheDen) {
    Says("LANTERN",
         "Click the lantern in your pack to switch it on or off. It lights up the "
         "cave, the tunnels and the den.");
    Give<TLantern>("LANTERN", "lantern", TRect{0, 0, 26, 46});
    for (const char* room : {"CAVE", "T48", "DEN53"}) {
        SCOPED_TRACE(room);
        GoTo(room);
        ASSERT_FALSE(World->LanternLit());
        const QImage dark = game->Grab();
        ClickInPack("LANTERN");
        EXPECT_TRUE(World->LanternLit());
        game->Ticks(2);
        EXPECT_GT(Changed(dark, game->Grab(), TRect{0, 0, 512, 320}), 512 * 320 / 4);
        ClickInPack("LANTERN");
    }
}

// THINGSACK: the sack wiggles with the bar after a walk, a click takes it out, and the bar goes
// into the translocation device.
TEST_F(HintPageGameTest, ThingsackTheWigglingSackGivesTheBarForTheDevice) {
    Says("THINGSACK",
         "When the sack wiggles, click it: out come the things put into it. The bar "
         "belongs in the translocation device");
    World->SetLight(true);
    GoTo("DEN53");
    auto* den = dynamic_cast<TDenRoom*>(World->CurrentRoom);
    ASSERT_NE(den, nullptr);
    for (int i = 0; i < 6; ++i) ClickBox("MOVE");
    auto* sack = dynamic_cast<TSantaSack*>(World->Pack->Find("SANTASACK"));
    ASSERT_NE(sack, nullptr);
    EXPECT_FALSE(sack->IsWiggling());
    Walk("LADDER", "T53");
    GoTo("CAVE_LOBBY");
    EXPECT_TRUE(sack->IsWiggling());
    ClickInPack("SANTASACK");
    EXPECT_TRUE(World->PackHas("BAR"));
    EXPECT_FALSE(sack->IsWiggling());
    GoTo("TDIL1");
    ClickInPack("BAR");
    EXPECT_FALSE(World->PackHas("BAR"));
    EXPECT_EQ(dynamic_cast<TTDILRoom*>(World->CurrentRoom)->BarState(), 1);
}

}  // namespace
