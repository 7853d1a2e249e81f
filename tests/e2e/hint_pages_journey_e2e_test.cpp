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
#include "content/garden_fair/fair_room.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/jigsaw_room.h"
#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "content/journey/cabin_room.h"
#include "content/journey/mountain_room.h"
#include "content/journey/sky_room.h"
#include "content/puzzle/puzzle_room.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "content/railway/platform_room.h"
#include "content/town/rat_maze.h"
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

    // How many of a thing the pack holds.
    static int Count(const std::string& ID) {
        int n = 0;
        for (TQemNode* t = World->Pack->Head; t; t = t->Next)
            n += static_cast<TIDNode*>(t)->ID == ID;
        return n;
    }
    // How many pixels of the view's rectangle R differ between two pictures of the window.
    int Changed(const QImage& Before, const QImage& After, const TRect& R) {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += game->ViewPixel(Before, x, y) != game->ViewPixel(After, x, y);
        return n;
    }

    // The colour a player names, of the view's pixels in R: 'B' blue, 'R' red, 'Y' yellow, by
    // the most pixels of a clear such colour; '?' when none shows.
    char ColourIn(const QImage& Shown, const TRect& R) {
        std::map<char, int> votes;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x) {
                if (x < 0 || y < 0 || x >= 512 || y >= 320) continue;
                const QColor c(game->ViewPixel(Shown, x, y));
                if (c.saturation() < 150 || c.value() < 150) continue;
                const int hue = c.hue();
                if (hue < 15 || hue > 345)
                    ++votes['R'];
                else if (hue > 40 && hue < 65)
                    ++votes['Y'];
                else if (hue > 195 && hue < 235)
                    ++votes['B'];
            }
        char best = '?';
        int most = 0;
        for (const auto& [colour, n] : votes)
            if (n > most) best = colour, most = n;
        return most >= 6 ? best : '?';
    }
    // The colour of the knob of lever I (1..6) of the gate shown, as the view shows it now.
    char Knob(int I) {
        const TFrameSet* lever = World->CurrentRoom->FrameSets.FindOrRaise("L" + std::to_string(I));
        const TRect r{lever->Pos.X, lever->Pos.Y, lever->Pos.X + 9, lever->Pos.Y + 64};
        return ColourIn(game->Grab(), r);
    }
    // Pulls lever I of the gate shown until its knob shows Colour.
    void PullTo(int I, char Colour) {
        for (int pulls = 0; pulls < 4 && Knob(I) != Colour; ++pulls)
            ClickBox("L" + std::to_string(I));
        ASSERT_EQ(Knob(I), Colour) << "lever " << I;
    }

    // A click on a hot spot that waits one tick, for the long walks.
    void Tap(const std::string& ID) {
        THitBox* box = World->CurrentRoom->FindHitBox(ID);
        ASSERT_NE(box, nullptr) << ID << " in " << game->RoomID();
        ASSERT_FALSE(box->Disabled) << ID << " in " << game->RoomID();
        const TPoint c = Centre(box->Bounds);
        const QPoint p = game->OnScreen(game->ViewOrigin() + QPoint(c.X, c.Y));
        QTest::mouseMove(game->Window(), p);
        QTest::mouseClick(game->Window(), Qt::LeftButton, Qt::NoModifier, p);
    }

    // Waits until the platform's train stands with its doors open, boards it and presses STOP,
    // or lets the ride run its course; the ride must end on the platform To.
    void Ride(const std::string& To, bool PressStop) {
        auto* platform = dynamic_cast<TPlatformRoom*>(World->CurrentRoom);
        ASSERT_NE(platform, nullptr) << game->RoomID();
        for (int i = 0; i < 200 && platform->DoorState != 0; ++i) Later(5);
        ASSERT_EQ(platform->DoorState, 0);
        Walk("TRAIN", "TRAIN");
        if (PressStop) {
            game->Ticks(10);
            ClickBox("EXIT");
        }
        for (int i = 0; i < 200 && game->RoomID() == "TRAIN"; ++i) Later(5);
        ASSERT_EQ(game->RoomID(), To);
    }

    // Rings the bell carried in the pack.
    void RingBell() { ClickInPack("BELL"); }
};

// ---------------------------------------------------------------- railway

// RAIL, THINGPASS: every turnstile wants the rail pass and lets its holder through, and the snack
// machines sell cheese balls for a ducat, taken from the tray.
TEST_F(HintPageGameTest, RailTheTurnstilesWantTheRailPassAndTheMachinesSellCheese) {
    Says("RAIL", "The turnstiles only let you through with a rail pass.");
    Says("RAIL",
         "The snack machines at North Terminus and Main Street sell cheese balls and "
         "snacks for a ducat: take what you bought from the tray.");
    Says("THINGPASS", "The rail pass lets you through the turnstiles at every station.");
    GoTo("MAIN_STN");
    ClickBox("PLATFORM1");
    EXPECT_EQ(game->RoomID(), "MAIN_STN");

    // The pass lies in the tunnels by North Terminus.
    World->SetLight(true);
    GoTo("T66");
    ClickBox("RAILPASS");
    ASSERT_TRUE(World->PackHas("RAILPASS"));
    const std::vector<std::pair<std::string, std::vector<std::string>>> halls = {
        {"FOREST_STN", {"FOREST_PFM"}},
        {"NT_STN", {"NT_PFM_E", "NT_PFM_W"}},
        {"MAIN_STN", {"MAIN_PFM_E", "MAIN_PFM_W"}},
        {"FAIR_STN", {"FAIR_PFM"}}};
    for (const auto& [hall, platforms] : halls)
        for (size_t i = 0; i < platforms.size(); ++i) {
            GoTo(hall);
            Walk("PLATFORM" + std::to_string(i + 1), platforms[i]);
        }

    for (const char* hall : {"NT_STN", "MAIN_STN"}) {
        World->Pack->SetDucats(1);
        GoTo(hall);
        ClickBox("S1");
        EXPECT_EQ(World->Pack->Ducats, 0) << hall;
        ClickBox("SNACK");
        EXPECT_EQ(Count("CHEESE"), 3) << hall;
        // One bag at a time: no more cheese balls while any is carried.
        World->Pack->SetDucats(1);
        ClickBox("S1");
        EXPECT_EQ(World->Pack->Ducats, 1) << hall;
        // The three balls are used up in the rat maze before the next bag.
        for (TQemNode* t = World->Pack->Head; t;) {
            TQemNode* next = t->Next;
            if (static_cast<TIDNode*>(t)->ID == "CHEESE") static_cast<TThing*>(t)->UseUp();
            t = next;
        }
        game->Ticks(2);
    }
}

// RAILA: the hall says where each turnstile's trains go; STOP ends the ride at the next station,
// and the train from the platform arrived at rides on.
TEST_F(HintPageGameTest, RailaTheTrainStopsAtTheNextStationAndRidesOnFromThere) {
    Says("RAILA",
         "the hall tells you where its trains go. Click the train while its doors are "
         "open.");
    Says("RAILA",
         "The train stops at the next station (press STOP to get there sooner). To ride "
         "on, board the next train from the platform you arrive at.");
    World->SetFlag(wfTunnelEvent);
    GoTo("MAIN_STN");
    EXPECT_NE(World->CurrentRoom->EntryText.value_or("").find(
                  "The middle turnstile leads to the trains for Fairtown, the left one to the "
                  "trains for North Terminus."),
              std::string::npos);
    Walk("PLATFORM2", "MAIN_PFM_W");  // the left one, to North Terminus
    Ride("NT_PFM_W", true);
    Ride("FOREST_PFM", false);
    Walk("STATION", "FOREST_STN");
}

// ---------------------------------------------------------------- forest

// FOREST, FORESTA: the way to the fuse and the castle road, by lefts and rights that turn with the
// way the player came in.
TEST_F(HintPageGameTest, ForestaTheFuseInMossyGroveAndTheCastleRoad) {
    Says("FORESTA", "Mossy Grove holds an electrical fuse: take it");
    Says("FORESTA", "From Badger Lane go left at Owl Junction, then right at Squirrel Junction.");
    Says("FORESTA", "Left at Squirrel Junction is the Castle Road.");
    Says("FOREST", "At a junction, left and right depend on the way you came in");
    // Where the player is, as the info line says on the way in.
    auto at = [](const std::string& Place) {
        return World->CurrentRoom->EntryText.value_or("") ==
               "This is " + Place + " in the Forest of Arden.";
    };
    GoTo("FOREST");
    Walk("PATH", "F30");
    EXPECT_TRUE(at("Badger Lane"));
    Walk("GO", "F31");
    EXPECT_TRUE(at("Owl Junction"));
    ClickBox("LEFT");
    Walk("GO", "F34");
    EXPECT_TRUE(at("Squirrel Junction"));
    ClickBox("RIGHT");
    EXPECT_TRUE(at("Mossy Grove"));
    ClickBox("FUSE");
    EXPECT_TRUE(World->PackHas("FUSE"));
    // Back at Squirrel Junction from the grove, left and right have turned with the way in.
    Walk("BACK", "F34");
    ClickBox("RIGHT");
    EXPECT_TRUE(at("Castle Road")) << "right from the grove's side";
    Walk("BACK", "F34");
    ClickBox("RIGHT");
    EXPECT_TRUE(at("Fox Trail"));
    Walk("BACK", "F34");
    ClickBox("LEFT");
    EXPECT_TRUE(at("Castle Road"));
    Walk("GO", "CASTLEGATE");
}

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

// BELL: chestnuts bought bag by bag change nothing; the prize-winner's coupon sends the vendor
// home.
TEST_F(HintPageGameTest, BellBagsOfChestnutsDoNotSendTheVendorHomeTheCouponDoes) {
    Says("BELL", "the chestnut vendor will not let you touch it while he is working.");
    Says("BELL", "Buying his chestnuts bag by bag will not do it");
    Says("BELL", "coupon");
    World->Pack->SetDucats(19);
    GoTo("FAIR");
    auto* fair = dynamic_cast<TFairRoom*>(World->CurrentRoom);
    ASSERT_NE(fair, nullptr);
    for (int bag = 0; bag < 19; ++bag) {
        ClickBox("NUTS");
        Later(60);
    }
    EXPECT_EQ(World->Pack->Ducats, 0);
    EXPECT_TRUE(fair->VendorPresent);
    ClickBox("BELL");
    EXPECT_FALSE(World->PackHas("BELL"));

    // The coupon from the study.
    Give<TCoupon>("COUPON", "coupon_i", TRect{0, 0, 55, 41});
    ClickInPack("COUPON");
    Later(4);
    EXPECT_EQ(fair->VendorStep, 0);
    ASSERT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    EXPECT_FALSE(fair->VendorPresent);
}

// BELLA: the coupon clicked in the pack at the stand, a click on his balloon, and the bell.
TEST_F(HintPageGameTest, BellaTheCouponAtTheStandThenTheBalloonThenTheBell) {
    Says("BELLA",
         "Give the vendor the chestnut coupon from the box in the study: click it in "
         "your pack at his stand. He gives his chestnuts away; click his speech balloon, "
         "and he goes home. Now click the bell to take it.");
    Give<TBoxKey>("BOXKEY", "boxkey_i", TRect{0, 0, 41, 17});
    GoTo("STUDY");
    ClickBox("BOX");
    ClickBox("BOX");
    ASSERT_TRUE(World->PackHas("COUPON"));
    GoTo("FAIR");
    Later(60);
    ClickInPack("COUPON");
    Later(4);
    ClickBox("SPEECH");
    ClickBox("BELL");
    EXPECT_TRUE(World->PackHas("BELL"));
    EXPECT_TRUE(World->HasFlag(wfBellFound));
}

// MIDWAY, MIDWAYA, MIDWAYB, THINGCOUPON: a letter changes places with the one before it; the
// page's clicks spell SILENT NIGHT and win the cuckoo clock, which the curio shop buys back for
// half its price.
TEST_F(HintPageGameTest, MidwayTheClicksSpellSilentNightAndTheClockSellsForHalf) {
    Says("MIDWAY",
         "Clicking a letter makes it change places with the letter before it (the "
         "first letter swaps with the last).");
    Says("MIDWAYA", "TINSEL THING becomes SILENT NIGHT.");
    Says("MIDWAYB",
         "In the first word click letters 1, 2, 4, 3, 2, 5. In the second word click "
         "letters 3, 5, 1, 4. Your prize is a cuckoo clock.");
    Says("THINGCOUPON",
         "Curios, like the cuckoo clock from the midway booth, can be sold back to "
         "the curio shop for half their price.");
    GoTo("MIDWAY");
    auto* midway = dynamic_cast<TMidwayRoom*>(World->CurrentRoom);
    ASSERT_NE(midway, nullptr);
    ClickBox("S2");
    EXPECT_EQ(midway->LeftWord, "ITNSEL");
    ClickBox("S2");
    ClickBox("S1");
    EXPECT_EQ(midway->LeftWord, "LINSET");
    ClickBox("S1");
    ASSERT_EQ(midway->LeftWord, "TINSEL");
    for (const char* s : {"S1", "S2", "S4", "S3", "S2", "S5"}) ClickBox(s);
    EXPECT_EQ(midway->LeftWord, "SILENT");
    for (const char* s : {"N3", "N5", "N1", "N4"}) ClickBox(s);
    EXPECT_EQ(midway->RightWord, "NIGHT");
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

// FISH, FISHB: a ball, then a fish while it leaps; one more than each digit of the code names the
// fish to hit, in order, and the shoehorn is taken from the prizes.
TEST_F(HintPageGameTest, FishbTheCodesDigitsPlusOneNameTheFishAndWinTheShoehorn) {
    Says("FISH", "Click a ball, then click a fish while it leaps out of the water.");
    Says("FISHB",
         "The fish are numbered from 1 to 9. Add one to each digit of the code: that is "
         "the fish to hit with the first, second and third ball.");
    Says("FISHB",
         "Hit them in order, and the shoehorn stands among the prizes: click it to take "
         "it!");
    World->SetFlag(wfJigsawSolved);
    World->FishCode = 8 * 81 + 0 * 9 + 5;  // the tray shows 8, 0, 5
    const int digits[3] = {8, 0, 5};
    GoTo("FISH");
    auto* fish = dynamic_cast<TFishRoom*>(World->CurrentRoom);
    ASSERT_NE(fish, nullptr);
    for (int i = 0; i < 3; ++i) {
        ClickBox("B" + std::to_string(i + 1));
        const int n = digits[i] + 1;
        for (int ticks = 0; fish->FishPos[n] != 1 && ticks < 400; ++ticks) game->Ticks(1);
        ASSERT_EQ(fish->FishPos[n], 1);
        ClickBox("F" + std::to_string(n));
        EXPECT_EQ(Said(), i < 2 ? "Good shot!" : "You're a winner!");
    }
    ASSERT_EQ(fish->Prize[1], TFishRoom::kShoehorn);
    ClickBox("W1");
    EXPECT_TRUE(World->PackHas("SHOEHORN"));
}

// ---------------------------------------------------------------- castle

// OUTGATE, OUTGATEA: each pull changes a knob's colour; the portcullis stays down until all six
// knobs are right, then rises: blue, red, yellow, blue, yellow, red.
TEST_F(HintPageGameTest, OutgateTheKnobsChangeColourAndAllSixRaiseThePortcullis) {
    Says("OUTGATE", "blue at the top, red in the middle, yellow at the bottom.");
    Says("OUTGATE", "Each pull moves a knob one step, so watch its colour change.");
    Says("OUTGATE",
         "The portcullis stays down until all six knobs show the right colours at the "
         "same time");
    Says("OUTGATEA",
         "the knobs must be blue, red, yellow, blue, yellow, red: leave levers 1 and 4 "
         "at the top, pull levers 2 and 6 once, and pull levers 3 and 5 twice. Walk "
         "through when the gate is up.");
    GoTo("CASTLEGATE");
    auto* gate = dynamic_cast<TOutGateRoom*>(World->CurrentRoom);
    ASSERT_NE(gate, nullptr);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Knob(i), 'B') << "lever " << i << " at the top";
    // On the right way each pull shows in the knob, and the portcullis stays down.
    const int pulls[6] = {0, 1, 2, 0, 2, 1};
    const char colours[3] = {'B', 'R', 'Y'};
    int pulled = 0;
    for (int i = 6; i >= 2; --i)
        for (int p = 0; p < pulls[i - 1]; ++p) {
            ClickBox("L" + std::to_string(i));
            EXPECT_EQ(Knob(i), colours[p + 1]) << "lever " << i << " pulled " << p + 1;
            if (++pulled == 6) break;  // the last one raises it
            Later(25);
            EXPECT_EQ(gate->GatePercent, 0) << "after " << pulled << " pulls";
            EXPECT_FALSE(Enabled("GATE"));
        }
    const std::string wanted = "BRYBYR";
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Knob(i), wanted[i - 1]) << "lever " << i;
    ASSERT_TRUE(WaitFor([&] { return gate->GateOpen; }, 60));
    Walk("GATE", "INNERGATE");
    // Any order does it: five right and one wrong keep it shut.
    Walk("BACK", "CASTLEGATE");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Knob(i), 'B') << "lever " << i << " back at the top";
    for (int i = 1; i <= 5; ++i) PullTo(i, wanted[i - 1]);
    Later(25);
    EXPECT_EQ(gate->GatePercent, 0);
    PullTo(6, 'R');
    ASSERT_TRUE(WaitFor([&] { return gate->GateOpen; }, 60));
}

// INGATE, INGATEA: the birds read from left to right give each lever the colour of its bird.
TEST_F(HintPageGameTest, IngateaTheBirdsColoursFromLeftToRightOpenTheGate) {
    Says("INGATE", "The birds know it: look at where they sit, from left to right.");
    Says("INGATEA",
         "The six birds come in three pairs: red, blue and yellow, the colours of the "
         "lever knobs.");
    Says("INGATEA",
         "Read the birds from left to right (those in the tree too), and give each "
         "lever, from the left, the colour of its bird: blue at the top, red in the "
         "middle, yellow at the bottom.");
    GoTo("INNERGATE");
    auto* gate = dynamic_cast<TInGateRoom*>(World->CurrentRoom);
    ASSERT_NE(gate, nullptr);
    game->Ticks(3);
    // Where the birds sit, as the view shows them, from left to right.
    static const TPoint kPerches[11] = {{3, 276},   {51, 274},  {99, 274},  {147, 276},
                                        {198, 258}, {227, 211}, {275, 194}, {324, 205},
                                        {350, 258}, {399, 279}, {449, 280}};
    const QImage shown = game->Grab();
    std::string birds;
    for (const TPoint& p : kPerches) {
        const char c = ColourIn(shown, TRect{p.X + 14, p.Y + 19, p.X + 34, p.Y + 33});
        if (c != '?') birds += c;
    }
    ASSERT_EQ(birds.size(), 6u) << birds;
    for (char c : {'R', 'B', 'Y'}) EXPECT_EQ(std::count(birds.begin(), birds.end(), c), 2) << birds;
    for (int i = 1; i <= 6; ++i) PullTo(i, birds[i - 1]);
    ASSERT_TRUE(WaitFor([&] { return gate->GateOpen; }, 60));
    Walk("GATE", "DRAWBRIDGE");
}

// BRIDGE, BRIDGEA, THINGSACK: the bugle from the sack on Main Street, blown at the bridge each
// visit; the door opens on one click and leads in on the next, for the holder of the pass.
TEST_F(HintPageGameTest, BridgeaTheBugleFromTheSackLowersTheBridgeEachVisit) {
    Says("BRIDGEA",
         "Blow the bugle here: click it in your pack. The bugle comes out of Santa's "
         "sack after you walk onto Main Street with the sack. The bridge goes up again "
         "when you leave, so blow it each time.");
    Says("BRIDGEA",
         "When the bridge is down, click the castle door to open it and again to go "
         "in. It opens only if you carry the free pass from the quiz show.");
    Says("THINGSACK", "When the sack wiggles, click it: out come the things put into it.");
    Says("THINGSACK", "the bugle lowers the castle's drawbridge.");
    Says("THINGPASS", "The castle pass opens the castle door behind the drawbridge.");
    World->SetFlag(wfSackFound);
    World->SetFlag(wfBarTaken);
    auto* sack = Give<TSantaSack>("SANTASACK", "sack_i", TRect{0, 0, 60, 67});
    ASSERT_NE(sack, nullptr);
    GoTo("MAIN_STN");
    Walk("DOOR", "MAINSTREET");
    EXPECT_TRUE(sack->IsWiggling());
    ClickInPack("SANTASACK");
    ASSERT_TRUE(World->PackHas("BUGLE"));

    auto* bridge = dynamic_cast<TBridgeRoom*>(World->FindRoom("DRAWBRIDGE"));
    ASSERT_NE(bridge, nullptr);
    GoTo("DRAWBRIDGE");
    ClickInPack("BUGLE");
    Later(6);
    Later(6);
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
    EXPECT_FALSE(Enabled("BRIDGE"));  // no pass yet
    Walk("BACK", "INNERGATE");

    // With the pass from the quiz show.
    World->SetFlag(wfCastlePassWon);
    Give<TCastlePass>("CPASS", "cpass_i", TRect{0, 0, 45, 22});
    GoTo("DRAWBRIDGE");
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsUp);
    ClickInPack("BUGLE");
    Later(6);
    Later(6);
    ClickBox("BRIDGE");
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDoorOpen);
    Walk("BRIDGE", "GREAT_HALL1");
}

// HALLS, HALLSA, THINGFUSE: the switch does nothing without the fuse; in the utility room through
// the first hall's door the fuse goes in, and the switch lights both halls.
TEST_F(HintPageGameTest, HallsaTheFuseInTheUtilityRoomLightsBothHalls) {
    Says("HALLS", "The light switch does nothing.");
    Says("HALLSA",
         "The fuse from the Forest of Arden belongs in the fuse box of the utility "
         "room, through the door of the first great hall: click the fuse in your pack "
         "there. Then the switch turns on the light in both halls.");
    Says("THINGFUSE", "Use it in the castle's utility room to bring light to the great halls.");
    Give<TFuse>("FUSE", "fuse_i", TRect{0, 0, 42, 9});
    GoTo("GREAT_HALL1");
    auto* hall1 = dynamic_cast<TGreatHall1Room*>(World->CurrentRoom);
    ASSERT_NE(hall1, nullptr);
    ClickBox("SWITCH");
    EXPECT_FALSE(hall1->LightOn);
    ClickInPack("FUSE");  // not here
    EXPECT_TRUE(World->PackHas("FUSE"));
    Walk("UTILITY", "UTILITY");
    ClickInPack("FUSE");
    EXPECT_FALSE(World->PackHas("FUSE"));
    Walk("BACK", "GREAT_HALL1");
    const QImage dark = game->Grab();
    ClickBox("SWITCH");
    EXPECT_TRUE(hall1->LightOn);
    game->Ticks(2);
    EXPECT_GT(Changed(dark, game->Grab(), TRect{256, 27, 379, 240}), 500);
    Walk("HALL2", "GREAT_HALL2");
    EXPECT_TRUE(dynamic_cast<TGreatHall2Room*>(World->CurrentRoom)->LightOn);
}

// YULE, YULEA: a click changes a group's letter; YULE opens the door from a hall, and a second
// click goes through.
TEST_F(HintPageGameTest, YuleaYuleOpensTheHallDoorToTheMusicRoom) {
    Says("YULE", "Click a group to change its letter.");
    Says("YULEA",
         "Make the four groups spell YULE. Then click the door from a great hall to the "
         "music room: it opens, and a second click takes you through.");
    World->SetFlag(wfFuseInstalled);
    GoTo("GREAT_HALL2");
    Walk("TREE", "YULETREE");
    auto* yule = dynamic_cast<TYuleRoom*>(World->CurrentRoom);
    ASSERT_NE(yule, nullptr);
    const std::string before = yule->Word;
    ClickBox("1");
    EXPECT_NE(yule->Word[0], before[0]);
    for (int group = 0; group < 4; ++group)
        for (int t = 0; t < 8 && yule->Word[group] != "YULE"[group]; ++t)
            ClickBox(std::to_string(group + 1));
    ASSERT_EQ(yule->Word, "YULE");
    Walk("BACK", "GREAT_HALL2");
    ClickBox("DOOR");
    EXPECT_EQ(game->RoomID(), "GREAT_HALL2");
    Walk("DOOR", "MUSIC");
}

// MUSIC, MUSICA: unwound the gramophone does nothing; the crank, then the red button, play the
// tune, and the door to the maze opens. The desk opens too.
TEST_F(HintPageGameTest, MusicaTheCrankThenTheButtonOpenTheDoorToTheMaze) {
    Says("MUSIC",
         "The old gramophone needs winding before it plays. And have you looked in the "
         "desk?");
    Says("MUSICA",
         "Turn the crank, then press the red button. When the twelve-days tune plays, "
         "the door to the twelve-days maze opens.");
    World->SetFlag(wfYuleSpelled);
    GoTo("GREAT_HALL1");
    ClickBox("DOOR");
    Walk("DOOR", "MUSIC");
    EXPECT_FALSE(Enabled("DOOR"));
    ClickBox("BUTTON");
    EXPECT_EQ(Said(), "The gramophone does not respond.");
    ClickBox("CRANK");
    ClickBox("BUTTON");
    auto* music = dynamic_cast<TMusicRoom*>(World->CurrentRoom);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Enabled("DOOR"); }, 40));
    EXPECT_EQ(music->PlayStep, 3);
    Walk("DOOR", "12DAYS");
}

// DAYS, DAYSA: one hand on the wall, either hand, from the music room's end to the garden's door,
// which appears in front of the player and is clicked.
TEST_F(HintPageGameTest, DaysaOneHandOnTheWallFindsTheGarden) {
    Says("DAYS", "At an end a door appears in front of you: click it.");
    Says("DAYSA",
         "Keep one hand on the wall: always take the opening on the same side, left or "
         "right, and you will reach the castle garden in the end. Wait for the door to "
         "appear, then click it.");
    for (const bool leftHand : {true, false}) {
        SCOPED_TRACE(leftHand ? "left hand" : "right hand");
        GoTo("12DAYS");
        auto* days = dynamic_cast<TDaysRoom*>(World->CurrentRoom);
        ASSERT_NE(days, nullptr);
        const std::string hand = leftHand ? "T90L" : "T90R", other = leftHand ? "T90R" : "T90L";
        int clicks = 0;
        while (days->ExitKind == 0 && clicks < 400) {
            if (Enabled(hand)) {
                Tap(hand);
                ++clicks;
                if (days->ExitKind) break;
                Tap("AHEAD");
            } else if (Enabled("AHEAD")) {
                Tap("AHEAD");
            } else if (Enabled(other)) {
                Tap(other);
                ++clicks;
                if (days->ExitKind) break;
                Tap("AHEAD");
            } else {
                Tap(Enabled("T180L") ? "T180L" : "T180R");
            }
            ++clicks;
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(days->ExitKind, 2) << "after " << clicks << " clicks";
        ASSERT_TRUE(WaitFor([&] { return Enabled("EXIT"); }, 20));
        Walk("EXIT", "GARDEN");
    }
}

// GARDENA, THINGFILE: the bench's puzzle and the shed's file, and the file cuts the museum
// chest's padlock (the walk of the sliding tiles below shows the solved puzzle's map).
TEST_F(HintPageGameTest, GardenaThePuzzleAndTheFileAndWhatTheyAreFor) {
    Says("GARDENA",
         "On the garden bench lies a sliding-tile puzzle; in the shed, a file. The "
         "file opens the padlock of the chest in the wax museum.");
    Says("THINGFILE",
         "Click the file in your pack, then click what you want to file. It is just "
         "right for the padlock on the chest in the wax museum.");
    GoTo("GARDEN");
    ClickBox("PUZZLE");
    ASSERT_TRUE(World->PackHas("PUZZLE"));
    Walk("SHED", "SHED");
    ClickBox("FILE");
    ASSERT_TRUE(World->PackHas("FILE"));

    GoTo("MUSEUM");
    Walk("CHEST", "CHEST");
    ClickInPack("FILE");
    ClickBox("PADLOCK");
    EXPECT_TRUE(World->HasFlag(wfPadlockFiled));
}

// TILES, TILESA, GARDENA: the puzzle opens from the pack; a tile in the gap's line slides; the red
// button finishes it press by press until the tick shows, and the sign leads back; solved, the
// puzzle shows the rat maze's map.
TEST_F(HintPageGameTest, TilesaTheRedButtonSolvesThePuzzlePressByPress) {
    Says("TILES",
         "Click the puzzle in your pack to open it. Click a tile in the same row or "
         "column as the gap, and the tiles slide towards the gap.");
    Says("TILESA",
         "Press the red button with the white arrow beside the board: each press moves "
         "a few tiles for you. Press it again until the picture is complete and a green "
         "tick shows in its place.");
    Says("TILESA", "The wooden sign with the arrow below it takes you back.");
    // A player who has put most of the picture together: two slides from home.
    auto* puzzle = dynamic_cast<TPuzzleRoom*>(World->FindRoom("PUZZLE"));
    ASSERT_NE(puzzle, nullptr);
    puzzle->InitBoard();
    for (const auto& [col, row] : {std::pair{3, 0}, {0, 0}}) puzzle->SlideLogical(col, row);
    GoTo("GARDEN");
    ClickBox("PUZZLE");
    ClickInPack("PUZZLE");
    ASSERT_EQ(game->RoomID(), "PUZZLE");
    const TRect board = Box("PUZZLE")->Bounds;
    const int col = (puzzle->GapCol + 2) % 4;
    game->ClickView(
        board.Left + col * TPuzzleRoom::kCellWidth + TPuzzleRoom::kCellWidth / 2,
        board.Top + puzzle->GapRow * TPuzzleRoom::kCellHeight + TPuzzleRoom::kCellHeight / 2);
    EXPECT_TRUE(puzzle->Sliding);
    ASSERT_TRUE(WaitFor([&] { return !puzzle->Sliding; }, 20));
    EXPECT_EQ(puzzle->GapCol, col);

    int presses = 0;
    while (!puzzle->Solved && presses < 200) {
        const int32_t before = puzzle->PuzzleDistance();
        ClickBox("SOLVE");
        ++presses;
        for (int step = 0; step < 400 && puzzle->Solving; ++step) Later(6);
        ASSERT_FALSE(puzzle->Solving);
        EXPECT_TRUE(puzzle->Solved || puzzle->PuzzleDistance() < before);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(puzzle->Solved);
    EXPECT_EQ(puzzle->FrameSets.FindOrRaise("SOLVE")->CurrentFrame, 1);
    EXPECT_FALSE(Enabled("SOLVE"));
    Walk("BACK", "GARDEN");

    // GARDENA: solved, it shows the map of the rat maze in the pack while the player is there.
    Says("GARDENA", "The puzzle, once solved, becomes a map of the rat maze.");
    auto* item = dynamic_cast<TInvThing*>(World->Pack->Find("PUZZLE"));
    ASSERT_NE(item, nullptr);
    const QImage tiles = game->Grab();
    ResetMaze(World->FindRoom("RATMAZE"));
    GoTo("RATMAZE");
    const QImage map = game->Grab();
    EXPECT_GT(PuzzlePixelsChanged(tiles, map, *item), 500);
}

// ---------------------------------------------------------------- the journey

// MOUNTAIN, SKY, SKYA: the cab, a ducat for the gate, the sleigh, the bell on the runway; the
// pointer stars lead to the North Star; off course and down in the snow and back with the bell;
// the cabin's balloons and the sleigh.
TEST_F(HintPageGameTest, SkyaFromTheReindeerGateByTheNorthStarToSantasCabin) {
    Says("MOUNTAIN",
         "The gate wants a coin: click it. Do you have a ducat left after the cab "
         "ride?");
    Says("MOUNTAIN",
         "Once the gate opens, click the sleigh to climb in. On the runway, ring "
         "Santa's bell in your pack to wake the reindeer for take-off.");
    Says("SKY", "The two pointer stars of the Big Dipper point at it.");
    Says("SKYA",
         "Find the North Star and click it, and do it again on the next leg. On the last "
         "leg the North Pole comes into sight: click Santa's cabin. Turning left, right "
         "or climbing takes you off course; if you land in the snow, ring the bell to "
         "take off again.");
    Says("SKYA",
         "In the cabin, click each speech balloon, and click the sleigh when it is ready "
         "for you.");
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved}) World->SetFlag(f);
    Give<TBell>("BELL", "bell_i", TRect{0, 0, 24, 51});
    World->Pack->SetDucats(31);
    GoTo("CABSTAND");
    ClickBox("DRIVER");
    if (Enabled("SPEECH")) ClickBox("SPEECH");
    ASSERT_NO_FATAL_FAILURE(RideTheCab());
    EXPECT_EQ(World->Pack->Ducats, 1);
    ClickBox("GATE");
    EXPECT_EQ(World->Pack->Ducats, 0);
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("SLEIGH")->Disabled; }, 40));
    Walk("SLEIGH", "RUNWAY");
    RingBell();
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "SKY1"; }, 40));

    for (const char* leg : {"SKY1", "SKY2"}) {
        SCOPED_TRACE(leg);
        ASSERT_EQ(game->RoomID(), leg);
        // The line through the two pointer stars, drawn on past them, meets the North Star.
        const TPoint d6 = Centre(Box("D6")->Bounds), d7 = Centre(Box("D7")->Bounds);
        const TPoint star = Centre(Box("P")->Bounds);
        const double dx = d7.X - d6.X, dy = d7.Y - d6.Y;
        const double along = ((star.X - d7.X) * dx + (star.Y - d7.Y) * dy) / (dx * dx + dy * dy);
        const double missX = d7.X + along * dx - star.X, missY = d7.Y + along * dy - star.Y;
        EXPECT_GT(along, 0);
        EXPECT_LT(std::hypot(missX, missY), 20) << "the pointers miss the North Star";
        if (std::string(leg) == "SKY1") {
            ClickBox("L");
            EXPECT_EQ(game->RoomID(), "SKY1LEFT");
            EXPECT_EQ(World->CurrentRoom->EntryText.value_or(""),
                      "Oops! You seem to have wandered off course.");
            ClickBox("R");
            ClickBox("D");
            ASSERT_EQ(game->RoomID(), "SNOWFIELD1");
            RingBell();
            ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "SKY1"; }, 40));
        }
        ClickBox("P");
    }
    ASSERT_EQ(game->RoomID(), "SKY3");
    Walk("P", "HOME");
    auto* cabin = dynamic_cast<TCabinRoom*>(World->CurrentRoom);
    ASSERT_NE(cabin, nullptr);
    for (int guard = 0; guard < 60 && game->RoomID() == "HOME" && cabin->Step < 21; ++guard) {
        if (Enabled("JUMPIN"))
            ClickBox("JUMPIN");
        else if (Enabled("SPEECH"))
            ClickBox("SPEECH");
        else
            Later(10);
    }
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "END"; }, 100));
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
