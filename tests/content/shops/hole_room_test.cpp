/*
 * Tests the rat hole and its close-up, both THoleRoom, acting on the rat maze room. Entering the
 * close-up gives hint 18, a rat at cell (3, 3) blocks the MAZE box, and each DELAY moves the rat
 * and restarts timer 12 at 50.
 */
#include "content/shops/hole_room.h"

#include "content/town/rat_maze.h"
#include "shops_fixture.h"

namespace {

class HoleRoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        maze = AddRoom<TRatRoom>("RATMAZE");
        maze->Reset();
        hole = AddRoom<THoleRoom>("HOLE");
        hole->HintNumber = 18;
        closeUp = AddRoom<THoleRoom>("HOLE_CU");
        AddBox(closeUp, "MAZE");
    }

    TRatRoom* maze = nullptr;
    THoleRoom* hole = nullptr;
    THoleRoom* closeUp = nullptr;
};

TEST_F(HoleRoomTest, TheHoleDrawsThePuzzleItemAndItsHintIsFree) {
    EXPECT_TRUE(hole->HasFlag(rfPuzzleInPack));
    closeUp->Enter("HOLE");
    // Entering the close-up marks hint 18 as given, so HintText returns its text even with
    // SpecialHintsUsed at 3.
    EXPECT_TRUE(world->HintsGiven & (1u << 18));
    world->SpecialHintsUsed = 3;
    std::string text;
    world->HintText(18, text);
    EXPECT_EQ(text, LoadStr(1468));
}

TEST_F(HoleRoomTest, TheRatAtTheEntranceBlocksTheWay) {
    closeUp->Enter("HOLE");
    maze->RatX = 3;
    maze->RatY = 3;
    closeUp->RunScript("MAZE", "MAZE");
    const std::string blocked =
        "The way ahead seems to be blocked by something... something large and furry!";
    EXPECT_EQ(Said(), blocked);
    closeUp->RunScript("", "DELAY");  // the rat stays at the entrance
    EXPECT_EQ(Said(), blocked);
    // Cheese in the next cell, (2, 3), draws the rat off the entrance on the next tick.
    maze->Cell(2, 3).Cheese[0] = 1;
    closeUp->RunScript("", "DELAY");  // it leaves for the cheese: the way in is free
    EXPECT_FALSE(RatAt(maze, 3, 3));
    EXPECT_EQ(Said(), "");
}

TEST_F(HoleRoomTest, TheRatGoesOnMovingWhileThePlayerWaits) {
    closeUp->Enter("HOLE");
    // Timer 12 starts at 50 and is set back to 50 after each DELAY.
    EXPECT_EQ(closeUp->TimerRemaining(12), 50);
    maze->Cell(maze->RatX, maze->RatY).Cheese[0] = 1;
    closeUp->RunScript("", "DELAY");
    EXPECT_FALSE(maze->Cell(maze->RatX, maze->RatY).HasCheese());  // the rat ate it
    EXPECT_EQ(closeUp->TimerRemaining(12), 50);
}

}  // namespace
