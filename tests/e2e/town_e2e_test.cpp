// Main Street, the theatre office, the wax museum with its chest and the rat maze, played through
// the real window on the shipped world script.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/items.h"
#include "content/puzzle/puzzle_room.h"
#include "content/town/rat_maze.h"
#include "media/xb7_image_data.h"
#include "story_fixture.h"

namespace {

class TownGameTest : public e2e::StoryGameTest {
  protected:
    // A room another area builds, where the shipped world script does not have it yet: a plain
    // room showing the street, so that a way into it can be followed.
    void EnsureRoom(const std::string& ID) {
        if (World->FindRoom(ID)) return;
        auto* room = new TRoom(ID);
        room->SetPicName("townst");
        World->AddRoom(room);
    }
    // The rat maze of the world script.
    TRatRoom& Maze() { return *dynamic_cast<TRatRoom*>(World->FindRoom("RATMAZE")); }
};

TEST_F(TownGameTest, MainStreetLeadsToEveryPlaceOfTheTown) {
    GoTo("MAINSTREET");
    Shot("town_mainstreet");
    const std::pair<const char*, const char*> doors[] = {
        {"LIBRARY", "LIBRARY"},       {"CURIO", "CURIO"},
        {"POSTOFFICE", "POSTOFFICE"}, {"OFFICE", "OFFICE"},
        {"STATION", "MAIN_STATION"},  {"MUSEUM", "MUSEUM"},
        {"HOUSE", "HOUSE"},           {"HOLE", "HOLE"},
        {"CABSTAND", "CABSTAND"},
    };
    for (const auto& [box, target] : doors) {
        auto* go = dynamic_cast<TGoBox*>(Box(box));
        ASSERT_NE(go, nullptr) << box;
        std::string to;
        go->GetTarget(to);
        EXPECT_EQ(to, target) << box;
    }
    ClickBox("MUSEUM");
    EXPECT_EQ(game->RoomID(), "MUSEUM");
    ClickBox("EXIT");
    EXPECT_EQ(game->RoomID(), "MAINSTREET");
}

TEST_F(TownGameTest, WalkingOntoMainStreetFillsTheSackAndResetsTheMaze) {
    auto* sack = Give<TSantaSack>("SANTASACK", "sack_i", TRect{0, 0, 60, 67});
    World->SetFlag(wfSackFound);
    Maze().SetGate(3, 1);
    GoTo("MAINSTREET");
    EXPECT_TRUE(sack->HasBugle);
    EXPECT_EQ(Maze().Gate(3), 2);
}

TEST_F(TownGameTest, TheManagerInvitesThePlayerToTheQuizShow) {
    GoTo("MAINSTREET");
    ClickBox("OFFICE");
    ASSERT_EQ(game->RoomID(), "OFFICE");
    EXPECT_FALSE(Enabled("SPEECH"));
    ClickBox("MANAGER");
    ASSERT_TRUE(Enabled("SPEECH"));
    const TRect balloon = Box("SPEECH")->Bounds;
    EXPECT_GT(balloon.Right - balloon.Left, 100);
    game->Ticks(40);  // the manager nods on; the balloon stays
    EXPECT_TRUE(Enabled("SPEECH"));
    Shot("town_office");
    ClickBox("SPEECH");
    EXPECT_FALSE(Enabled("SPEECH"));
    ClickBox("CURTAIN");  // through the red curtain, to the theatre of the quiz show
    ASSERT_EQ(game->RoomID(), "STUDIO");
    World->GoRoom("OFFICE");
    game->Ticks(2);
    EXPECT_FALSE(Enabled("SPEECH"));  // the balloon is hidden again on every entry
    ClickBox("DOOR");
    EXPECT_EQ(game->RoomID(), "MAINSTREET");
}

TEST_F(TownGameTest, TheFiledChestGivesUpSantasBoots) {
    GoTo("MUSEUM");
    Shot("town_museum_locked");
    ClickBox("CHEST");
    ASSERT_EQ(game->RoomID(), "CHEST");
    Shot("town_chest");
    Give<TFile>("FILE", "file_i", TRect{0, 0, 42, 47});
    ClickInPack("FILE");
    ASSERT_TRUE(World->HasFlag(wfFileMode));
    ClickBox("PADLOCK");
    EXPECT_TRUE(World->HasFlag(wfPadlockFiled));
    game->Ticks(8);
    EXPECT_EQ(World->CurrentRoom->HintNumber, 0);
    EXPECT_EQ(World->CurrentRoom->FrameSets.FindOrRaise("LOCK")->CurrentFrame, 1);
    Shot("town_chest_open");
    ClickBox("BACK");
    ASSERT_EQ(game->RoomID(), "MUSEUM");
    EXPECT_EQ(World->CurrentRoom->HintNumber, 0);
    TFrameSet* chest = World->CurrentRoom->FrameSets.FindOrRaise("BOOTS");
    EXPECT_EQ(chest->CurrentFrame, 1);

    ClickBox("WT1");
    ClickBox("WT2");
    EXPECT_FALSE(Enabled("CHEST"));
    ClickBox("WT3");
    ASSERT_TRUE(Enabled("CHEST"));
    Shot("town_museum_weights");
    ClickBox("CHEST");
    EXPECT_EQ(chest->CurrentFrame, 2);
    Shot("town_museum_open");
    ClickBox("BOOTS");
    EXPECT_TRUE(World->PackHas("BOOTS"));
    EXPECT_TRUE(World->HasFlag(wfBootsFound));
    EXPECT_EQ(chest->CurrentFrame, 3);
    ClickBox("CHALT");
    EXPECT_EQ(chest->CurrentFrame, 1);
    ClickBox("CHEST");
    EXPECT_EQ(chest->CurrentFrame, 3);
    EXPECT_FALSE(Enabled("BOOTS"));
}

TEST_F(TownGameTest, TheRatMazeIsWalkedWithLeversAndCheese) {
    // The solved puzzle in the pack shows the maze map while the player is down here.
    auto* puzzleRoom = dynamic_cast<TPuzzleRoom*>(World->FindRoom("PUZZLE"));
    ASSERT_NE(puzzleRoom, nullptr);
    puzzleRoom->InitBoard();
    Give<TPuzzle>("PUZZLE", "", TRect{0, 0, 96, 96});
    const QImage packBefore = game->Grab();
    GoTo("RATMAZE");
    EXPECT_EQ(World->CurrentRoom->HintNumber, 13);
    Shot("town_maze_entrance");
    EXPECT_EQ(Maze().PlayerX, 3);
    EXPECT_EQ(Maze().Facing, 3);
    EXPECT_FALSE(Enabled("BACK"));
    auto* puzzle = dynamic_cast<TInvThing*>(World->Pack->Find("PUZZLE"));
    ASSERT_NE(puzzle, nullptr);
    const QImage packMap = game->Grab();
    // The map took the place of the tiles.
    EXPECT_GT(PuzzlePixelsChanged(packBefore, packMap, *puzzle), 500);

    ClickBox("AHEAD");  // (2,3)
    ClickBox("AHEAD");  // (1,3)
    ClickBox("AHEAD");  // (0,3), a dead end with lever 1 on the right
    EXPECT_EQ(Maze().PlayerX, 0);
    EXPECT_EQ(World->CurrentRoom->Title.value_or(""), "End of Tunnel");
    EXPECT_EQ(game->Caption(), "End of Tunnel");
    ASSERT_TRUE(Enabled("RLEVER"));
    Shot("town_maze_lever");
    ClickBox("RLEVER");
    EXPECT_EQ(Maze().Gate(5), 1);
    EXPECT_EQ(Maze().Lever(1), 2);
    Shot("town_maze_lever_pulled");

    // A cheese ball is dropped here and picked up again.
    Give<TCheese>("CHEESE", "chsbal1", TRect{0, 0, 21, 22});
    ClickInPack("CHEESE");
    EXPECT_FALSE(World->PackHas("CHEESE"));
    EXPECT_EQ(Maze().Cell(0, 3).Cheese[0], 1);
    ASSERT_TRUE(Enabled("1CHEESE"));
    ClickBox("1CHEESE");  // and picked up again
    EXPECT_TRUE(World->PackHas("CHEESE"));
    EXPECT_FALSE(Maze().Cell(0, 3).HasCheese());
    ClickBox("BACK");  // (1,3) facing east
    EXPECT_EQ(Maze().PlayerX, 1);
    EXPECT_EQ(Maze().Facing, 1);
    Shot("town_maze_junction");

    // Back at the entrance, the way south leaves the maze.
    EnsureRoom("HOLE_CU");
    Maze().RatX = 0;
    Maze().RatY = 0;
    ClickBox("AHEAD");  // (2,3)
    ClickBox("AHEAD");  // (3,3)
    ClickBox("RIGHT");  // south: out
    EXPECT_EQ(game->RoomID(), "HOLE_CU");
}

TEST_F(TownGameTest, TheWayWestOutOfTheMazeLeadsToTheBlur) {
    EnsureRoom("BLUR");
    GoTo("RATMAZE");
    TRatRoom& maze = Maze();
    maze.PlayerX = 0;
    maze.PlayerY = 0;
    maze.Facing = 3;
    maze.UpdateHotSpots();
    World->CurrentRoom->Display(World->WorkData);
    game->Ticks(1);
    Shot("town_maze_exit");
    ClickBox("AHEAD");
    EXPECT_EQ(game->RoomID(), "BLUR");
    EXPECT_EQ(maze.PlayerX, 3);
    EXPECT_EQ(maze.PlayerY, 3);
}

// The maze as the game the story saved on its way in finds it.
using TownFromStoryGameTest = TownGameTest;
TEST_F(TownFromStoryGameTest, ALoadedGameFindsThePlayerWhereTheMazeWasSaved) {
    FromStory("play_ratmaze");
    ASSERT_EQ(game->RoomID(), "RATMAZE");
    ClickBox("AHEAD");  // (2,3)
    ClickBox("AHEAD");  // (1,3)
    World->DiskButton();
    game->Ticks(2);
    ASSERT_EQ(game->RoomID(), "DISK");
    game->ClickView(70, 270);   // Save into slot 2 (the story's game is in slot 1)
    game->ClickView(430, 280);  // Return: the maze keeps the player's place
    ASSERT_EQ(game->RoomID(), "RATMAZE");
    EXPECT_EQ(Maze().PlayerX, 1);
    EXPECT_EQ(Maze().PlayerY, 3);

    ClickBox("BACK");  // (2,3) facing east
    Maze().SetGate(1, 1);
    World->DiskButton();
    game->Ticks(2);
    game->Answers.push_back(platform::ModalResult::Yes);
    game->ClickView(195, 70);  // slot 2: load
    game->ClickView(430, 280);
    ASSERT_EQ(game->RoomID(), "RATMAZE");
    EXPECT_EQ(Maze().PlayerX, 1);
    EXPECT_EQ(Maze().PlayerY, 3);
    EXPECT_EQ(Maze().Facing, 3);
    EXPECT_EQ(Maze().Gate(1), 2);
    EXPECT_TRUE(Enabled("AHEAD"));
    EXPECT_TRUE(Enabled("BACK"));
}

TEST_F(TownGameTest, BackOnMainStreetFromTheLoadSaveRoomTheMazeStartsAfresh) {
    GoTo("MAINSTREET");
    Maze().SetGate(4, 2);
    Maze().Cell(0, 0).Cheese[2] = 1;
    World->DiskButton();
    game->Ticks(2);
    ASSERT_EQ(game->RoomID(), "DISK");
    game->ClickView(430, 280);  // Return
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    EXPECT_EQ(Maze().Gate(4), 1);
    EXPECT_FALSE(Maze().Cell(0, 0).HasCheese());
}

TEST_F(TownGameTest, TheRatIsSeenInTheTunnelAheadAndBlocksIt) {
    GoTo("RATMAZE");
    TRatRoom& maze = Maze();
    maze.SetGate(5, 1);
    maze.PlayerX = 2;
    maze.PlayerY = 3;
    maze.Facing = 0;
    maze.UpdateHotSpots();
    const TPoint body{213 + 72, 89 + 78};  // the middle of the rat's body when it stands ahead
    const uint8_t ratGrey = 9;
    maze.RatX = 1;
    maze.Display(World->WorkData);
    EXPECT_NE(World->WorkData->GetPixel(body), ratGrey);
    maze.RatX = 2;
    maze.Display(World->WorkData);
    game->Ticks(1);
    EXPECT_EQ(World->WorkData->GetPixel(body), ratGrey);
    Shot("town_maze_rat_ahead");
    ClickBox("AHEAD");
    EXPECT_EQ(maze.PlayerY, 3);
    EXPECT_EQ(World->MessageText, "Your way is blocked by a rat!");
}

}  // namespace
