// The hint browser's pages and the bells of the castle and of the journey to Santa, done as they
// say through the real window, from games that the story's own play saved: each walk reads what
// the page names off the window (the knobs' and birds' colours, the arrows the cursor shows, the
// footprints, the stars), clicks what it names, and goes on from where a player who tried first
// stands, at a player's pace as well as at the machine's. Each walk first checks that its page
// still says the words it acts on, so that page and walk change together.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/castle/castle_gates.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/form_tlm.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "hint_walk.h"
#include "media/xb7_button.h"

namespace {

// The waits between two clicks of a walk, in ticks: the machine's pace, a click every second,
// every three seconds, and half a minute.
const std::vector<int> kPaces = {0, 18, 55, 545};

class HintPageCastleTest : public e2e::HintWalkTest {
  protected:
    // The bell says the text of hint N (with or without the heading of a special hint).
    void BellSays(int N) {
        const std::string text = LoadStr(uint16_t(TWorld::kHintTextBase + N));
        const std::string said = Ring();
        EXPECT_NE(said.find(text), std::string::npos) << game->RoomID() << " says: " << said;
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
        return ColourIn(game->Grab(),
                        TRect{lever->Pos.X, lever->Pos.Y, lever->Pos.X + 9, lever->Pos.Y + 64});
    }
    // Pulls each lever of the gate shown, from the left, until its knob shows its colour of
    // Colours, a pause between pulls; then waits for the portcullis and walks through to To.
    void PullAndGo(const std::string& Colours, int Pace, const std::string& To) {
        for (int i = 1; i <= 6; ++i) {
            for (int pulls = 0; pulls < 4 && Knob(i) != Colours[i - 1]; ++pulls) {
                ClickBox("L" + std::to_string(i));
                Pause(Pace);
            }
            ASSERT_EQ(Knob(i), Colours[i - 1]) << "lever " << i;
        }
        ASSERT_TRUE(WaitFor([this] { return Enabled("GATE"); }, 60));
        Walk("GATE", To);
    }
    // The birds of the inner gate, from left to right, by their colours as the view shows them.
    std::string Birds() {
        game->Ticks(3);
        static const TPoint kPerches[11] = {{3, 276},   {51, 274},  {99, 274},  {147, 276},
                                            {198, 258}, {227, 211}, {275, 194}, {324, 205},
                                            {350, 258}, {399, 279}, {449, 280}};
        const QImage shown = game->Grab();
        std::string birds;
        for (const TPoint& p : kPerches) {
            const char c = ColourIn(shown, TRect{p.X + 14, p.Y + 19, p.X + 34, p.Y + 33});
            if (c != '?') birds += c;
        }
        return birds;
    }
    static constexpr const char* kOuterColours = "BRYBYR";
    // From the outer gate through both gates to the drawbridge, as the pages say.
    void ToTheDrawbridge() {
        ASSERT_NO_FATAL_FAILURE(PullAndGo(kOuterColours, 0, "INNERGATE"));
        const std::string birds = Birds();
        ASSERT_EQ(birds.size(), 6u) << birds;
        ASSERT_NO_FATAL_FAILURE(PullAndGo(birds, 0, "DRAWBRIDGE"));
    }
    // Blows the bugle at the drawbridge, opens the castle door and walks in.
    void IntoTheHall(int Pace) {
        ClickInPack("BUGLE");
        Pause(Pace);
        ASSERT_TRUE(WaitFor([this] { return Enabled("BRIDGE"); }, 40));
        ClickBox("BRIDGE");
        Pause(Pace);
        Walk("BRIDGE", "GREAT_HALL1");
    }

    // The twelve-days maze, as the screen shows it: the arrow over the left and right side of
    // the view, and over its middle.
    int16_t LeftArrow() { return CursorAt(kLeftSide, kHigh); }
    int16_t RightArrow() { return CursorAt(kRightSide, kHigh); }
    int16_t MiddleArrow() { return CursorAt(kMiddle, 180); }
    // Footprints on the floor just ahead (dark brown on the light floor).
    bool FootprintsAhead() {
        game->Ticks(1);
        const QImage shown = game->Grab();
        int dark = 0;
        for (int y = 280; y < 318; ++y)
            for (int x = 242; x < 278; ++x) {
                const QColor c(game->ViewPixel(shown, x, y));
                dark += c.value() < 80 && c.red() > c.blue();
            }
        return dark >= 20;
    }
    // A door has appeared in front of the player: its purple leaf fills the middle of the view.
    bool DoorAhead() {
        Later(4);
        const QColor c(game->ViewPixel(game->Grab(), 256, 200));
        return c.hue() > 250 && c.hue() < 300 && c.saturation() > 100;
    }
    // A click in the view that does not wait for the next tick, for the long walks.
    void Tap(int X, int Y) {
        const QPoint p = game->OnScreen(game->ViewOrigin() + QPoint(X, Y));
        QTest::mouseMove(game->Window(), p);
        QTest::mouseClick(game->Window(), Qt::LeftButton, Qt::NoModifier, p);
    }
    static constexpr int kLeftSide = 50, kRightSide = 460, kMiddle = 256, kHigh = 150;
    // The left hand on the wall as the page gives it, place by place, until the maze is left.
    void LeftHandOut() {
        for (int places = 0; places < 400 && game->RoomID() == "12DAYS"; ++places) {
            if (LeftArrow() == crLeft) {
                Tap(kLeftSide, kHigh);
            } else if (MiddleArrow() != crUp) {
                Tap(kRightSide, kHigh);  // to the right, or round at a dead end
            }
            Tap(kMiddle, 180);
        }
        game->Ticks(2);
    }
};

// A walk at each of the paces.
class HintPageCastlePaceTest : public HintPageCastleTest,
                               public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Paces, HintPageCastlePaceTest, ::testing::ValuesIn(kPaces));
// A walk at each of the paces, fresh and after a wrong try.
class HintPageCastleTryTest : public HintPageCastleTest,
                              public ::testing::WithParamInterface<std::tuple<int, bool>> {};
INSTANTIATE_TEST_SUITE_P(Paces, HintPageCastleTryTest,
                         ::testing::Combine(::testing::ValuesIn(kPaces), ::testing::Bool()));
// A walk fresh and after the player lost the way.
class HintPageCastleLostTest : public HintPageCastleTest,
                               public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Lost, HintPageCastleLostTest, ::testing::Bool());

// ---------------------------------------------------------------- the gates

// OUTGATE, OUTGATEA and the outer gate's bell: the knobs' colours from the left, reached by
// pulling each lever until its knob shows its colour, fresh and after levers were tried, at every
// pace.
TEST_P(HintPageCastleTryTest, OutgateTheKnobsColoursFromAnyLeversOpenTheGateAtEveryPace) {
    Says("OUTGATE", "blue at the top, red in the middle, yellow at the bottom.");
    Says("OUTGATEA", "the knobs must be blue, red, yellow, blue, yellow, red.");
    Says("OUTGATEA", "Pull each lever until its knob shows its colour, whatever you tried before.");
    Says("OUTGATEA",
         "Coming fresh, with every knob at the top, that is: leave levers 1 and 4, pull levers 2 "
         "and 6 once, and pull levers 3 and 5 twice.");
    const auto [pace, tried] = GetParam();
    ASSERT_NO_FATAL_FAILURE(FromStory("play_castlegate"));
    ASSERT_EQ(game->RoomID(), "CASTLEGATE");
    if (tried) {
        // Levers 1 and 3 to the bottom, lever 5 through the bottom back to the middle.
        for (const char* l : {"L1", "L1", "L3", "L3", "L5", "L5", "L5"}) ClickBox(l);
        Later(25);
    } else {
        // Fresh: every knob at the top, and the counts of the page do it.
        for (int i = 1; i <= 6; ++i) ASSERT_EQ(Knob(i), 'B') << "lever " << i;
        for (const char* l : {"L2", "L6", "L3", "L3", "L5", "L5"}) {
            ClickBox(l);
            Pause(pace);
        }
        ASSERT_TRUE(WaitFor([this] { return Enabled("GATE"); }, 60));
        Walk("GATE", "INNERGATE");
        return;
    }
    BellSays(14);
    EXPECT_NE(Ring().find("From the left: blue, red, yellow, blue, yellow, red."),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(PullAndGo(kOuterColours, pace, "INNERGATE"));
}

// INGATE, INGATEA and the inner gate's bell: the birds' colours, from left to right, those in the
// gateway too; after levers were tried, and after going out and in again, when the birds sit
// somewhere new.
TEST_P(HintPageCastlePaceTest, IngateaTheBirdsFromLeftToRightOpenTheGateAfterAnyTry) {
    Says("INGATE", "The birds know it: look at where they sit, from left to right.");
    Says("INGATEA",
         "Read the birds from left to right (those in the gateway behind the portcullis too), "
         "and pull each lever, from the left, until its knob has the colour of its bird.");
    Says("INGATEA", "If you go out and come back, the birds sit somewhere new: read them again.");
    const int pace = GetParam();
    ASSERT_NO_FATAL_FAILURE(FromStory("play_castlegate"));
    ASSERT_NO_FATAL_FAILURE(PullAndGo(kOuterColours, 0, "INNERGATE"));
    BellSays(15);
    // A try: levers pulled to the birds seen, then out and in again.
    std::string birds = Birds();
    ASSERT_EQ(birds.size(), 6u) << birds;
    for (int i = 1; i <= 3; ++i) ClickBox("L" + std::to_string(i));
    Pause(pace);
    Walk("BACK", "CASTLEGATE");
    ASSERT_NO_FATAL_FAILURE(PullAndGo(kOuterColours, 0, "INNERGATE"));
    birds = Birds();
    ASSERT_EQ(birds.size(), 6u) << birds;
    for (const char c : {'R', 'B', 'Y'})
        EXPECT_EQ(std::count(birds.begin(), birds.end(), c), 2) << birds;
    // Levers moved before reading the bell again.
    ClickBox("L4");
    ClickBox("L4");
    BellSays(15);
    ASSERT_NO_FATAL_FAILURE(PullAndGo(birds, pace, "DRAWBRIDGE"));
}

// ---------------------------------------------------------------- the drawbridge

// BRIDGE, BRIDGEA and the drawbridge's bell: the bell tells how to blow the bugle while it can be
// rung; blown, the bell is silent, and the page's "blow it each time" leads on after a visit
// away; the door opens on one click and leads in on the next.
TEST_P(HintPageCastlePaceTest, BridgeaTheBugleEachVisitThenTheDoorTwice) {
    Says("BRIDGE", "lowered the bridge when a bugle called");
    Says("BRIDGEA", "Blow the bugle here: click it in your pack.");
    Says("BRIDGEA", "The bridge goes up again when you leave, so blow it each time.");
    Says("BRIDGEA",
         "When the bridge is down, click the castle door to open it and again to go in.");
    const int pace = GetParam();
    ASSERT_NO_FATAL_FAILURE(FromStory("play_castlegate"));
    ASSERT_NO_FATAL_FAILURE(ToTheDrawbridge());
    BellSays(20);
    EXPECT_NE(Ring().find("click it in your pack here"), std::string::npos);
    ASSERT_TRUE(World->PackHas("BUGLE"));
    // The bugle, then away before the door: the bridge is up again on the way back.
    ClickInPack("BUGLE");
    Pause(pace);
    ASSERT_TRUE(WaitFor([this] { return Enabled("BRIDGE"); }, 40));
    Walk("BACK", "INNERGATE");
    const std::string birds = Birds();
    ASSERT_EQ(birds.size(), 6u) << birds;
    ASSERT_NO_FATAL_FAILURE(PullAndGo(birds, 0, "DRAWBRIDGE"));
    EXPECT_FALSE(Enabled("BRIDGE"));
    // The bell has nothing more to say here; the page leads on.
    EXPECT_FALSE(game->Form->btnRing->Enabled());
    ASSERT_NO_FATAL_FAILURE(IntoTheHall(pace));
}

// ---------------------------------------------------------------- the great halls

// HALLS, HALLSA and the bells of the halls and the utility room: the switch does nothing; the
// fuse goes in behind the small door on the right of the first hall, and the switch lights both
// halls; the bell says the same in both halls and in the utility room, before and after.
TEST_F(HintPageCastleTest, HallsaTheFuseBehindTheSmallDoorOnTheRightLightsBothHalls) {
    Says("HALLS", "The light switch does nothing.");
    Says("HALLSA",
         "The fuse from the Forest of Arden belongs in the fuse box of the utility room, "
         "through the small door on the right of the first great hall: click the fuse in your "
         "pack there. Then the switch turns on the light in both halls.");
    ASSERT_NO_FATAL_FAILURE(FromStory("play_castlegate"));
    ASSERT_NO_FATAL_FAILURE(ToTheDrawbridge());
    ASSERT_NO_FATAL_FAILURE(IntoTheHall(0));
    ClickBox("SWITCH");
    EXPECT_EQ(Said(), "You press the switch, but nothing happens.");
    BellSays(24);
    Walk("HALL2", "GREAT_HALL2");
    BellSays(24);
    Walk("HALL1", "GREAT_HALL1");
    // The small door on the right of the hall.
    const TRect door = Box("UTILITY")->Bounds;
    EXPECT_GT(door.Left, 256);
    EXPECT_LT(door.Right - door.Left, Box("DOOR")->Bounds.Right - Box("DOOR")->Bounds.Left);
    Walk("UTILITY", "UTILITY");
    EXPECT_EQ(Ring().find("you've won the game"), std::string::npos);
    BellSays(24);
    ClickInPack("FUSE");
    EXPECT_FALSE(World->PackHas("FUSE"));
    BellSays(24);
    Walk("BACK", "GREAT_HALL1");
    const QImage dark = game->Grab();
    ClickBox("SWITCH");
    game->Ticks(2);
    const QImage lit = game->Grab();
    int changed = 0;
    for (int y = 27; y < 240; ++y)
        for (int x = 256; x < 379; ++x)
            changed += game->ViewPixel(dark, x, y) != game->ViewPixel(lit, x, y);
    EXPECT_GT(changed, 500) << "the light is not on";
    BellSays(24);
}

// ---------------------------------------------------------------- the Yule tree, the music room

// YULE, YULEA and the tree's bell: from the story's tree spelling YULE, a group turned on (the
// word lost, the door locked again); clicking the groups until they show YULE again opens the big
// door from either hall, on the second click through.
TEST_F(HintPageCastleTest, YuleaYuleFromAnyLettersOpensTheBigDoorOfEitherHall) {
    Says("YULE", "Click a group to change its letter.");
    Says("YULEA",
         "Click the groups until the four of them spell YULE, whatever they showed before. Then "
         "click the big door to the music room in either great hall: it opens, and a second "
         "click takes you through.");
    ASSERT_NO_FATAL_FAILURE(FromStory("play_yule"));
    ASSERT_EQ(game->RoomID(), "YULETREE");
    // What YULE looks like on the tree, group by group.
    auto group = [this](int G) {
        const THitBox* box = Box(std::to_string(G));
        return game->Grab().copy(
            game->ViewOrigin().x() + box->Bounds.Left, game->ViewOrigin().y() + box->Bounds.Top,
            box->Bounds.Right - box->Bounds.Left, box->Bounds.Bottom - box->Bounds.Top);
    };
    std::vector<QImage> yule;
    for (int g = 1; g <= 4; ++g) yule.push_back(group(g));
    for (const char* g : {"2", "2", "3"}) ClickBox(g);
    Walk("BACK", "GREAT_HALL2");
    ClickBox("DOOR");
    EXPECT_EQ(Said(), "This door is locked.");
    Walk("TREE", "YULETREE");
    BellSays(4);
    EXPECT_NE(Ring().find("That opens the great halls' doors to the music room."),
              std::string::npos);
    for (int g = 1; g <= 4; ++g) {
        for (int t = 0; t < 8 && group(g) != yule[g - 1]; ++t) ClickBox(std::to_string(g));
        ASSERT_EQ(group(g), yule[g - 1]) << "group " << g;
    }
    Walk("BACK", "GREAT_HALL2");
    Walk("HALL1", "GREAT_HALL1");
    ClickBox("DOOR");
    EXPECT_EQ(game->RoomID(), "GREAT_HALL1");
    Walk("DOOR", "MUSIC");
}

// MUSIC, MUSICA and the music room's bell: the crank, then the red button; a press first finds
// the gramophone silent (and the bell then gone), and the crank and a second press open the door,
// at every pace.
TEST_P(HintPageCastleTryTest, MusicaTheCrankThenTheButtonAlsoAfterAPressTooSoon) {
    Says("MUSIC", "The old gramophone needs winding before it plays.");
    Says("MUSICA",
         "Turn the crank, then press the red button. When the twelve-days tune plays, the door "
         "to the twelve-days maze opens.");
    Says("MUSICA",
         "If the gramophone does not respond, you pressed the button before turning the crank: "
         "turn it now and press again.");
    const auto [pace, tooSoon] = GetParam();
    ASSERT_NO_FATAL_FAILURE(FromStory("play_yule"));
    Walk("BACK", "GREAT_HALL2");
    ClickBox("DOOR");
    Walk("DOOR", "MUSIC");
    if (tooSoon) {
        ClickBox("BUTTON");
        EXPECT_EQ(Said(), "The gramophone does not respond.");
        EXPECT_EQ(Ring(), LoadStr(1359));
    } else {
        BellSays(23);
    }
    Pause(pace);
    ClickBox("CRANK");
    Pause(pace);
    ClickBox("BUTTON");
    Pause(pace);
    ASSERT_TRUE(WaitFor([this] { return Enabled("DOOR"); }, 40));
    Walk("DOOR", "12DAYS");
}

// DAYS, DAYSA: the left hand on the wall as the page gives it in clicks, read off the arrows the
// screen shows, from the music room's end to the garden's door; and lost after a wander, back by
// the footprints to the music room's door, round, and on to the garden the same way.
TEST_P(HintPageCastleLostTest, DaysaTheLeftHandInClicksAndTheFootprintsBackWhenLost) {
    Says("DAYS", "At an end a door appears in front of you: click it.");
    Says("DAYSA",
         "Where the view shows an opening on your left, click the left side (the arrow points "
         "left), then the middle (the arrow points up).");
    Says("DAYSA",
         "Else, where the way goes on ahead, click the middle. Else, click the right side (at a "
         "dead end it turns you round), then the middle.");
    Says("DAYSA",
         "Lost, or going round in a ring? Turn until your footprints lie on the floor just ahead "
         "of you and click the middle, again and again, until the door to the music room "
         "appears.");
    Says("DAYSA", "Turn round there and start as above. When the garden's door appears, click it.");
    const bool lost = GetParam();
    ASSERT_NO_FATAL_FAILURE(FromStory("play_yule"));
    ASSERT_NO_FATAL_FAILURE(FromTheYuleTreeIntoTheMaze());
    if (lost) {
        // A wander: the right hand on the wall for a while, into the maze's inner rings.
        for (int place = 0; place < 60; ++place) {
            if (RightArrow() == crRight)
                Tap(kRightSide, kHigh);
            else if (MiddleArrow() != crUp)
                Tap(kLeftSide, kHigh);
            Tap(kMiddle, 180);
        }
        game->Ticks(2);
        ASSERT_EQ(game->RoomID(), "12DAYS");
        // Back by the footprints, turning with the left side, until the music room's door.
        bool door = false;
        for (int steps = 0; steps < 200 && !door; ++steps) {
            for (int turns = 0; turns < 4 && !FootprintsAhead(); ++turns) Tap(kLeftSide, kHigh);
            ASSERT_TRUE(FootprintsAhead()) << "no footprints ahead";
            if ((door = DoorAhead())) break;
            Tap(kMiddle, 180);
            door = DoorAhead();
        }
        ASSERT_TRUE(door);
        ASSERT_TRUE(WaitFor([this] { return MiddleArrow() == crGo; }, 10));
        // Round: the side that shows the arrow that turns.
        if (LeftArrow() == crTurn) {
            Tap(kLeftSide, kHigh);
        } else {
            ASSERT_EQ(RightArrow(), crTurnCW);
            Tap(kRightSide, kHigh);
        }
        ASSERT_FALSE(DoorAhead());
    }
    ASSERT_NO_FATAL_FAILURE(LeftHandOut());
    ASSERT_EQ(game->RoomID(), "GARDEN");
}

// ---------------------------------------------------------------- the journey

// JOURNEY, MOUNTAIN, SKY, SKYA and the bells of the flight: a ducat in the gate, the sleigh, the
// bell on the runway; a click on a pointer star flies off course, the bottom middle of the sky
// brings the sleigh back or down in the snow, where the bell takes off again; the star the
// pointers point at leads on, and the cabin's balloons and the sleigh lead to the end, at every
// pace.
TEST_P(HintPageCastlePaceTest, SkyaTheStarThePointersPointAtAndBackFromOffCourse) {
    Says("JOURNEY", "MOUNTAIN: At the reindeer gate on the mountain");
    Says("MOUNTAIN", "The gate wants a coin: click it.");
    Says("MOUNTAIN",
         "Once the gate opens, click the sleigh to climb in. On the runway, ring Santa's bell in "
         "your pack to wake the reindeer for take-off.");
    Says("SKY", "Click the star they point at, not the pointers");
    Says("SKYA", "Click the North Star, the star that the Big Dipper's two pointer stars point at");
    Says("SKYA", "On the last leg the North Pole comes into sight: click Santa's cabin.");
    Says("SKYA",
         "Off course, click the bottom middle of the sky; if you land in the snow, ring the bell "
         "to take off again.");
    Says("SKYA",
         "In the cabin, click each speech balloon, and click the sleigh when it is ready for "
         "you.");
    const auto offCourse = [this] {
        return World->CurrentRoom->EntryText.value_or("") ==
               "Oops! You seem to have wandered off course.";
    };
    const int pace = GetParam();
    ASSERT_NO_FATAL_FAILURE(FromStory("play_mountain"));
    ASSERT_EQ(game->RoomID(), "MOUNTAIN");
    const int ducats = PurseCount();
    ASSERT_GE(ducats, 1);
    BellSays(-4);
    ClickBox("GATE");
    EXPECT_EQ(Purse(), Ducats(ducats - 1));
    Pause(pace);
    ASSERT_TRUE(WaitFor([this] { return Enabled("SLEIGH"); }, 40));
    Walk("SLEIGH", "RUNWAY");
    BellSays(-10);
    Pause(pace);
    ClickInPack("BELL");
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "SKY1"; }, 40));
    BellSays(-10);
    // A pointer star flies off course; the bottom middle of the sky lands in the snow.
    const TPoint d6 = Centre(Box("D6")->Bounds);
    game->ClickView(d6.X, d6.Y);
    ASSERT_TRUE(offCourse()) << game->RoomID();
    BellSays(-10);
    Pause(pace);
    game->ClickView(256, 300);
    ASSERT_EQ(game->RoomID(), "SNOWFIELD1");
    BellSays(-10);
    Pause(pace);
    ClickInPack("BELL");
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "SKY1"; }, 40));
    // Up off course, and the bottom middle back on it.
    game->ClickView(256, 20);
    ASSERT_TRUE(offCourse()) << game->RoomID();
    Pause(pace);
    game->ClickView(256, 300);
    ASSERT_EQ(game->RoomID(), "SKY1");
    for (const char* next : {"SKY2", "SKY3"}) {
        // The line through the two pointer stars, drawn on past them, meets the North Star.
        const TPoint p6 = Centre(Box("D6")->Bounds), p7 = Centre(Box("D7")->Bounds);
        const TPoint star = Centre(Box("P")->Bounds);
        const double dx = p7.X - p6.X, dy = p7.Y - p6.Y;
        const double along = ((star.X - p7.X) * dx + (star.Y - p7.Y) * dy) / (dx * dx + dy * dy);
        EXPECT_GT(along, 0);
        EXPECT_LT(std::hypot(p7.X + along * dx - star.X, p7.Y + along * dy - star.Y), 20)
            << "the pointers miss the North Star";
        // The North Star is drawn where it is clicked.
        EXPECT_NE(game->ViewPixel(game->Grab(), star.X, star.Y) & 0xFFFFFF, 0u);
        Pause(pace);
        Walk("P", next);
    }
    Pause(pace);
    Walk("P", "HOME");
    for (int guard = 0; guard < 80 && game->RoomID() == "HOME"; ++guard) {
        if (Enabled("JUMPIN"))
            ClickBox("JUMPIN");
        else if (Enabled("SPEECH"))
            ClickBox("SPEECH");
        else
            Later(10);
        Pause(pace);
    }
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "END"; }, 100));
}

}  // namespace
