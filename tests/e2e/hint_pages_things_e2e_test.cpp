// The hint browser's pages of the things a player carries and of the shops and the quiz show that
// pay and take money, each done from a game the story's play-through saved, by clicks on the view
// and the pack through the real window, reading the purse's label and the message area as a
// player does. Each walk first checks that its page still says the words it acts on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/items.h"
#include "engine/pack.h"
#include "hint_walk.h"

namespace {

using e2e::PageSays;

class HintPageThingsTest : public e2e::HintWalkTest {
  protected:
    // From the theatre's stage through the curtain to the quiz show, played until a game is won;
    // back on the stage.
    void WinQuiz() {
        Walk("CURTAIN", "HALL");
        WinAQuizGame();
    }
    // From Main Street with 32 ducats: four quiz wins at a ducat each (a lost game pays
    // nothing) make the 36 that the arrow costs in the curio shop, where the assistant chats and
    // the arrow is bought; in the shop.
    void WinUpToTheArrow() {
        Walk("OFFICE", "OFFICE");
        Walk("CURTAIN", "STUDIO");
        for (int win = 1; win <= 4; ++win) {
            ASSERT_NO_FATAL_FAILURE(WinQuiz());
            ASSERT_EQ(Purse(), std::to_string(32 + win) + " ducats");
        }
        Walk("OFFICE", "OFFICE");
        Walk("DOOR", "MAINSTREET");
        Walk("CURIO", "CURIO");
        ClickBox("CLERK");
        EXPECT_TRUE(Enabled("SPEECH"));
        ClickBox("SPEECH");
        ClickBox("ACASE");
        ClickBox("BUY");
    }
    // How many pixels of the carried thing ID's picture in the pack change over six seconds.
    int PackMoves(const std::string& ID) {
        auto* thing = dynamic_cast<TInvThing*>(World->Pack->Find(ID));
        EXPECT_NE(thing, nullptr) << ID;
        if (!thing) return 0;
        int changed = 0;
        QImage before = game->Grab();
        for (int i = 0; i < 60; ++i) {
            game->Ticks(2);
            const QImage after = game->Grab();
            for (int y = 0; y < thing->ScaledHeight(); ++y)
                for (int x = 0; x < thing->ScaledWidth(); ++x)
                    changed +=
                        game->PackPixel(before, thing->Position.X + x, thing->Position.Y + y) !=
                        game->PackPixel(after, thing->Position.X + x, thing->Position.Y + y);
            before = after;
        }
        return changed;
    }
};

// QUIZ, QUIZA: on Main Street with the sack: the manager's invitation, the two curtains, four
// right answers; the first win gives the castle pass, the next one a ducat.
TEST_F(HintPageThingsTest, TheQuizShowIsReachedThroughTheCurtainsAndPaysItsPrizes) {
    ASSERT_TRUE(PageSays("QUIZ", "Click the manager in the theatre office: he invites you"));
    ASSERT_TRUE(PageSays("QUIZ",
                         "Go through the red curtain beside him into the theatre, and "
                         "through the red curtain on its stage to the quiz show."));
    ASSERT_TRUE(PageSays("QUIZ", "The first to get four right answers wins."));
    ASSERT_TRUE(PageSays("QUIZA", "Your first win earns a free pass"));
    ASSERT_TRUE(PageSays("QUIZA", "Later wins pay a ducat each."));
    FromStory("play_mainstreet");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    const std::string purse = Purse();
    Walk("OFFICE", "OFFICE");
    ClickBox("MANAGER");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    Walk("CURTAIN", "STUDIO");
    WinQuiz();
    EXPECT_TRUE(World->PackHas("CPASS"));
    EXPECT_EQ(Purse(), purse);
    WinQuiz();
    EXPECT_EQ(Purse(), "3 ducats");
}

// QUIZA: with the sack, the boots, the bell and the midway's prize found and the clock sold, a
// win tops the purse up for the cab; later wins pay a ducat; a curio bought and carried, a win
// pays one ducat only; sold again, the next win tops up once more.
TEST_F(HintPageThingsTest, QuizaWithEveryMagicThingFoundAWinTopsUpThePurseForTheCab) {
    ASSERT_TRUE(PageSays("QUIZA",
                         "Once you have found the sack, the boots and the bell and won "
                         "the prize of the midway booth, a win tops up your purse for "
                         "the cab ride, as long as you carry no curio to sell."));
    ASSERT_TRUE(PageSays("QUIZA", "Later wins pay a ducat each."));
    FromStory("play_cabfare");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    ASSERT_EQ(Purse(), "32 ducats");  // the last win of the play-through topped it up
    ASSERT_NO_FATAL_FAILURE(WinUpToTheArrow());
    ASSERT_TRUE(World->PackHas("A"));
    EXPECT_EQ(Purse(), "0 ducats");
    // A curio to sell: one ducat only.
    Walk("OUT", "MAINSTREET");
    Walk("OFFICE", "OFFICE");
    Walk("CURTAIN", "STUDIO");
    WinQuiz();
    EXPECT_EQ(Purse(), "1 ducat");
    // Sold, the next win tops the purse up for the cab again.
    Walk("OFFICE", "OFFICE");
    Walk("DOOR", "MAINSTREET");
    Walk("CURIO", "CURIO");
    ClickInPack("A");
    EXPECT_EQ(Purse(), "19 ducats");
    Walk("OUT", "MAINSTREET");
    Walk("OFFICE", "OFFICE");
    Walk("CURTAIN", "STUDIO");
    WinQuiz();
    EXPECT_EQ(Purse(), "32 ducats");
}

// CURIO, DUCATS: a curio looked at and bought, and sold back for half its price; the assistant
// chats when clicked.
TEST_F(HintPageThingsTest, TheCurioShopSellsAndBuysBackForHalf) {
    ASSERT_TRUE(PageSays("CURIO",
                         "Click a display to look at a curio, and its BUY button to buy "
                         "it."));
    ASSERT_TRUE(PageSays("CURIO", "click a curio in your pack here to sell it"));
    FromStory("play_cabfare");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    ASSERT_EQ(Purse(), "32 ducats");
    ASSERT_NO_FATAL_FAILURE(WinUpToTheArrow());
    ASSERT_TRUE(World->PackHas("A"));
    EXPECT_EQ(Purse(), "0 ducats");
    ClickInPack("A");
    EXPECT_FALSE(World->PackHas("A"));
    EXPECT_NE(Said().find("18"), std::string::npos) << Said();
    EXPECT_EQ(Purse(), "18 ducats");
}

// THINGCOUPON, DUCATS: the cuckoo clock won at the midway booth sells to the curio shop for half
// its price, 30 ducats.
TEST_F(HintPageThingsTest, ThingcouponTheMidwaysClockSellsForHalf) {
    ASSERT_TRUE(PageSays("THINGCOUPON",
                         "Curios, like the cuckoo clock from the midway booth, can be sold "
                         "back to the curio shop for half their price."));
    ASSERT_TRUE(PageSays("DUCATS", "the cuckoo clock from the midway booth fetches 30 ducats!"));
    FromStory("play_coupon");
    ASSERT_EQ(game->RoomID(), "STUDY");
    ASSERT_TRUE(World->PackHas("C"));
    ASSERT_EQ(Purse(), "0 ducats");
    Walk("OUT", "HOUSE");
    Walk("BACK", "MAINSTREET");
    Walk("CURIO", "CURIO");
    ClickInPack("C");
    EXPECT_FALSE(World->PackHas("C"));
    EXPECT_NE(Said().find("30"), std::string::npos) << Said();
    EXPECT_EQ(Purse(), "30 ducats");
    // Back on its display, it costs twice what it brought.
    ClickBox("CCASE");
    ClickBox("BUY");
    EXPECT_FALSE(World->PackHas("C"));
    EXPECT_EQ(Purse(), "30 ducats");
}

// THINGKEYS: the cave's key opens the tunnels' trap door.
TEST_F(HintPageThingsTest, ThingkeysTheCavesKeyOpensTheTrapDoor) {
    ASSERT_TRUE(PageSays("THINGKEYS",
                         "The key from under the cave's doormat opens the trap door in the "
                         "tunnels."));
    FromStory("play_cave");
    ASSERT_EQ(game->RoomID(), "CAVE");
    ASSERT_TRUE(World->PackHas("KEY"));
    Walk("TUNNEL", "T48");
    Tunnels({"T38", "T28", "T27", "T26", "T36", "T46", "T45", "T44", "T54", "T53"});
    ClickBox("TRAP");
    EXPECT_FALSE(World->PackHas("KEY"));
    Walk("TRAP", "DEN53");
}

// THINGKEYS: the library's small key opens the study's box, out of the rat maze.
TEST_F(HintPageThingsTest, ThingkeysTheLibrarysSmallKeyOpensTheStudysBox) {
    ASSERT_TRUE(
        PageSays("THINGKEYS", "The small key from the library opens the box in the study."));
    FromStory("play_study");
    ASSERT_EQ(game->RoomID(), "STUDY");
    ASSERT_TRUE(World->PackHas("BOXKEY"));
    ClickBox("BOX");
    ClickBox("BOX");
    EXPECT_TRUE(World->PackHas("COUPON"));
}

// LANTERN: a click in the pack switches it; lit, it lights the den, the tunnels and the cave.
TEST_F(HintPageThingsTest, LanternSwitchedOnItLightsTheCaveTheTunnelsAndTheDen) {
    ASSERT_TRUE(PageSays("LANTERN",
                         "Click the lantern in your pack to switch it on or off. It lights up "
                         "the cave, the tunnels and the den."));
    FromStory("play_den_sack");
    ASSERT_EQ(game->RoomID(), "DEN53");
    const std::vector<std::pair<std::string, std::vector<std::string>>> rooms = {
        {"DEN53", {}},
        {"T53", {}},
        {"CAVE", {"T54", "T44", "T45", "T46", "T36", "T26", "T27", "T28", "T38", "T48", "CAVE"}}};
    for (const auto& [room, way] : rooms) {
        SCOPED_TRACE(room);
        if (room == "T53") Walk("LADDER", "T53");
        Tunnels(way);
        ASSERT_EQ(game->RoomID(), room);
        const QImage lit = game->Grab();
        ClickInPack("LANTERN");
        game->Ticks(2);
        const QImage dark = game->Grab();
        EXPECT_GT(Changed(lit, dark, TRect{0, 0, 512, 320}), 512 * 320 / 4);
        ClickInPack("LANTERN");
        game->Ticks(2);
        EXPECT_GT(Changed(dark, game->Grab(), TRect{0, 0, 512, 320}), 512 * 320 / 4);
    }
}

// THINGSACK: the sack wiggles with the bar after a walk, a click takes it out, and the bar goes
// into the translocation device.
TEST_F(HintPageThingsTest, ThingsackTheWigglingSackGivesTheBarForTheDevice) {
    ASSERT_TRUE(PageSays("THINGSACK",
                         "When the sack wiggles, click it: out come the things put into it. The "
                         "bar belongs in the translocation device"));
    FromStory("play_den_sack");
    ASSERT_EQ(game->RoomID(), "DEN53");
    EXPECT_EQ(PackMoves("SANTASACK"), 0);
    Walk("LADDER", "T53");
    Tunnels({"T54", "T44", "T45", "T46", "T36", "T26", "T27", "T28", "T38", "T48", "CAVE"});
    Walk("LIFT", "CAVE_LOBBY");
    EXPECT_GT(PackMoves("SANTASACK"), 0);
    ClickInPack("SANTASACK");
    ASSERT_TRUE(World->PackHas("BAR"));
    EXPECT_EQ(PackMoves("SANTASACK"), 0);
    ASSERT_NO_FATAL_FAILURE(RideTheElevator(3, 1, "MACHINE_LOBBY"));
    Walk("DOORWAY", "TDIL1");
    const QImage before = game->Grab();
    ClickInPack("BAR");
    EXPECT_FALSE(World->PackHas("BAR"));
    game->Ticks(2);
    EXPECT_GT(Changed(before, game->Grab(), TRect{0, 0, 512, 320}), 0);
}

}  // namespace
