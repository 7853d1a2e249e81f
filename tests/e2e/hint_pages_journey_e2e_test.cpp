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
#include "content/journey/cabin_room.h"
#include "content/journey/mountain_room.h"
#include "content/journey/sky_room.h"
#include "content/puzzle/puzzle_room.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "content/town/rat_maze.h"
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

// ---------------------------------------------------------------- castle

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
         "Press the red button with the white arrow, right of the board at the top: each press "
         "moves a few tiles for you. Press it again until the picture is complete and a green "
         "tick shows in its place.");
    Says("TILESA", "The brown sign with the bent arrow, at the bottom right, takes you back.");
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

}  // namespace
