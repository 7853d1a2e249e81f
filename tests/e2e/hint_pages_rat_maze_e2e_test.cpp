// The hint browser's pages and the bells of the hole on Main Street and the rat maze behind it,
// done as a player does through the real window: from the games the story's own play saved
// before the maze, with the clicks the pages name in the words the screen shows, reading the
// window's words, title and purse, at a player's paces, from every state a player can be in at
// the maze, and after a wrong try.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/pack.h"
#include "engine/save_game.h"
#include "engine/world.h"
#include "hint_walk.h"

namespace {

using e2e::PageSays;

const char* const kBlocked = "Your way is blocked by a rat!";
const char* const kPitted =
    "The floor here is pitted with deep holes, but you can stand safely if you are careful.";
const char* const kChomping = "You hear chomping sounds from somewhere nearby.";
const char* const kNoMoreCheese = "Sorry, no more cheese balls. Please make another selection.";
const char* const kPurseEmpty = "The cheese balls cost one ducat, and your purse is empty.";

// The rat's answer (HOLEA) from the view at the way in, click by click: an arrow, "DROP" (a ball
// from the pack), "LEVER" (the one lever the view shows) or "RLEVER" (the right one of two).
const std::vector<std::string> kAnswer = {
    "DROP",  "AHEAD", "AHEAD",  "AHEAD", "DROP",  "LEVER", "BACK",  "AHEAD", "LEFT", "AHEAD",
    "RIGHT", "LEFT",  "LEVER",  "BACK",  "AHEAD", "DROP",  "LEVER", "BACK",  "LEFT", "AHEAD",
    "RIGHT", "RIGHT", "RLEVER", "BACK",  "LEFT",  "RIGHT", "RIGHT", "LEFT"};
// The right lever of two, after which the answer lets the player rest.
constexpr size_t kRightLeverOfTwo = 22;
// The two places where the rat can block the answer's clicks, and HOLED's way back to the way in
// from each ("TAKE": the ball lying in view).
constexpr size_t kAfterTheLastBall = 18, kAfterTheTwoLevers = 25;
const std::vector<std::string> kBackAfterTheLastBall = {"BACK", "TAKE",  "BACK", "LEFT",
                                                        "LEFT", "AHEAD", "LEFT"};
const std::vector<std::string> kBackAfterTheTwoLevers = {"BACK", "RIGHT", "RLEVER", "BACK", "LEFT",
                                                         "LEFT", "RIGHT", "AHEAD",  "LEFT"};

// A player's pauses in ticks, as the driver's fast clock passes them before a click (the click
// itself takes two more): a click a second, every three seconds, every eight seconds (151 ticks
// from click to click, one over the rat's own clock of 150), a slow count to ten, half a minute
// and a minute.
constexpr int kASecond = 16, kThreeSeconds = 53, kEightSeconds = 149, kCountToTen = 182;
constexpr int kHalfAMinute = 545, kAMinute = 1100;

class HintPageRatMazeTest : public e2e::HintWalkTest {
  protected:
    // The balls of cheese in the pack.
    static int Balls() {
        int n = 0;
        for (TQemNode* t = World->Pack->Head; t; t = t->Next)
            n += static_cast<TIDNode*>(t)->ID == "CHEESE";
        return n;
    }
    // The pages' words that the walks act on.
    static void PagesSay() {
        for (const char* words :
             {"Come from Main Street with the bag of three cheese balls from a station's snack "
              "machine: the maze starts afresh then. Save your game at the way in.",
              "Drop a ball. Ahead 3 times: End of Tunnel. Drop a ball, pull the lever. Back, "
              "ahead, left, ahead, right, left: the pitted floor. Pull the lever. Back, ahead: "
              "End of Tunnel. Drop your last ball, pull the lever.",
              "Back, left, ahead, right, right: two levers. The right one shuts the rat away. "
              "Back, left, right, right, left: you are out, and everything looks huge. Click the "
              "boots to grow: you are in the study.",
              "The rat steps each time you do, and once more each time you wait about eight "
              "seconds. From the first lever to the right one of two, click again before you can "
              "count to five. Before and after, you may rest as long as you like."})
            ASSERT_TRUE(PageSays("HOLEA", words));
        for (const char* words :
             {"Is the rat in your way (\"Your way is blocked by a rat!\") with no ball left in "
              "your pack, or have you lost a ball? Then begin again with three balls",
              "Saved at the way in? Load that game with the disk button.",
              "No save? Walk back to the way in. Is the rat in your way on the way? Count slowly "
              "to ten and click again.",
              "Blocked after your last ball: back, click your ball to take it, back, left, left, "
              "ahead, left.",
              "Blocked after the two levers: back, right, pull the right lever, back, left, left, "
              "right, ahead, left.",
              "At the end of the first tunnel: back, ahead, ahead. Does the rat sit just ahead, at "
              "the way in? Left, count slowly to ten, then back, left."})
            ASSERT_TRUE(PageSays("HOLED", words));
        for (const char* words :
             {"Still three balls in your pack? Go out at the way in (on your left as you come in, "
              "on your right when you walk back to it), grow with the boots Inside the Hole, and "
              "walk out to Main Street and back in: the maze starts afresh.",
              "Fewer? The snack machine sells no new bag while you carry a ball (\"Sorry, no more "
              "cheese balls.\"), and balls left in the maze are gone once you are on Main Street.",
              "So drop every ball you carry at the way in (go back in if you are already out), "
              "then go out and grow.",
              "At the Main Street station's snack machine, click the button under the cheese "
              "balls and take the bag from the tray. Purse empty? Win a game at the quiz show "
              "(after your first win, each pays a ducat), or sell the cuckoo clock at the curio "
              "shop.",
              "Then shrink at the hole again and go in."})
            ASSERT_TRUE(PageSays("HOLEE", words));
    }

    // From Main Street: the hole close up, the boots, and into the maze.
    void FromMainStreetIn() {
        Walk("HOLE", "HOLE");
        ClickInPack("BOOTS");
        ASSERT_EQ(game->RoomID(), "HOLE_CU");
        Walk("MAZE", "RATMAZE");
        EXPECT_EQ(game->WindowTitle(), "Tunnel Junction");
    }
    // From the museum, where the boots were found with the bag of cheese in the pack.
    void IntoTheMaze() {
        Walk("EXIT", "MAINSTREET");
        FromMainStreetIn();
    }
    // Inside the Hole: the boots, and back out to Main Street.
    void GrowAndOut() {
        ASSERT_EQ(game->RoomID(), "HOLE_CU");
        ClickInPack("BOOTS");
        ASSERT_EQ(game->RoomID(), "HOLE");
        Walk("BACK", "MAINSTREET");
    }
    // The disk button, Save (into the first free slot: the second, as the first holds the game
    // loaded), and Return.
    void SaveHere() {
        const std::string room = game->RoomID();
        World->DiskButton();
        game->Ticks(2);
        ASSERT_EQ(game->RoomID(), "DISK");
        game->ClickView(70, 270);  // Save
        std::string slot;
        SaveGameFileName('2', slot);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(game->GameDir()) / slot));
        game->ClickView(430, 280);  // Return
        ASSERT_EQ(game->RoomID(), room);
    }
    // The disk button, the slot saved into (leaving the game in progress), and Return.
    void LoadSaved() {
        World->DiskButton();
        game->Ticks(2);
        ASSERT_EQ(game->RoomID(), "DISK");
        game->Answers.push_back(platform::ModalResult::Yes);
        game->ClickView(195, 76);   // slot 2
        game->ClickView(430, 280);  // Return
        ASSERT_EQ(game->RoomID(), "RATMAZE");
        // The one question asked: whether to leave the game in progress.
        ASSERT_EQ(game->Messages.size(), 1u);
        EXPECT_NE(game->Messages.front().find("abandon it and load"), std::string::npos)
            << game->Messages.front();
        game->Messages.clear();
    }

    // One click of the pages in the maze: an arrow, "DROP", "LEVER", "RLEVER" or "TAKE"; false
    // when the rat blocked the way. The rat's words show, or still show from before and the view
    // stands as it was.
    bool Click(const std::string& What) {
        if (What == "DROP") {
            const int before = Balls();
            ClickInPack("CHEESE");
            EXPECT_EQ(Balls(), before - 1) << "a drop";
            return true;
        }
        if (What == "TAKE") {
            const int before = Balls();
            std::string lying;
            for (const char* box : {"1CHEESE", "2CHEESE", "3CHEESE"})
                if (lying.empty() && Enabled(box)) lying = box;
            EXPECT_FALSE(lying.empty()) << "no ball in view";
            if (!lying.empty()) ClickBox(lying);
            EXPECT_EQ(Balls(), before + 1) << "a ball taken";
            return true;
        }
        if (What == "LEVER") {
            // The view shows one lever, on the one side or the other.
            const bool left = Enabled("LLEVER");
            EXPECT_NE(left, Enabled("RLEVER")) << "one lever";
            ClickBox(left ? "LLEVER" : "RLEVER");
            return true;
        }
        if (What == "RLEVER") {
            EXPECT_TRUE(Enabled("LLEVER") && Enabled("RLEVER")) << "two levers";
            ClickBox("RLEVER");
            return true;
        }
        const bool wordsBefore = UnderThePicture() == kBlocked;
        const QImage before = game->Grab();
        ClickBox(What);
        if (game->RoomID() != "RATMAZE" || UnderThePicture() != kBlocked) return true;
        return wordsBefore && Changed(before, game->Grab(), TRect{0, 0, 512, 320}) > 0;
    }
    // What the answer says the screen shows after its click Step.
    void Sees(size_t Step) {
        if (Step == 3 || Step == 14) {
            EXPECT_EQ(game->WindowTitle(), "End of Tunnel") << "after click " << Step;
        } else if (Step == 11) {
            EXPECT_EQ(UnderThePicture(), kPitted);
        } else if (Step == 21) {
            EXPECT_TRUE(Enabled("LLEVER") && Enabled("RLEVER"));
        }
    }
    // The answer's clicks from the way in, with Gap(i) ticks before click i. The index of the
    // click the rat blocked, or kAnswer.size() when the walk came out, where everything looks
    // huge.
    size_t FollowTheAnswer(const std::function<int(size_t)>& Gap) {
        for (size_t i = 0; i < kAnswer.size(); ++i) {
            Pause(Gap(i));
            if (!Click(kAnswer[i])) return i;
            if (HasFailure()) return i;
            Sees(i);
        }
        EXPECT_EQ(game->RoomID(), "BLUR");
        return kAnswer.size();
    }
    // HOLED's clicks on the way back, each clicked again after a slow count to ten where the rat
    // is in the way, at Gap ticks a click.
    void WalkBack(const std::vector<std::string>& Clicks, int Gap) {
        for (const std::string& click : Clicks) {
            Pause(Gap);
            bool on = Click(click);
            for (int count = 0; !on && count < 10; ++count) {
                Later(kCountToTen);
                on = Click(click);
            }
            ASSERT_TRUE(on) << "the rat stays in the way of " << click;
        }
    }
    // HOLED from the end of the first tunnel: back, ahead, ahead; where the rat sits just ahead,
    // at the way in: left, a slow count to ten, back, left.
    bool steppedAside = false;
    void BackFromTheFirstTunnel(int Gap) {
        ASSERT_EQ(game->WindowTitle(), "End of Tunnel");
        WalkBack({"BACK", "AHEAD"}, Gap);
        Pause(Gap);
        if (!Click("AHEAD")) {
            steppedAside = true;
            WalkBack({"LEFT"}, Gap);
            Later(kCountToTen);
            WalkBack({"BACK", "LEFT"}, Gap);
        }
    }

    // HOLEE, from the way in, where the player came in (CameIn) or walked back to: with three
    // balls, out, grown, Main Street and back in; with fewer, each dropped, out, grown, a new bag
    // from the Main Street station (its ducat from the quiz show when the purse is empty), and
    // back in. In the maze at the way in.
    void BeginAgain(bool CameIn) {
        const bool three = Balls() == 3;
        while (!three && Balls() > 0) ASSERT_TRUE(Click("DROP"));
        Walk(CameIn ? "LEFT" : "RIGHT", "HOLE_CU");
        ASSERT_NO_FATAL_FAILURE(GrowAndOut());
        if (!three) {
            ASSERT_NO_FATAL_FAILURE(BuyABag());
        }
        ASSERT_NO_FATAL_FAILURE(FromMainStreetIn());
        ASSERT_EQ(Balls(), 3);
    }
    // From Main Street to the station's snack machine, the cheese balls' button and the bag from
    // the tray; a ducat won at the quiz show first where the machine says the purse is empty.
    // Back on Main Street.
    void BuyABag() {
        Walk("STATION", "MAIN_STATION");
        Walk("IN", "MAIN_STN");
        ClickBox("S1");
        if (UnderThePicture() == kPurseEmpty) {
            EXPECT_EQ(Purse(), Ducats(0));
            Walk("DOOR", "MAINSTREET");
            ASSERT_NO_FATAL_FAILURE(WinADucat());
            EXPECT_GE(PurseCount(), 1);
            Walk("STATION", "MAIN_STATION");
            Walk("IN", "MAIN_STN");
            ClickBox("S1");
        }
        ClickBox("SNACK");
        EXPECT_EQ(Balls(), 3);
        Walk("DOOR", "MAINSTREET");
    }
    // QUIZ and HOLEE: from Main Street a game won at the quiz show, which pays a ducat once the
    // castle pass is won; back on Main Street.
    void WinADucat() {
        ASSERT_TRUE(World->PackHas("CPASS"));
        const int before = PurseCount();
        Walk("OFFICE", "OFFICE");
        Walk("CURTAIN", "STUDIO");
        Walk("CURTAIN", "HALL");
        ASSERT_NO_FATAL_FAILURE(WinAQuizGame());
        EXPECT_EQ(Purse(), Ducats(before + 1));
        Walk("OFFICE", "OFFICE");
        Walk("DOOR", "MAINSTREET");
    }
    // CURIO and HOLEE: the cuckoo clock sold in the curio shop; back on Main Street.
    void SellTheCuckooClock() {
        Walk("CURIO", "CURIO");
        ClickInPack("C");
        EXPECT_EQ(UnderThePicture(),
                  "The shop assistant pays you 30 ducats for this unusual item!");
        Walk("OUT", "MAINSTREET");
    }

    // The answer at the page's own pace (a click every three seconds) to the study.
    void OnToTheStudy() {
        ASSERT_EQ(FollowTheAnswer([](size_t) { return kThreeSeconds; }), kAnswer.size());
        IntoTheStudy();
    }
    void IntoTheStudy() {
        ASSERT_EQ(game->RoomID(), "BLUR");
        ClickInPack("BOOTS");
        EXPECT_EQ(game->RoomID(), "STUDY");
    }
};

// ---------------------------------------------------------------- states and paces

// The states a player can be in at the maze, each made by play from a game the story saved.
enum TState {
    sFreshSaved,             // at the way in with the bag, the game saved there
    sFresh,                  // at the way in with the bag, no game saved
    sLeverWithoutABall,      // the first lever pulled, no ball dropped: three in the pack
    sBallEatenAndOut,        // a ball dropped at the first lever and eaten, out with two
    sSecondBallForgotten,    // the first lever pulled without the second ball: one eaten
    sTwoLying,               // two balls dropped at the way in: one in the pack, two in the maze
    sNoBall,                 // all three dropped at the first lever: none in the pack
    sBlockedAfterTwoLevers,  // no save, a minute's rest before the two levers: the rat blocks
};

// The pace of a walk of the answer: ticks before each click, and a long pause before one click.
struct TPace {
    int Gap;
    int PausedClick;  // -1: none
    int Pause;
};

struct TMazeWalk {
    TState State;
    TPace Pace;
};

class HintPageRatMazeWalkTest : public HintPageRatMazeTest,
                                public ::testing::WithParamInterface<TMazeWalk> {};

// From the state, what the pages say: HOLEA's clicks at the pace; where the rat blocks them (only
// where the page said not to rest, or at a slower pace than it asks for), HOLED: the game saved
// at the way in loaded, else the way back from where the rat blocked and HOLEE's new beginning;
// from a wrong try, HOLED's way back from the first tunnel and HOLEE. Every walk ends in the
// study.
TEST_P(HintPageRatMazeWalkTest, ThePagesLeadToTheStudy) {
    PagesSay();
    const TMazeWalk walk = GetParam();
    const TPace pace = walk.Pace;
    auto gap = [pace](size_t I) { return int(I) == pace.PausedClick ? pace.Pause : pace.Gap; };
    const bool saved = walk.State == sFreshSaved;
    if (saved) {
        FromStory("play_boots");
        ASSERT_EQ(Balls(), 3);
        IntoTheMaze();
        SaveHere();
    } else {
        FromStory("play_ratmaze");
        ASSERT_EQ(game->RoomID(), "RATMAZE");
        ASSERT_EQ(Balls(), 3);
    }
    if (HasFatalFailure()) return;
    auto clicks = [&](const std::vector<std::string>& Clicks) {
        for (const std::string& click : Clicks) {
            Pause(pace.Gap);
            ASSERT_TRUE(Click(click)) << click;
        }
    };
    switch (walk.State) {
        case sLeverWithoutABall:
            clicks({"AHEAD", "AHEAD", "AHEAD", "LEVER"});
            ASSERT_NO_FATAL_FAILURE(BackFromTheFirstTunnel(pace.Gap));
            ASSERT_EQ(Balls(), 3);
            ASSERT_NO_FATAL_FAILURE(BeginAgain(false));
            break;
        case sBallEatenAndOut: {
            clicks({"AHEAD", "AHEAD", "AHEAD", "DROP", "LEVER"});
            ASSERT_NO_FATAL_FAILURE(BackFromTheFirstTunnel(pace.Gap));
            Walk("RIGHT", "HOLE_CU");
            ASSERT_EQ(Balls(), 2);
            ASSERT_NO_FATAL_FAILURE(GrowAndOut());
            // RAIL and HOLEE at the machine: the purse is empty, so the cuckoo clock is sold;
            // then the machine sells no bag while the two balls are carried, and keeps the ducat.
            ASSERT_TRUE(PageSays("RAIL",
                                 "While you carry a cheese ball, the machine sells no more "
                                 "(\"Sorry, no more cheese balls.\"): drop it in the rat "
                                 "maze first."));
            Walk("STATION", "MAIN_STATION");
            Walk("IN", "MAIN_STN");
            ClickBox("S1");
            EXPECT_EQ(UnderThePicture(), kPurseEmpty);
            Walk("DOOR", "MAINSTREET");
            ASSERT_NO_FATAL_FAILURE(SellTheCuckooClock());
            Walk("STATION", "MAIN_STATION");
            Walk("IN", "MAIN_STN");
            ClickBox("S1");
            EXPECT_EQ(UnderThePicture(), kNoMoreCheese);
            EXPECT_EQ(Purse(), Ducats(30));
            Walk("DOOR", "MAINSTREET");
            // Back in, where the maze has started afresh, to drop them at the way in.
            ASSERT_NO_FATAL_FAILURE(FromMainStreetIn());
            ASSERT_NO_FATAL_FAILURE(BeginAgain(true));
            EXPECT_EQ(Purse(), Ducats(29));
            break;
        }
        case sSecondBallForgotten:
            clicks({"DROP", "AHEAD", "AHEAD", "AHEAD", "LEVER"});
            ASSERT_NO_FATAL_FAILURE(BackFromTheFirstTunnel(pace.Gap));
            EXPECT_TRUE(steppedAside) << "the rat sat at the way in";
            ASSERT_EQ(Balls(), 2);
            ASSERT_NO_FATAL_FAILURE(BeginAgain(false));
            break;
        case sTwoLying:
            clicks({"DROP", "DROP"});
            EXPECT_TRUE(Enabled("1CHEESE") && Enabled("2CHEESE"));  // lying in view
            ASSERT_EQ(Balls(), 1);
            ASSERT_NO_FATAL_FAILURE(BeginAgain(true));
            break;
        case sNoBall:
            clicks({"AHEAD", "AHEAD", "AHEAD", "DROP", "DROP", "DROP", "LEVER"});
            ASSERT_EQ(Balls(), 0);
            ASSERT_NO_FATAL_FAILURE(BackFromTheFirstTunnel(pace.Gap));
            ASSERT_NO_FATAL_FAILURE(BeginAgain(false));
            break;
        default:
            break;
    }
    if (HasFatalFailure()) return;
    const size_t blocked = FollowTheAnswer(gap);
    if (HasFailure()) return;
    // The rat blocks the way, as the room's rules make it, at a click every eight seconds (slower
    // than the page asks), after half a minute's rest before clicks 9 to 15 or a minute's before
    // the two levers (where the page says not to rest), and nowhere else; those walks go on by
    // the page's way after a block.
    size_t expected = kAnswer.size();
    if (walk.State == sBlockedAfterTwoLevers) {
        expected = kAfterTheTwoLevers;
    } else if (pace.Gap == kEightSeconds || (pace.PausedClick >= 9 && pace.PausedClick <= 15)) {
        expected = kAfterTheLastBall;
    }
    EXPECT_EQ(blocked, expected);
    if (blocked == kAnswer.size()) {
        IntoTheStudy();
        return;
    }
    ASSERT_EQ(Balls(), 0) << "blocked at click " << blocked << " with balls left";
    ASSERT_TRUE(blocked == kAfterTheLastBall || blocked == kAfterTheTwoLevers)
        << "blocked at click " << blocked << ", where the page names no way back";
    if (saved) {
        LoadSaved();
        ASSERT_EQ(Balls(), 3);
    } else {
        WalkBack(blocked == kAfterTheLastBall ? kBackAfterTheLastBall : kBackAfterTheTwoLevers,
                 kThreeSeconds);
        ASSERT_NO_FATAL_FAILURE(BeginAgain(false));
    }
    OnToTheStudy();
}

std::vector<TMazeWalk> Walks() {
    std::vector<TMazeWalk> walks;
    for (TState state : {sFreshSaved, sFresh}) {
        for (int gap : {kASecond, kThreeSeconds, kEightSeconds})
            walks.push_back({state, {gap, -1, 0}});
        for (int click = 0; click < int(kAnswer.size()); ++click)
            walks.push_back({state, {kASecond, click, kHalfAMinute}});
    }
    walks.push_back({sLeverWithoutABall, {kThreeSeconds, -1, 0}});
    walks.push_back({sBallEatenAndOut, {kASecond, -1, 0}});
    walks.push_back({sSecondBallForgotten, {kASecond, -1, 0}});
    walks.push_back({sTwoLying, {kThreeSeconds, -1, 0}});
    walks.push_back({sNoBall, {kASecond, -1, 0}});
    walks.push_back({sBlockedAfterTwoLevers, {kASecond, 21, kAMinute}});
    return walks;
}

std::string WalkName(const ::testing::TestParamInfo<TMazeWalk>& Info) {
    static const char* const kStates[] = {
        "FreshSaved",      "FreshNotSaved",           "LeverWithoutABall",
        "BallEatenAndOut", "SecondBallForgotten",     "TwoBallsLying",
        "NoBall",          "BlockedAfterTheTwoLevers"};
    const TPace& p = Info.param.Pace;
    std::string pace = p.Gap == kASecond        ? "AClickASecond"
                       : p.Gap == kThreeSeconds ? "EveryThreeSeconds"
                                                : "EveryEightSeconds";
    if (p.PausedClick >= 0)
        pace = (p.Pause == kHalfAMinute ? "HalfAMinuteBeforeClick" : "AMinuteBeforeClick") +
               std::to_string(p.PausedClick);
    return std::string(kStates[Info.param.State]) + "_" + pace;
}

INSTANTIATE_TEST_SUITE_P(HintPageRatMazeWalks, HintPageRatMazeWalkTest,
                         ::testing::ValuesIn(Walks()), WalkName);

// ---------------------------------------------------------------- the other pages and the bells

// HOLEB and THINGBOOTS, and the hole's bell, from the game saved at the boots: the boots on Main
// Street's picture only make everything look huge (and grow the elf there); at the hole close up
// they shrink him Inside the Hole, grow him again there, and do nothing in the maze; out at the
// far end they grow him into the study.
TEST_F(HintPageRatMazeTest, TheBootsShrinkAtTheHoleCloseUpAndGrowWhereThePageSays) {
    ASSERT_TRUE(PageSays("HOLEB",
                         "On Main Street, first click the little hole low down by the museum "
                         "wall, to look at it close up. There, click the boots in your pack: you "
                         "shrink, and stand Inside the Hole. Click the hole to walk into the "
                         "maze."));
    ASSERT_TRUE(PageSays("HOLEB",
                         "In the maze the boots will not work. Click them Inside the Hole to grow "
                         "again, or, once you are out at the far end, where everything looks "
                         "huge."));
    ASSERT_TRUE(PageSays("THINGBOOTS",
                         "With the shoehorn from the fishing booth, the boots make you tiny. They "
                         "are the only way into the hole on Main Street: click the hole first, to "
                         "see it close up, then the boots."));
    ASSERT_TRUE(PageSays("THINGBOOTS",
                         "They make you grow again Inside the Hole, or where everything looks "
                         "huge, but not in the maze."));
    FromStory("play_boots");
    Walk("EXIT", "MAINSTREET");
    // The wrong try: the boots on Main Street's picture.
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "BLUR");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    Walk("HOLE", "HOLE");
    EXPECT_NE(Ring().find("Look at the hole close up, then click Santa's boots: with the "
                          "shoehorn they make you tiny enough to go in."),
              std::string::npos);
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    EXPECT_EQ(game->WindowTitle(), "Inside the Hole");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    Walk("MAZE", "RATMAZE");
    ClickInPack("BOOTS");
    EXPECT_EQ(game->RoomID(), "RATMAZE");
    OnToTheStudy();
}

// The hole's bell out at the far end, where everything looks huge: the boots grow the elf.
TEST_F(HintPageRatMazeTest, TheBellWhereEverythingLooksHugeSaysTheBootsGrowTheElf) {
    FromStory("play_ratmaze");
    ASSERT_EQ(FollowTheAnswer([](size_t) { return 0; }), kAnswer.size());
    EXPECT_NE(Ring().find("Where everything looks huge, the boots make you grow."),
              std::string::npos);
    IntoTheStudy();
}

// HOLEC: the levers the exits page names, pulled without the cheese, after a save at the way in
// as the rat's answer asks: the rat blocks the way. HOLED: the game saved then is loaded, and the
// answer's clicks lead out.
TEST_F(HintPageRatMazeTest, TheExitsLeversWithoutTheCheeseLeaveTheRatInTheWay) {
    ASSERT_TRUE(PageSays("HOLEC",
                         "four must be pulled, the one at the end of the first tunnel, the ones "
                         "on the pitted floor and at the end of the tunnel beside it, and last "
                         "the right-hand one of two."));
    ASSERT_TRUE(PageSays("HOLEC",
                         "But the rat stays close to you and blocks the way: you need the three "
                         "cheese balls to lead it away. The rat's answer tells you where."));
    PagesSay();
    FromStory("play_ratmaze");
    SaveHere();
    bool blocked = false;
    for (size_t i = 0; i < kAnswer.size() && !blocked; ++i)
        if (kAnswer[i] != "DROP") blocked = !Click(kAnswer[i]);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(game->RoomID(), "RATMAZE");
    LoadSaved();
    OnToTheStudy();
}

// CHEESE, HOLE and the maze's bell rung at the way in: a ball dropped where the elf stands stays
// there; the rat goes off to eat the balls lying where it can get to. The bell's right lever of
// two shuts the rat away with the last ball, which the elf hears it eat while he rests, and
// however long he then waits, the way out stays free.
TEST_F(HintPageRatMazeTest, TheRatEatsTheBallsItCanGetToAndTheBellsLeverShutsItAway) {
    ASSERT_TRUE(PageSays("CHEESE",
                         "Click it in your pack in the rat maze to drop it where you stand. While "
                         "a ball lies where the rat can get to it, the rat goes off to eat it (you "
                         "hear it chomping), then it comes back to you."));
    ASSERT_TRUE(PageSays("CHEESE", "It never steps where you stand."));
    ASSERT_TRUE(PageSays("HOLE",
                         "While a cheese ball lies where it can get to, it goes off to eat it, and "
                         "you hear it chomping."));
    PagesSay();
    FromStory("play_ratmaze");
    EXPECT_NE(Ring().find("The rat eats every cheese ball it can get to, then stays near you. Drop "
                          "all three where the answer says, and keep clicking. The right lever of "
                          "two shuts it away."),
              std::string::npos);
    for (size_t i = 0; i < kAnswer.size(); ++i) {
        ASSERT_TRUE(Click(kAnswer[i])) << "click " << i;
        if (i == 0) {
            EXPECT_EQ(Balls(), 2);
            EXPECT_TRUE(Enabled("1CHEESE"));  // the ball lies where the elf stands
        } else if (i == kRightLeverOfTwo) {
            // The rat, shut away with the last ball, eats it while the elf rests.
            bool chomped = false;
            for (int wait = 0; wait < 3 && !chomped; ++wait) {
                Later(150);
                chomped = UnderThePicture() == kChomping;
            }
            EXPECT_TRUE(chomped);
            Later(900);
        }
    }
    IntoTheStudy();
}

}  // namespace
