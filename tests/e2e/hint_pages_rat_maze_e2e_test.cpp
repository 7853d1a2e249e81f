// The hint browser's pages and the bells of the hole on Main Street and the rat maze behind it,
// done as a player does through the real window: from the games the story's own play saved
// before the maze, with the clicks the pages name in the words the screen shows, at a player's
// paces, and after a wrong try.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/pack.h"
#include "engine/save_game.h"
#include "engine/world.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

using e2e::PageSays;

const char* const kBlocked = "Your way is blocked by a rat!";
const char* const kPitted =
    "The floor here is pitted with deep holes, but you can stand safely if you are careful.";

// The rat's answer from the view at the way in, click by click: an arrow, "DROP" (a ball from
// the pack), "LEVER" (the one lever the view shows) or "RLEVER" (the right one of two).
const std::vector<std::string> kAnswer = {
    "DROP",  "AHEAD", "AHEAD",  "AHEAD", "DROP",  "LEVER", "BACK",  "AHEAD", "LEFT", "AHEAD",
    "RIGHT", "LEFT",  "LEVER",  "BACK",  "AHEAD", "DROP",  "LEVER", "BACK",  "LEFT", "AHEAD",
    "RIGHT", "RIGHT", "RLEVER", "BACK",  "LEFT",  "RIGHT", "RIGHT", "LEFT"};

class HintPageRatMazeTest : public e2e::StoryGameTest {
  protected:
    // The balls of cheese in the pack.
    static int Balls() {
        int n = 0;
        for (TQemNode* t = World->Pack->Head; t; t = t->Next)
            n += static_cast<TIDNode*>(t)->ID == "CHEESE";
        return n;
    }
    // The pages' words that the walks act on.
    static void AnswerSays() {
        for (const char* words :
             {"Come from Main Street with the bag of three cheese balls from a station's snack "
              "machine: the maze starts afresh then. Save your game at the way in.",
              "Drop a ball. Ahead 3 times: End of Tunnel. Drop a ball, pull the lever. Back, "
              "ahead, left, ahead, right, left: the pitted floor. Pull the lever. Back, ahead: "
              "End of Tunnel. Drop your last ball, pull the lever.",
              "Back, left, ahead, right, right: two levers. The right one shuts the rat away. "
              "Back, left, right, right, left: you are out, and everything looks huge. Click the "
              "boots to grow: you are in the study.",
              "Is the rat in your way (\"Your way is blocked by a rat!\") with no ball left? Load "
              "the game you saved and begin again."})
            ASSERT_TRUE(PageSays("HOLEA", words));
    }
    // From the museum, where the boots were found with the bag of cheese in the pack: out to
    // Main Street, the hole close up, the boots, and into the maze.
    void IntoTheMaze() {
        Walk("EXIT", "MAINSTREET");
        Walk("HOLE", "HOLE");
        ClickInPack("BOOTS");
        ASSERT_EQ(game->RoomID(), "HOLE_CU");
        Walk("MAZE", "RATMAZE");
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
    // Does click Step of the answer; false when the rat blocked the way.
    bool Click(size_t Step) {
        const std::string& click = kAnswer[Step];
        if (click == "DROP") {
            const int before = Balls();
            ClickInPack("CHEESE");
            EXPECT_EQ(Balls(), before - 1) << "click " << Step;
            return true;
        }
        if (click == "LEVER") {
            // The view shows one lever, on the one side or the other.
            const bool left = Enabled("LLEVER");
            EXPECT_NE(left, Enabled("RLEVER")) << "click " << Step;
            ClickBox(left ? "LLEVER" : "RLEVER");
            return true;
        }
        if (click == "RLEVER") {
            EXPECT_TRUE(Enabled("LLEVER") && Enabled("RLEVER")) << "two levers, click " << Step;
            ClickBox("RLEVER");
            return true;
        }
        // The rat's words show, or still show from before and the view stands as it was.
        const bool wordsBefore = Said() == kBlocked;
        const QImage before = game->Grab();
        ClickBox(click);
        if (Said() != kBlocked) return true;
        return wordsBefore && Changed(before, game->Grab(), TRect{0, 0, 512, 320}) > 0;
    }
    // What the answer says the screen shows after click Step.
    void Sees(size_t Step) {
        const std::string title = game->WindowTitle();
        if (Step == 3 || Step == 14) {
            EXPECT_EQ(title, "End of Tunnel") << "after click " << Step;
        } else if (Step == 11) {
            EXPECT_EQ(Said(), kPitted);
        } else if (Step == 21) {
            EXPECT_TRUE(Enabled("LLEVER") && Enabled("RLEVER"));
        }
    }
    // The answer's clicks from the way in, with Gap(i) ticks of the game's clock before click i
    // and After(i) done after it. Where the rat blocks the way with no ball left, the game saved
    // at the way in is loaded and the clicks begin again; the walk ends in the study.
    void FollowTheAnswer(const std::function<int(size_t)>& Gap,
                         const std::function<void(size_t)>& After = {}) {
        int loads = 0;
        for (size_t i = 0; i < kAnswer.size(); ++i) {
            const int gap = loads ? Gap(kAnswer.size()) : Gap(i);
            if (gap) Later(gap);
            if (!Click(i)) {
                ASSERT_EQ(Balls(), 0) << "blocked at click " << i << " with balls left";
                ASSERT_EQ(loads++, 0) << "blocked again at click " << i;
                RecordProperty("loaded_at_click", int(i));
                loaded = true;
                LoadSaved();
                ASSERT_EQ(Balls(), 3);
                i = size_t(-1);
                continue;
            }
            if (HasFatalFailure()) return;
            Sees(i);
            if (After && !loads) After(i);
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(game->RoomID(), "BLUR");
        ClickInPack("BOOTS");
        EXPECT_EQ(game->RoomID(), "STUDY");
    }
    bool loaded = false;  // whether the last walk of the answer needed its load
    void FollowTheAnswer() {
        FollowTheAnswer([](size_t) { return 0; });
    }
};

// The pace of a walk of the answer: ticks between clicks, and a long pause before one click.
struct TPace {
    int Gap;
    int PausedClick;  // -1: none
};

class HintPageRatMazePaceTest : public HintPageRatMazeTest,
                                public ::testing::WithParamInterface<TPace> {};

// HOLEA from the game saved at the boots, one bag of cheese bought at the station: into the
// maze, a save at the way in, and the answer's clicks at the pace given, with the load the answer
// gives where the rat blocks the way.
TEST_P(HintPageRatMazePaceTest, TheAnswerLeadsToTheStudy) {
    AnswerSays();
    FromStory("play_boots");
    ASSERT_EQ(Balls(), 3);
    IntoTheMaze();
    SaveHere();
    const TPace pace = GetParam();
    FollowTheAnswer([pace](size_t I) { return int(I) == pace.PausedClick ? 545 : pace.Gap; });
}

std::vector<TPace> Paces() {
    std::vector<TPace> paces = {{0, -1}, {18, -1}, {55, -1}};
    for (int click = 0; click < int(kAnswer.size()); ++click) paces.push_back({0, click});
    return paces;
}

INSTANTIATE_TEST_SUITE_P(HintPageRatMazePaces, HintPageRatMazePaceTest,
                         ::testing::ValuesIn(Paces()), [](const auto& Info) {
                             const TPace& p = Info.param;
                             return p.PausedClick < 0
                                        ? "Every" + std::to_string(p.Gap) + "Ticks"
                                        : "HalfAMinuteBeforeClick" + std::to_string(p.PausedClick);
                         });

// HOLEA after a wrong try: in the maze, the first lever pulled with no ball dropped. The answer
// says the maze starts afresh from Main Street: out, back, and the answer's clicks.
TEST_F(HintPageRatMazeTest, AfterALeverPulledWronglyTheMazeStartsAfreshFromMainStreet) {
    AnswerSays();
    FromStory("play_ratmaze");
    ASSERT_EQ(game->RoomID(), "RATMAZE");
    for (const char* click : {"AHEAD", "AHEAD", "AHEAD", "RLEVER"}) ClickBox(click);
    // Back to the way in, and out of the hole.
    for (const char* click : {"BACK", "AHEAD", "AHEAD"}) ClickBox(click);
    Walk("RIGHT", "HOLE_CU");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE");
    Walk("BACK", "MAINSTREET");
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    Walk("MAZE", "RATMAZE");
    ASSERT_EQ(Balls(), 3);
    FollowTheAnswer();
}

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
    World->HintButton();
    EXPECT_NE(Said().find("Look at the hole close up, then click Santa's boots: with the "
                          "shoehorn they make you tiny enough to go in."),
              std::string::npos)
        << Said();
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
    FollowTheAnswer();
}

// The hole's bell out at the far end, where everything looks huge: the boots grow the elf.
TEST_F(HintPageRatMazeTest, TheBellWhereEverythingLooksHugeSaysTheBootsGrowTheElf) {
    FromStory("play_ratmaze");
    for (size_t i = 0; i < kAnswer.size(); ++i) ASSERT_TRUE(Click(i)) << "click " << i;
    ASSERT_EQ(game->RoomID(), "BLUR");
    World->HintButton();
    EXPECT_NE(Said().find("Where everything looks huge, the boots make you grow."),
              std::string::npos)
        << Said();
    ClickInPack("BOOTS");
    EXPECT_EQ(game->RoomID(), "STUDY");
}

// HOLEC: the levers the exits page names, pulled without the cheese, after a save at the way in
// as the rat's answer asks: the rat blocks the way. The answer's clicks from the game saved then
// lead out.
TEST_F(HintPageRatMazeTest, TheExitsLeversWithoutTheCheeseLeaveTheRatInTheWay) {
    ASSERT_TRUE(PageSays("HOLEC",
                         "four must be pulled, the one at the end of the first tunnel, the ones "
                         "on the pitted floor and at the end of the tunnel beside it, and last "
                         "the right-hand one of two."));
    ASSERT_TRUE(PageSays("HOLEC",
                         "But the rat stays close to you and blocks the way: you need the three "
                         "cheese balls to lead it away. The rat's answer tells you where."));
    AnswerSays();
    FromStory("play_ratmaze");
    SaveHere();
    bool blocked = false;
    for (size_t i = 0; i < kAnswer.size() && !blocked; ++i)
        if (kAnswer[i] != "DROP") blocked = !Click(i);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(game->RoomID(), "RATMAZE");
    LoadSaved();
    FollowTheAnswer();
}

// CHEESE, and the maze's bell rung at the way in: a ball dropped where the elf stands; once the
// first lever has opened the rat's way, the rat runs to it and eats it while the elf waits at the
// end of the tunnel. The bell's right-hand lever of two shuts the rat away: however long the elf
// then waits, the way out stays free. The answer leads on, with its load where it says.
TEST_F(HintPageRatMazeTest, TheRatRunsToTheDroppedCheeseAndTheBellsLeverShutsItAway) {
    ASSERT_TRUE(PageSays("CHEESE",
                         "Click it in your pack in the rat maze to drop it where you stand. The "
                         "rat runs to the first ball it can reach, eats it, and comes back to "
                         "you."));
    ASSERT_TRUE(PageSays("CHEESE", "It never steps where you stand."));
    AnswerSays();
    FromStory("play_ratmaze");
    SaveHere();
    World->HintButton();
    EXPECT_NE(Said().find("The rat runs to the first cheese ball it can reach, not the nearest, "
                          "and stays near you without one. Drop balls to lead it off. The right "
                          "lever of two shuts it away."),
              std::string::npos)
        << Said();
    auto after = [this](size_t I) {
        if (I == 0) {
            EXPECT_EQ(Balls(), 2);
            EXPECT_TRUE(Enabled("1CHEESE"));  // the ball lies where the elf stands
        } else if (I == 5) {
            bool chomped = false;
            for (int wait = 0; wait < 3 && !chomped; ++wait) {
                Later(150);
                chomped = Said() == "You hear chomping sounds from somewhere nearby.";
            }
            EXPECT_TRUE(chomped);
        } else if (I == 22) {
            Later(900);
        }
    };
    FollowTheAnswer([](size_t) { return 0; }, after);
    EXPECT_FALSE(loaded);
}

}  // namespace
