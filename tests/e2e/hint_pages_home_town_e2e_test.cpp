// The hint browser's pages for the home area, the underground, Main Street and its shops, each
// done in the game as a player who reads it would: from where a player asks its question, with
// only what a player can carry then, by clicks on the view and the pack through the real window,
// until the page's promise comes true. Each walk first checks that its page still says the words
// it acts on.
#include <gtest/gtest.h>

#include <string>

#include "content/items.h"
#include "content/town/rat_maze.h"
#include "engine/pack.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

using e2e::PageSays;

class HintPagesHomeTownTest : public e2e::StoryGameTest {
  protected:
    // The magic boots and the shoehorn that lets the elf into them.
    void BootsAndShoehorn() {
        World->SetFlag(wfBootsFound);
        Give<TBoots>("BOOTS", "boots_i", TRect{0, 0, 59, 47});
        World->SetFlag(wfShoehornWon);
        Give<TShoehorn>("SHOEHORN", "shoehorn", TRect{0, 0, 16, 69});
    }
    // The rat maze: a step in an absolute direction through the box that faces it.
    void MazeStep(TRatRoom& Maze, int Direction) {
        static const char* kRelative[4] = {"BACK", "LEFT", "AHEAD", "RIGHT"};
        const int x = Maze.PlayerX, y = Maze.PlayerY;
        ClickBox(kRelative[(Direction - Maze.Facing + 6) % 4]);
        ASSERT_FALSE(Maze.PlayerX == x && Maze.PlayerY == y)
            << "from " << x << "," << y << ": " << Said();
    }
    void MazeWalk(TRatRoom& Maze, const std::string& Directions) {
        for (char d : Directions) {
            MazeStep(Maze, int(std::string("NESW").find(d)));
            if (HasFatalFailure()) return;
        }
    }
};

enum { North, East, South, West };

// The quiz show: the manager's invitation, the two curtains, the balloon clicked on, four right
// answers to win; the first win gives the castle pass, a later one a ducat, and with every magic
// thing found and no curio carried, enough for the cab and the reindeer gate.
TEST_F(HintPagesHomeTownTest, TheQuizShowIsReachedThroughTheCurtainsAndPaysItsPrizes) {
    ASSERT_TRUE(PageSays("QUIZ", "Click the manager in the theatre office: he invites you"));
    ASSERT_TRUE(PageSays("QUIZ",
                         "Go through the red curtain beside him into the theatre, and "
                         "through the red curtain on its stage to the quiz show."));
    ASSERT_TRUE(PageSays("QUIZ", "The first to get four right answers wins."));
    ASSERT_TRUE(PageSays("QUIZA", "Your first win earns a free pass"));
    ASSERT_TRUE(PageSays("QUIZA", "Later wins pay a ducat each."));
    ASSERT_TRUE(PageSays("QUIZA",
                         "Once you have found the sack, the boots and the bell and won "
                         "the prize of the midway booth, a win tops up your purse for "
                         "the cab ride, as long as you carry no curio to sell."));
    GoTo("MAINSTREET");
    Walk("OFFICE", "OFFICE");
    ClickBox("MANAGER");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    Walk("CURTAIN", "STUDIO");
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_TRUE(World->PackHas("CPASS"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 1);

    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound}) World->SetFlag(f);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 2);  // the midway's prize is still missing
    World->SetFlag(wfMidwaySolved);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_GT(World->Pack->Ducats, 31);  // the fare of 30 and one for the reindeer gate
    World->Pack->SetDucats(5);           // spent again
    Give<TCurio>("C", "clock_i", TRect{0, 0, 43, 55});
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 6);  // a curio to sell: one ducat only
}

// The curio shop: a curio looked at and bought, and sold back for half its price; the cuckoo
// clock fetches 30 ducats. The assistant chats when clicked.
TEST_F(HintPagesHomeTownTest, TheCurioShopSellsAndBuysBackForHalf) {
    ASSERT_TRUE(PageSays("CURIO",
                         "Click a display to look at a curio, and its BUY button to buy "
                         "it."));
    ASSERT_TRUE(PageSays("CURIO", "click a curio in your pack here to sell it"));
    ASSERT_TRUE(PageSays("DUCATS", "the cuckoo clock from the midway booth fetches 30 ducats!"));
    GoTo("CURIO");
    ClickBox("CLERK");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    World->Pack->SetDucats(36);
    ClickBox("ACASE");
    ClickBox("BUY");
    ASSERT_TRUE(World->PackHas("A"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    ClickInPack("A");
    EXPECT_FALSE(World->PackHas("A"));
    EXPECT_EQ(World->Pack->Ducats, 18);
    Give<TCurio>("C", "clock_i", TRect{0, 0, 43, 55});
    ClickInPack("C");
    EXPECT_EQ(World->Pack->Ducats, 48);
}

// Shrinking: with the boots and the shoehorn, the boots clicked at the hole; the hole close up
// leads into the maze, and the boots grow the elf again there.
TEST_F(HintPagesHomeTownTest, TheBootsShrinkTheElfIntoTheHoleAndGrowItAgain) {
    ASSERT_TRUE(PageSays("HOLE", "The hole in the wall is low down by the wax museum"));
    ASSERT_TRUE(PageSays("HOLEB", "At the hole, click the boots in your pack."));
    ASSERT_TRUE(PageSays("HOLEB",
                         "click the hole to walk into the maze. (Click the boots there "
                         "to grow again.)"));
    BootsAndShoehorn();
    GoTo("MAINSTREET");
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    Walk("MAZE", "RATMAZE");
}

// The rat maze with one bag of cheese balls bought at the station, as the answer page leads:
// one ball at the entrance, one at the west end with its lever, the levers of the north-east,
// the last ball at the second of them, and the lever of the dead end with two levers, which
// shuts the rat away; out west from the north-west corner, and the boots lead into the study.
// Pause sets how many of the rat's own steps pass while the player dawdles on the way north.
class HintPagesRatMazeTest : public HintPagesHomeTownTest,
                             public ::testing::WithParamInterface<int> {};

TEST_P(HintPagesRatMazeTest, TheAnswersWayLeadsPastTheRatWithOneBagOfCheese) {
    ASSERT_TRUE(PageSays("HOLEA",
                         "never steps into the cell where you stand. Lead it away with your bag "
                         "of three cheese balls from the snack machine at Main Street or North "
                         "Terminus station: click a ball in your pack to drop it."));
    ASSERT_TRUE(PageSays("HOLEA",
                         "Drop one ball where you come in. Walk west to the end of "
                         "the bottom tunnel, drop the second ball there and pull the "
                         "lever. Walk back two steps east, to the tunnel going north"));
    ASSERT_TRUE(PageSays("HOLEA",
                         "Go north at once to the lever in the north-east corner and "
                         "pull it, then to the lever two steps south of it. Drop your "
                         "last ball there and pull that lever too"));
    ASSERT_TRUE(PageSays("HOLEA",
                         "Now hurry north, then west through the gate that has opened, "
                         "then north and east into the dead end with two levers. Its "
                         "right-hand lever shuts the rat away from the way out"));
    ASSERT_TRUE(PageSays("HOLEA",
                         "the way out, which leaves westwards from the north-west "
                         "corner."));
    ASSERT_TRUE(PageSays("HOLEC",
                         "pull four levers in this order: the one at the west end of the "
                         "bottom tunnel, the one in the north-east corner, the one two "
                         "steps south of it, and last the right-hand lever in the dead "
                         "end with two levers."));
    ASSERT_TRUE(PageSays("HOLEC",
                         "click the boots in your pack to grow back to your size, and "
                         "you will find yourself in the study."));
    // One bag from the station's snack machine, then Main Street, the hole and the boots.
    BootsAndShoehorn();
    World->Pack->SetDucats(1);
    GoTo("MAIN_STN");
    ClickBox("S1");
    ClickBox("SNACK");
    ASSERT_TRUE(World->PackHas("CHEESE"));
    Walk("DOOR", "MAINSTREET");
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    Walk("MAZE", "RATMAZE");
    TRatRoom& maze = *dynamic_cast<TRatRoom*>(World->CurrentRoom);
    auto balls = [] {
        int n = 0;
        for (TQemNode* t = World->Pack->Head; t; t = t->Next)
            n += static_cast<TIDNode*>(t)->ID == "CHEESE";
        return n;
    };
    ASSERT_EQ(balls(), 3);

    ClickInPack("CHEESE");  // where you come in
    MazeWalk(maze, "WWW");  // the end of the bottom tunnel
    ClickInPack("CHEESE");
    ClickBox("RLEVER");
    MazeWalk(maze, "EE");  // two steps back, where the tunnel goes north
    ASSERT_TRUE(Enabled(maze.Facing == East ? "LEFT" : "AHEAD"));
    MazeWalk(maze, "NNEN");  // the north-east corner
    ASSERT_TRUE(Enabled("LLEVER"));
    for (int pause = 0; pause < GetParam(); ++pause) Later(TRatRoom::kRatDelay);
    ClickBox("LLEVER");
    MazeWalk(maze, "SS");  // two steps south of it
    ClickInPack("CHEESE");
    EXPECT_EQ(balls(), 0);
    ClickBox("RLEVER");
    MazeWalk(maze, "NWWNE");  // north, west through the gate, north and east: the dead end
    ASSERT_TRUE(Enabled("LLEVER") && Enabled("RLEVER"));
    ClickBox("RLEVER");
    // However long the player takes now, the rat does not come near the way out.
    auto ratNearTheWayOut = [&maze] {
        return (maze.RatY == 0 && maze.RatX < 3) || (maze.RatY == 1 && maze.RatX < 2);
    };
    for (char d : std::string("WSWN")) {
        MazeStep(maze, int(std::string("NESW").find(d)));
        for (int wait = 0; wait < 3; ++wait) {
            Later(TRatRoom::kRatDelay);
            EXPECT_FALSE(ratNearTheWayOut()) << int(maze.RatX) << "," << int(maze.RatY);
        }
    }
    ASSERT_EQ(maze.PlayerX, 0);
    ASSERT_EQ(maze.PlayerY, 0);
    MazeStep(maze, West);
    ASSERT_EQ(game->RoomID(), "BLUR");
    ClickInPack("BOOTS");
    EXPECT_EQ(game->RoomID(), "STUDY");
}

// Straight on, and with a pause of one of the rat's own steps on the way north.
INSTANTIATE_TEST_SUITE_P(Pauses, HintPagesRatMazeTest, ::testing::Values(0, 1));

}  // namespace
