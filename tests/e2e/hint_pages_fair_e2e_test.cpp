// The hint browser's pages and the bells of the railway, the forest and its lookout, the fair,
// the castle's jigsaw and garden and the sliding tiles, done as they say through the real
// window: each walk starts from a game
// that the story's own play saved, reads what the page tells the player to look at from the
// window, clicks only what the page names, and is walked again after a wrong try.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "content/garden_fair/jigsaw_room.h"
#include "content/quiz_forest/telescope_room.h"
#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/room.h"
#include "hint_walk.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

namespace {

class HintPageFairTest : public e2e::HintWalkTest {
  protected:
    // Clicks the train of the platform shown after a wait of Pace ticks (at machine speed when
    // 0), then, as a player who watches for its doors to open, again every few ticks until the
    // ride starts.
    void Board(int Pace) {
        const std::string platform = game->RoomID();
        for (int tries = 0; tries < 400 && game->RoomID() == platform; ++tries) {
            if (tries == 0 && Pace) Later(Pace);
            if (tries > 0) Later(5);
            const TPoint p = Centre(World->CurrentRoom->FindHitBox("TRAIN")->Bounds);
            game->ClickView(p.X, p.Y);
        }
        ASSERT_EQ(game->RoomID(), "TRAIN") << "from " << platform;
    }
    // Sits the ride out; it must end on the platform To.
    void RideTo(const std::string& To) {
        for (int i = 0; i < 200 && game->RoomID() == "TRAIN"; ++i) Later(5);
        ASSERT_EQ(game->RoomID(), To);
    }
    // From Main Street by train as a player goes: into the station's hall, through the turnstile
    // Turnstile onto its platform, the train boarded there and at each platform of Rides but the
    // last, and from the last one through its station's hall and street door out to Outside.
    void ByTrain(const std::string& Turnstile, const std::vector<std::string>& Rides,
                 const std::string& Hall, const std::string& Outside) {
        ASSERT_EQ(game->RoomID(), "MAINSTREET");
        Walk("STATION", "MAIN_STATION");
        Walk("IN", "MAIN_STN");
        ClickBox(Turnstile);
        for (const std::string& platform : Rides) {
            ASSERT_NO_FATAL_FAILURE(Board(0));
            ASSERT_NO_FATAL_FAILURE(RideTo(platform));
        }
        Walk("STATION", Hall);
        Walk("DOOR", Outside);
    }
};

// ---------------------------------------------------------------- railway

// RAIL, RAILA and the railway's bell: the hall's line says where each turnstile's trains go; a
// player who took the wrong one rides to the end of the line, walks back into the hall and takes
// the train from there, boarding at every pace.
TEST_F(HintPageFairTest, RailaTheWrongWayLeadsBackThroughTheHallAtEveryPace) {
    Says("RAIL", "The turnstiles only let you through with a rail pass.");
    Says("RAILA",
         "the hall tells you where its trains go. Click the train while its doors are open.");
    Says("RAILA", "To ride on, board the next train from the platform you arrive at.");
    Says("RAILA",
         "Going the wrong way? Walk back into the station hall, at the left of the platform, and "
         "take the other turnstile.");
    FromStory("play_mainstreet");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    Walk("STATION", "MAIN_STATION");
    EXPECT_NE(Ring().find("the line under the station hall's picture says where each one's "
                          "trains go. Board while the doors are open"),
              std::string::npos);
    Walk("IN", "MAIN_STN");
    // The player wants North Terminus but takes the middle turnstile.
    EXPECT_NE(UnderThePicture().find("the left one to the trains for North Terminus"),
              std::string::npos);
    Walk("PLATFORM1", "MAIN_PFM_E");
    Board(18);
    RideTo("FAIR_PFM");
    // Back into the hall at the left, and its turnstile.
    EXPECT_LT(Centre(Box("STATION")->Bounds).X, 100);
    Walk("STATION", "FAIR_STN");
    EXPECT_NE(UnderThePicture().find("North Terminus"), std::string::npos);
    Walk("PLATFORM1", "FAIR_PFM");
    Board(55);
    RideTo("MAIN_PFM_W");
    Board(545);
    RideTo("NT_PFM_W");
    Board(0);
    RideTo("FOREST_PFM");
}

// ---------------------------------------------------------------- forest

// FOREST, FORESTA and the forest's bell: a player who turned the wrong way at both junctions
// comes back to each from the other side, goes the way the page gives for it, finds the fuse in
// Mossy Grove and leaves by the Castle Road.
TEST_F(HintPageFairTest, ForestaEachJunctionReachedFromEitherSideLeadsToTheFuseAndTheRoad) {
    Says("FORESTA", "The line under the picture names each place as you come to it.");
    Says("FORESTA", "From Badger Lane go left at Owl Junction, then right at Squirrel Junction.");
    Says("FORESTA",
         "Back at Owl Junction from Fern Grove, go right; back at Squirrel Junction from the "
         "Castle Road, go left.");
    Says("FORESTA",
         "The Castle Road is left at Squirrel Junction when you come from Fox Trail, and right "
         "when you come back from Mossy Grove.");
    FromStory("play_mainstreet");
    ByTrain("PLATFORM2", {"NT_PFM_W", "FOREST_PFM"}, "FOREST_STN", "FOREST");
    auto at = [](const std::string& Place) {
        return UnderThePicture() == "This is " + Place + " in the Forest of Arden.";
    };
    Walk("PATH", "F30");
    ASSERT_TRUE(at("Badger Lane"));
    Walk("GO", "F31");
    ASSERT_TRUE(at("Owl Junction"));
    EXPECT_NE(Ring().find("left and right at a junction change with the way you come in"),
              std::string::npos);
    // Each click, and the place the line under the picture then names.
    const std::vector<std::pair<const char*, const char*>> way = {
        {"RIGHT", "Fern Grove"},  // the wrong way
        {"BACK", "Owl Junction"},      {"RIGHT", "Fox Trail"},  {"GO", "Squirrel Junction"},
        {"LEFT", "Castle Road"},  // the wrong way again
        {"BACK", "Squirrel Junction"}, {"LEFT", "Mossy Grove"}, {"FUSE", "Mossy Grove"},
        {"BACK", "Squirrel Junction"}, {"RIGHT", "Castle Road"}};
    for (const auto& [click, place] : way) {
        ClickBox(click);
        ASSERT_TRUE(at(place)) << "after " << click << ": " << UnderThePicture();
        if (std::string(click) == "FUSE") {
            ASSERT_TRUE(World->PackHas("FUSE"));
        }
    }
    Walk("GO", "CASTLEGATE");
}

// ---------------------------------------------------------------- fair

// MIDWAY, MIDWAYA, MIDWAYB and the booth's bell: from the untouched words and from words a player
// has already shuffled, each word filled from the left as the page says, with the letters read
// from the window, spells SILENT NIGHT and wins the clock.
TEST_F(HintPageFairTest, MidwaybFillingEachWordFromTheLeftSolvesItFromAnyLetters) {
    Says("MIDWAYA", "TINSEL THING becomes SILENT NIGHT.");
    Says("MIDWAYB", "A click on a letter moves it one place to the left.");
    Says("MIDWAYB",
         "Find the letter that belongs first and click it until it stands first; then click the "
         "letter that belongs second until it stands second, and so on.");
    Says("MIDWAYB", "Your prize is a cuckoo clock.");
    const std::vector<std::vector<std::string>> tries = {
        {}, {"S1"}, {"S3", "S6", "N2", "N2", "N5", "S1", "N1"}};
    for (const auto& wrong : tries) {
        SCOPED_TRACE(std::to_string(wrong.size()) + " wrong clicks");
        if (&wrong != &tries.front()) {
            TearDown();
            SetUp();
        }
        FromStory("play_fair");
        Walk("MIDWAY", "MIDWAY");
        for (const std::string& s : wrong) ClickBox(s);
        EXPECT_NE(Ring().find("Click a letter to move it one place to the left, until the two "
                              "words spell the Christmas carol SILENT NIGHT."),
                  std::string::npos);
        // The letters as the window shows them: the booth's letters are cells of its sheet.
        auto read = [&](int Length, int Left) {
            std::string word;
            for (int i = 1; i <= Length; ++i) {
                const int k = Best(
                    "mway_gfx", 8,
                    [](int k) {
                        return TRect{18 * k, 0, 18 * k + 18, 15};
                    },
                    TPoint{Left + 23 * i, 134});
                word += k < 0 ? '?' : "TINSELGH"[k];
            }
            return word;
        };
        struct Word {
            std::string Goal;
            const char* Box;
            int Left;
        };
        for (const Word& w : {Word{"SILENT", "S", 101}, Word{"NIGHT", "N", 262}}) {
            for (size_t place = 0; place + 1 < w.Goal.size(); ++place) {
                const std::string shown = read(int(w.Goal.size()), w.Left);
                size_t from = shown.find(w.Goal[place], place);
                ASSERT_NE(from, std::string::npos) << shown;
                for (; from > place; --from) ClickBox(w.Box + std::to_string(from + 1));
                if (World->PackHas("C")) break;  // the prize came: solved
            }
        }
        EXPECT_TRUE(World->PackHas("C"));
        if (HasFatalFailure()) return;
    }
}

// FISH, FISHA, FISHB and the booth's bell: before the jigsaw the bell tells where the code is and
// how it names the fish; from the solved jigsaw the three digits are read off the tray, a miss and
// a wrong fish are mended by leaving and coming back, and the fish named by the digits plus one
// win the shoehorn.
TEST_F(HintPageFairTest, FishbTheTraysDigitsPlusOneWinTheShoehornAfterAWrongFish) {
    // Before the jigsaw: straight from Main Street to the fair.
    FromStory("play_mainstreet");
    ByTrain("PLATFORM1", {"FAIR_PFM"}, "FAIR_STN", "FAIR");
    Walk("FISH", "FISH");
    EXPECT_NE(Ring().find("The finished jigsaw in the castle's music room shows a three-digit "
                          "code. Add one to each digit: those are the fish to hit with the "
                          "first, second and third ball."),
              std::string::npos);
    TearDown();
    SetUp();

    Says("FISHA", "When the jigsaw is right, the board slides up and shows three digits.");
    Says("FISHB", "Each fish has its number, 1 to 9, in the water below it.");
    Says("FISHB", "Add one to each digit of the code: that is the fish to hit with the first");
    Says("FISHB", "A miss gives the ball back. Hit a wrong fish? Leave the booth and come back in");
    FromStory("play_jigsaw");
    ASSERT_EQ(game->RoomID(), "JIGSAW");
    // The digits on the raised tray, left to right.
    const TPoint digitAt[3] = {{186, 105}, {231, 117}, {284, 101}};
    int fishOf[3];
    for (int i = 0; i < 3; ++i) {
        const int d = Best(
            "jig_gfx", 9,
            [](int d) {
                return TRect{45 * d, 0, 45 * d + 45, 52};
            },
            digitAt[i]);
        ASSERT_GE(d, 0) << "digit " << i;
        fishOf[i] = d + 1;
    }
    // The same game, come to the fair with those digits in mind.
    TearDown();
    SetUp();
    FromStory("play_fair");
    Walk("FISH", "FISH");
    // Fish j leaps when the window shows its leaping picture where its hot spot lies.
    auto throwAt = [&](int Ball, int Fish) {
        const TRect r = Box("F" + std::to_string(Fish))->Bounds;
        ThrowAt(Ball, Fish, [&] {
            return Best(
                       "fairfish", 3,
                       [&](int p) {
                           return TRect{45 * p, 57 * (Fish - 1), 45 * p + 45, 57 * Fish};
                       },
                       TPoint{r.Left, r.Top}) == 1;
        });
    };
    // A miss: the ball thrown at the booth's counter, where no fish leaps.
    ClickBox("B1");
    game->ClickView(480, 300);
    EXPECT_EQ(Said(), kMissed);
    EXPECT_TRUE(Enabled("B1"));
    throwAt(1, fishOf[0] % 9 + 1);  // a wrong fish
    ASSERT_EQ(Said(), "Good shot!");
    Walk("BACK", "FAIR");
    Walk("FISH", "FISH");
    for (int i = 0; i < 3; ++i) throwAt(i + 1, fishOf[i]);
    EXPECT_EQ(Said(), "You're a winner!");
    ClickBox("W1");
    EXPECT_TRUE(World->PackHas("SHOEHORN"));
}

// BELL, BELLA: bags of chestnuts and a click on the bell while he works change nothing; the
// coupon from the study, his balloon clicked at once, after half a minute, or once he speaks up
// again after the player left the fair and came back, sends him home, and the bell is taken.
TEST_F(HintPageFairTest, BellaTheCouponThenHisBalloonSendsTheVendorHomeAfterAnyPause) {
    Says("BELL", "Buying his chestnuts bag by bag will not do it.");
    Says("BELLA",
         "Give the vendor the chestnut coupon from the box in the study: click it in your pack "
         "at his stand. He gives his chestnuts away; click his speech balloon, and he goes home. "
         "Now click the bell to take it.");
    Says("BELLA",
         "Left the fair before he went home? Back at the stand he speaks up again: a click on his "
         "balloon sends him home.");
    enum TAfter { AtOnce, HalfAMinute, LeftTheFair };
    for (const TAfter after : {AtOnce, HalfAMinute, LeftTheFair}) {
        SCOPED_TRACE(int(after));
        if (after != AtOnce) {
            TearDown();
            SetUp();
        }
        FromStory("play_chestnuts");
        ASSERT_EQ(game->RoomID(), "FAIR");
        ASSERT_TRUE(World->PackHas("COUPON"));
        Later(60);
        ClickBox("NUTS");  // a bag of chestnuts
        Later(60);
        ASSERT_TRUE(WaitFor([&] { return Enabled("BELL"); }, 100)) << "the bell hangs still";
        ClickBox("BELL");  // not while he works
        EXPECT_FALSE(World->PackHas("BELL"));
        Later(60);
        ClickInPack("COUPON");
        ASSERT_FALSE(World->PackHas("COUPON"));
        Later(4);
        if (after == HalfAMinute) Later(545);
        if (after == LeftTheFair) {
            Walk("STATION", "FAIR_STATION");
            ClickBox("BACK");
            ASSERT_EQ(game->RoomID(), "FAIR");
            EXPECT_FALSE(Enabled("SPEECH"));
            EXPECT_TRUE(WaitFor([&] { return Enabled("SPEECH"); }, 60)) << "he speaks up again";
        }
        ClickBox("SPEECH");
        ClickBox("BELL");
        EXPECT_TRUE(World->PackHas("BELL"));
        if (HasFatalFailure()) return;
    }
}

// ---------------------------------------------------------------- castle's jigsaw

// JIGSAWA: each place of the board takes its piece from the pile the page names for it (left of
// the board the left-hand places, right of it the right-hand ones, below it the middle ones), also
// after a piece was laid and piles turned; a second click gives the piece back to that pile.
TEST_F(HintPageFairTest, JigsawaEachPlaceTakesItsPieceFromThePileThePageNames) {
    Says("JIGSAWA",
         "The piles left of the board are for its left-hand places, those right of it for the "
         "right-hand ones, the upper pile for the top place. Below the board, the left pile is "
         "for the top middle place, the right one for the bottom middle.");
    FromStory("play_yule");
    ASSERT_NO_FATAL_FAILURE(ToTheJigsaw());
    EXPECT_NE(Ring().find("give each place the piece of its own pile that fits. Click a place "
                          "again to take a wrong piece back."),
              std::string::npos);
    // A first try: a piece laid, two piles turned.
    ClickBox("B1");
    ClickBox("D2");
    ClickBox("D5");
    const TRect board{163, 14, 349, 200};
    // The pile the page names for each place: left, right or below the board, and which of two.
    std::vector<std::string> piles = {"D1", "D2", "D3", "D4", "D5", "D6"};
    auto side = [&](const std::string& Pile) {
        const TPoint c = Centre(Box(Pile)->Bounds);
        return c.X < board.Left ? 'L' : c.X >= board.Right ? 'R' : c.Y >= board.Bottom ? 'B' : '?';
    };
    auto named = [&](int Place) {  // places 0..5, three along the top, three below
        const int col = Place % 3, row = Place / 3;
        const char where = col == 0 ? 'L' : col == 2 ? 'R' : 'B';
        std::vector<std::string> two;
        for (const std::string& p : piles)
            if (side(p) == where) two.push_back(p);
        EXPECT_EQ(two.size(), 2u) << where;
        if (two.size() != 2) return std::string();
        // Upper before lower at the sides, left before right below.
        const TPoint a = Centre(Box(two[0])->Bounds), b = Centre(Box(two[1])->Bounds);
        const bool firstIsFirst = where == 'B' ? a.X < b.X : a.Y < b.Y;
        return two[row == 0 ? (firstIsFirst ? 0 : 1) : (firstIsFirst ? 1 : 0)];
    };
    for (int place = 0; place < 6; ++place) {
        const std::string box = "B" + std::to_string(place + 1), pile = named(place);
        ASSERT_FALSE(pile.empty());
        SCOPED_TRACE(box + " from " + pile);
        if (place == 0) ClickBox(box);  // the piece laid at the first try goes back first
        const QImage before = game->Grab();
        ClickBox(box);
        const QImage laid = game->Grab();
        for (const std::string& p : piles) {
            if (p == pile)
                EXPECT_GT(Changed(before, laid, Box(p)->Bounds), 50)
                    << p << " shows its next piece";
            else
                EXPECT_EQ(Changed(before, laid, Box(p)->Bounds), 0) << p;
        }
        ClickBox(box);
        EXPECT_EQ(Changed(before, game->Grab(), TRect{0, 0, 512, 320}), 0)
            << "the piece went back to its pile";
    }
}

// ---------------------------------------------------------------- garden

// GARDEN, GARDENA and the bells of the garden and the shed: the bench's puzzle and the shed's
// file, rung for before and after the first find.
TEST_F(HintPageFairTest, GardenaTheBellsLeadToTheBenchsPuzzleAndTheShedsFile) {
    Says("GARDENA", "On the garden bench lies a sliding-tile puzzle; in the shed, a file.");
    FromStory("play_garden");
    ASSERT_EQ(game->RoomID(), "GARDEN");
    EXPECT_NE(Ring().find("garden bench: a puzzle lies there"), std::string::npos);
    ClickBox("PUZZLE");
    ASSERT_TRUE(World->PackHas("PUZZLE"));
    EXPECT_NE(Ring().find("peek into the shed"), std::string::npos);
    Walk("SHED", "SHED");
    EXPECT_NE(Ring().find("one of the tools would cut through a padlock"), std::string::npos);
    ClickBox("FILE");
    ASSERT_TRUE(World->PackHas("FILE"));
}

// RAIL: the snack machines of North Terminus and Main Street, walked from the halls the play
// comes to with its two ducats: a snack bought by mistake is taken from the tray first, then the
// cheese balls for a ducat, and no second bag while the balls are carried.
TEST_F(HintPageFairTest, RailTheSnackMachinesSellCheeseBallsTakenFromTheTray) {
    Says("RAIL",
         "The snack machines at North Terminus and Main Street sell cheese balls and snacks for a "
         "ducat: take what you bought from the tray.");
    struct Hall {
        const char* Save;
        std::vector<std::pair<std::string, std::string>> Way;
    };
    const Hall halls[] = {
        {"play_device", {{"DOOR2", "TUNNELS_NT"}, {"STATION", "NT_STATION"}, {"IN", "NT_STN"}}},
        {"play_mainstreet", {{"STATION", "MAIN_STATION"}, {"IN", "MAIN_STN"}}}};
    for (const Hall& hall : halls) {
        SCOPED_TRACE(hall.Save);
        if (&hall != &halls[0]) {
            TearDown();
            SetUp();
        }
        FromStory(hall.Save);
        for (const auto& [box, to] : hall.Way) Walk(box, to);
        const TRect tray = Box("SNACK")->Bounds;
        auto cheeses = [] {
            int n = 0;
            for (TQemNode* t = World->Pack->Head; t; t = t->Next)
                n += static_cast<TIDNode*>(t)->ID == "CHEESE";
            return n;
        };
        const int ducats = PurseCount();
        ASSERT_GE(ducats, 2);
        // The wrong button: a snack drops into the tray, and is taken from there.
        const QImage empty = game->Grab();
        ClickBox("S2");
        EXPECT_GT(Changed(empty, game->Grab(), tray), 50) << "a snack in the tray";
        ClickBox("SNACK");
        EXPECT_EQ(Changed(empty, game->Grab(), tray), 0) << "the tray is empty again";
        EXPECT_EQ(cheeses(), 0);
        // The cheese balls' button, and the bag from the tray.
        ClickBox("S1");
        EXPECT_GT(Changed(empty, game->Grab(), tray), 50) << "a bag in the tray";
        EXPECT_EQ(Purse(), Ducats(ducats - 2));
        ClickBox("SNACK");
        EXPECT_EQ(cheeses(), 3);
        EXPECT_EQ(Changed(empty, game->Grab(), tray), 0);
        if (HasFatalFailure()) return;
    }
}

// ---------------------------------------------------------------- lookout

// LOOKOUT: from the telescope the play paid for, each arrow click turns it to another of four
// views and the last turns no further, clicked at machine speed, a click a second and every three
// seconds.
TEST_F(HintPageFairTest, LookoutTheArrowsTurnThroughFourViewsAtEveryPace) {
    Says("LOOKOUT",
         "Put a ducat in the coin box, then click the telescope: you may look for 30 seconds. The "
         "arrows at the bottom turn it through four views.");
    const TRect view{0, 0, 512, 320};
    for (const int pace : {0, 18, 55}) {
        SCOPED_TRACE(pace);
        if (pace) {
            TearDown();
            SetUp();
        }
        FromStory("play_telescope");
        ASSERT_EQ(game->RoomID(), "SCOPE");
        std::vector<QImage> views;
        for (int turn = 0; turn < 4; ++turn) {
            if (turn) ClickBox("RIGHT");
            Later(pace ? pace : 5);
            views.push_back(game->Grab());
        }
        for (size_t a = 0; a < views.size(); ++a)
            for (size_t b = a + 1; b < views.size(); ++b)
                EXPECT_GT(Changed(views[a], views[b], view), 2000) << a << " and " << b;
        ClickBox("RIGHT");  // the last view: the arrow turns no further
        Later(pace ? pace : 5);
        EXPECT_EQ(Changed(views.back(), game->Grab(), view), 0);
        if (HasFatalFailure()) return;
    }
}

// LOOKOUT: the view lasts thirty seconds and then goes blank; back at the lookout another ducat
// in the coin box, and the telescope shows the same view again.
TEST_F(HintPageFairTest, LookoutWhenTheViewGoesBlankAnotherDucatBuysThirtySecondsMore) {
    Says("LOOKOUT",
         "When the view goes blank, the time is up: another ducat buys 30 seconds more.");
    FromStory("play_telescope");
    ASSERT_EQ(game->RoomID(), "SCOPE");
    const TRect view{0, 0, 512, 320};
    const QImage seen = game->Grab();
    Later(490);  // some 27 seconds
    EXPECT_EQ(Changed(seen, game->Grab(), view), 0) << "still looking";
    Later(70);
    EXPECT_GT(Changed(seen, game->Grab(), view), 2000) << "the view goes blank";
    Walk("BACK", "LOOKOUT");
    const int ducats = PurseCount();
    ASSERT_GE(ducats, 1);
    ClickBox("COINBOX");
    EXPECT_EQ(Purse(), Ducats(ducats - 1));
    Walk("SCOPE", "SCOPE");
    Later(5);
    EXPECT_EQ(Changed(seen, game->Grab(), view), 0) << "the same view again";
}

// LOOKOUTA, JIGSAWA, FISHA: the player turned the telescope to its third view and left it so;
// in the castle the desk opens on the first click and shows the jigsaw on the second, and each
// pile turned to the piece that shows what the telescope showed there solves it: the board
// slides up and shows three digits.
TEST_F(HintPageFairTest, LookoutaThePictureTheTelescopeShowsNowSolvesTheJigsaw) {
    Says("LOOKOUTA",
         "The jigsaw in the music room's desk must show the same scene as the telescope in the "
         "direction it points now.");
    Says("JIGSAWA",
         "Click the desk in the music room to open it, and once more to look at the "
         "jigsaw.");
    Says("FISHA", "When the jigsaw is right, the board slides up and shows three digits.");
    // What the telescope shows in each of its strips, as the story's player left it.
    FromStory("play_telescope");
    ClickBox("RIGHT");
    ClickBox("RIGHT");
    Later(5);
    const std::vector<int> seen = TelescopeView();
    for (int s = 0; s < TTelescopeRoom::kStrips; ++s)
        ASSERT_GE(seen[size_t(s)], 0) << "strip " << s;
    // The same game in the castle, with the Yule tree spelled.
    TearDown();
    SetUp();
    FromStory("play_yule");
    ASSERT_NO_FATAL_FAILURE(ToTheJigsaw());
    ASSERT_NO_FATAL_FAILURE(LayTheJigsaw(seen));
    const QImage board = game->Grab();
    const TRect tray{186, 105, 329, 169};
    EXPECT_TRUE(WaitFor([&] { return Changed(board, game->Grab(), tray) > 2000; }, 200))
        << "the board slides up";
}

// GARDENA, THINGFILE: the file from the shed, tried first on the chest in the museum's own view,
// where it does nothing, then on the padlock of the chest's close-up, which it opens.
TEST_F(HintPageFairTest, ThingfileTheFileOpensThePadlockOnlyInTheChestsCloseUp) {
    Says("GARDENA", "The file opens the padlock of the chest in the wax museum.");
    Says("THINGFILE",
         "Click the file in your pack, then click what you want to file. It is just right for the "
         "padlock on the chest in the wax museum. Click the chest there to see it close up first: "
         "in the museum's own view the file has no effect.");
    FromStory("play_museum");
    ASSERT_EQ(game->RoomID(), "MUSEUM");
    ASSERT_TRUE(World->PackHas("FILE"));
    const TRect view{0, 0, 512, 320};
    ClickInPack("FILE");
    const QImage museum = game->Grab();
    ClickBox("CHEST");
    game->Ticks(2);
    if (game->RoomID() == "MUSEUM") {
        EXPECT_EQ(Changed(museum, game->Grab(), view), 0);
    }
    if (game->RoomID() != "CHEST") Walk("CHEST", "CHEST");
    // The file still in hand shows as the cursor; if not, it is taken again.
    const TPoint padlock = Centre(Box("PADLOCK")->Bounds);
    if (CursorAt(padlock.X, padlock.Y) != crFile) ClickInPack("FILE");
    const QImage locked = game->Grab();
    ClickBox("PADLOCK");
    game->Ticks(8);
    EXPECT_GT(Changed(locked, game->Grab(), view), 200) << "the padlock opens";
    Walk("BACK", "MUSEUM");
    EXPECT_TRUE(Enabled("WT1")) << "the chest's lid waits for the weights";
}

// TILES, TILESA, GARDENA: the puzzle opened from the pack, tiles in the gap's line slid by a
// player who tries first, then the red button pressed again each time the board stands still
// until the tick shows in its place, and the sign leads back. From the garden at machine speed and
// every three seconds; from the rat maze, where the solved puzzle in the pack shows the maze's map.
TEST_F(HintPageFairTest, TilesaTheRedButtonSolvesThePuzzleAfterWrongSlidesAtEveryPace) {
    Says("TILES",
         "Click the puzzle in your pack to open it. Click a tile in the same row or column as the "
         "gap, and the tiles slide towards the gap.");
    Says("TILESA",
         "Press the red button with the white arrow, right of the board at the top: each press "
         "moves a few tiles for you. Press it again until the picture is complete and a green "
         "tick shows in its place.");
    Says("TILESA", "The brown sign with the bent arrow, at the bottom right, takes you back.");
    Says("GARDENA", "The puzzle, once solved, becomes a map of the rat maze.");
    struct Walked {
        const char* Save;
        const char* Room;
        int Pace;
        bool Slides;
    };
    const Walked walks[] = {{"play_garden", "GARDEN", 0, true},
                            {"play_garden", "GARDEN", 55, true},
                            {"play_ratmaze", "RATMAZE", 18, false}};
    for (const Walked& w : walks) {
        SCOPED_TRACE(std::string(w.Save) + " at pace " + std::to_string(w.Pace));
        if (&w != &walks[0]) {
            TearDown();
            SetUp();
        }
        FromStory(w.Save);
        ASSERT_EQ(game->RoomID(), w.Room);
        if (!World->PackHas("PUZZLE")) ClickBox("PUZZLE");
        ASSERT_TRUE(World->PackHas("PUZZLE"));
        const QImage inPack = game->Grab();
        ClickInPack("PUZZLE");
        ASSERT_EQ(game->RoomID(), "PUZZLE");
        const TRect board = Box("PUZZLE")->Bounds;
        const TRect button = Box("SOLVE")->Bounds;
        // Until the board stands still in three views in a row.
        auto settle = [&] {
            QImage last = game->Grab();
            for (int still = 0, guard = 0; still < 3 && guard < 400; ++guard) {
                Later(7);
                const QImage now = game->Grab();
                still = Changed(last, now, board) == 0 ? still + 1 : 0;
                last = now;
            }
        };
        auto cell = [&](int Col, int Row) {
            game->ClickView(board.Left + (2 * Col + 1) * (board.Right - board.Left) / 8,
                            board.Top + (2 * Row + 1) * (board.Bottom - board.Top) / 8);
            settle();
        };
        if (w.Slides) {
            // The player's own try: tiles round the board's edge, from the top left, each of
            // which slides when the gap shares its line, until two have slid and the board no
            // longer stands as it did (two slides along one line can undo each other).
            const QImage before = game->Grab();
            int slid = 0;
            for (int k = 0; k < 24 && (slid < 2 || Changed(before, game->Grab(), board) == 0);
                 ++k) {
                const int side = k % 12 / 3, step = k % 3;  // 12 edge tiles, clockwise
                const int col = side == 0 ? step : side == 1 ? 3 : side == 2 ? 3 - step : 0;
                const int row = side == 0 ? 0 : side == 1 ? step : side == 2 ? 3 : 3 - step;
                const QImage was = game->Grab();
                cell(col, row);
                slid += Changed(was, game->Grab(), board) > 0;
            }
            EXPECT_GT(Changed(before, game->Grab(), board), 500) << "the tiles slid";
        }
        const QImage unsolved = game->Grab();
        int presses = 0;
        for (; presses < 300 && Changed(unsolved, game->Grab(), button) == 0; ++presses) {
            if (w.Pace) Later(w.Pace);
            ClickBox("SOLVE");
            settle();
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(Changed(unsolved, game->Grab(), button), 20) << "the tick shows";
        EXPECT_FALSE(Enabled("SOLVE"));
        ClickBox("BACK");
        ASSERT_EQ(game->RoomID(), w.Room);
        if (std::string(w.Room) == "RATMAZE") {
            auto* item = dynamic_cast<TInvThing*>(World->Pack->Find("PUZZLE"));
            ASSERT_NE(item, nullptr);
            game->Ticks(2);
            EXPECT_GT(PuzzlePixelsChanged(inPack, game->Grab(), *item), 500) << "the maze's map";
        }
    }
}

}  // namespace
