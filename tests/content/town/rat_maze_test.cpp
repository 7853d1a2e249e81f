#include "content/town/rat_maze.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content_fixture.h"
#include "content/items.h"
#include "core/exceptions.h"
#include "core/util.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

enum { North, East, South, West };

class RatMazeTest : public contenttest::OwnedRoomTest<TRatRoom> {
  protected:
    void BeforeWorld() override {
        RegisterItemClasses();
        RegisterRatMazeClasses();
        platform::SetRandSeed(77);
    }
    void SetUp() override {
        ContentWorldTest::SetUp();
        room = MakeRoom();
    }
    static std::unique_ptr<TRatRoom> MakeRoom() {
        auto r = std::make_unique<TRatRoom>("RATMAZE");
        for (const char* id : {"BACK", "LEFT", "AHEAD", "RIGHT"}) {
            auto* box = new TRoomScriptBox(id, TRect{0, 0, 10, 10});
            box->SetScriptName("GO");
            r->HitBoxes.Add(box);
        }
        for (const char* id : {"LLEVER", "RLEVER"}) r->HitBoxes.Add(new TRoomScriptBox(id, {}));
        for (const char* id : {"1CHEESE", "2CHEESE", "3CHEESE"})
            r->HitBoxes.Add(new TRoomScriptBox(id, TRect{196, 260, 217, 282}));
        return r;
    }
    bool Enabled(const char* ID) { return !room->FindHitBox(ID)->Disabled; }
    void Place(int X, int Y, int Facing) {
        room->PlayerX = uint8_t(X);
        room->PlayerY = uint8_t(Y);
        room->Facing = uint8_t(Facing);
        room->UpdateHotSpots();
    }
    void OpenAllGates() {
        for (int g = 1; g <= 6; ++g) room->SetGate(g, 1);
    }
    void Go(const char* Box) { room->RunScript("GO", Box); }
    std::string Title() { return room->Title.value_or(""); }
};

TEST_F(RatMazeTest, TypeWordMakesTheMazeWithItsSheetAndMapFlag) {
    const TRoomFactory* factory = FindRoomType("RAT");
    ASSERT_NE(factory, nullptr);
    auto made = (*factory)("ratmaze");
    auto* maze = dynamic_cast<TRatRoom*>(made.get());
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(maze->ID, "RATMAZE");
    EXPECT_EQ(maze->GfxName, "rat_gfx");
    EXPECT_TRUE(maze->HasFlag(rfPuzzleInPack));
}

TEST_F(RatMazeTest, ResetLaysOutWallsGatesLeversAndTheRat) {
    // Walls (bit per direction N E S W) of every cell, row by row.
    const char* walls[4][4] = {{"NE", "NW", "NES", "NEW"},
                               {"W", "", "N", "E"},
                               {"SW", "ES", "EW", "ESW"},
                               {"NSW", "NS", "S", "NE"}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int d = 0; d < 4; ++d) {
                const bool wall = std::string(walls[y][x]).find("NESW"[d]) != std::string::npos;
                EXPECT_EQ(room->Cell(x, y).Sides[2 * d], wall ? 0 : 1) << x << y << d;
            }
    const uint8_t gates[7] = {0, 2, 2, 2, 1, 2, 1};
    for (int g = 1; g <= 6; ++g) EXPECT_EQ(room->Gate(g), gates[g]) << g;
    EXPECT_EQ(room->Cell(1, 1).Sides[2 * West + 1], 2);  // gate 1 on both sides
    EXPECT_EQ(room->Cell(0, 1).Sides[2 * East + 1], 2);
    for (int l = 1; l <= 5; ++l) EXPECT_EQ(room->Lever(l), 1) << l;
    EXPECT_EQ(room->Cell(2, 0).LeftLever, 1);
    EXPECT_EQ(room->Cell(2, 0).RightLever, 1);
    EXPECT_TRUE(RatAt(room.get(), 2, 2));
    EXPECT_FALSE(RatAt(room.get(), 3, 3));
}

TEST_F(RatMazeTest, EnteringFromTheHoleStandsAtTheEntranceFacingWest) {
    room->PlayerX = room->PlayerY = 0;
    room->GfxName.clear();  // no picture library here
    room->Enter("HOLE");
    EXPECT_EQ(room->PlayerX, 3);
    EXPECT_EQ(room->PlayerY, 3);
    EXPECT_EQ(room->Facing, West);
    EXPECT_TRUE(Enabled("AHEAD"));   // west to (2,3)
    EXPECT_FALSE(Enabled("BACK"));   // east: wall
    EXPECT_TRUE(Enabled("LEFT"));    // south: the way out
    EXPECT_FALSE(Enabled("RIGHT"));  // north: wall
    EXPECT_FALSE(Enabled("LLEVER"));
    EXPECT_EQ(Title(), "Tunnel Junction");
    EXPECT_EQ(room->TimerRemaining(12), 150);
    EXPECT_EQ(room->TimerRemaining(10), 10);

    Go("AHEAD");
    EXPECT_EQ(room->PlayerX, 2);
    EXPECT_EQ(room->PlayerY, 3);
    EXPECT_EQ(room->Facing, West);
}

TEST_F(RatMazeTest, EnteringBackFromTheLoadSaveRoomKeepsThePlace) {
    Place(1, 2, North);
    world->SetFlag(wfFromUtilityRoom);
    room->GfxName.clear();
    room->Enter("DISK");
    EXPECT_EQ(room->PlayerX, 1);
    EXPECT_EQ(room->PlayerY, 2);
    EXPECT_EQ(room->Facing, North);
}

TEST_F(RatMazeTest, RatInTheWayBlocksTheStep) {
    Place(2, 3, North);  // the rat waits at (2,2), behind closed gate 5
    room->SetGate(5, 1);
    room->UpdateHotSpots();
    ASSERT_TRUE(Enabled("AHEAD"));
    Go("AHEAD");
    EXPECT_EQ(world->MessageText, "Your way is blocked by a rat!");
    EXPECT_EQ(room->PlayerX, 2);
    EXPECT_EQ(room->PlayerY, 3);
    EXPECT_EQ(room->Facing, North);
    EXPECT_TRUE(RatAt(room.get(), 2, 2));
    room->RunScript("", "DELAY");  // the rat stays: the way is still blocked
    EXPECT_EQ(Said(), "Your way is blocked by a rat!");
    room->Cell(2, 1).Cheese[0] = 1;
    room->RunScript("", "DELAY");  // the rat goes for the cheese: the way is free
    EXPECT_TRUE(RatAt(room.get(), 2, 1));
    EXPECT_EQ(Said(), "");
}

TEST_F(RatMazeTest, LeverCellsAreEndsOfTunnelAndTheHoledCellWarns) {
    Place(3, 1, North);
    Go("AHEAD");
    EXPECT_EQ(room->PlayerY, 0);
    EXPECT_EQ(Title(), "End of Tunnel");
    EXPECT_TRUE(Enabled("LLEVER"));
    EXPECT_FALSE(Enabled("RLEVER"));
    EXPECT_EQ(world->MessageText,
              "The floor here is pitted with deep holes, but you can stand safely if you are "
              "careful.");
    EXPECT_TRUE(Enabled("BACK"));
    EXPECT_FALSE(Enabled("AHEAD"));
    Go("BACK");  // off the pitted floor: its warning goes
    EXPECT_EQ(room->PlayerY, 1);
    EXPECT_EQ(Said(), "");
    world->Say("Something else");
    Go("AHEAD");  // another message stays
    EXPECT_EQ(room->PlayerY, 2);
    EXPECT_EQ(Said(), "Something else");
}

TEST_F(RatMazeTest, LeversSwitchTheirGates) {
    struct Pull {
        int X, Y;
        const char* Box;
        int Gate;
        uint8_t Before, After;
    };
    const Pull pulls[] = {
        {0, 3, "RLEVER", 5, 2, 1},  // lever 1
        {2, 0, "LLEVER", 2, 2, 1},  // lever 4
        {2, 0, "RLEVER", 1, 2, 1},  // lever 5 opens gate 1 ...
        {2, 0, "RLEVER", 4, 1, 2},  // ... and closes gate 4
    };
    for (const Pull& p : pulls) {
        room->Reset();
        Place(p.X, p.Y, North);
        EXPECT_EQ(room->Gate(p.Gate), p.Before) << p.Box << p.Gate;
        room->RunScript("LEVER", p.Box);
        EXPECT_EQ(room->Gate(p.Gate), p.After) << p.Box << p.Gate;
        room->RunScript("LEVER", p.Box);
        EXPECT_EQ(room->Gate(p.Gate), p.Before) << p.Box << p.Gate;
    }
}

TEST_F(RatMazeTest, GateThreeOpensOnlyWhenNoLeverBlocksIt) {
    Place(3, 2, South);
    room->RunScript("LEVER", "RLEVER");  // lever 3, while lever 2 still blocks
    EXPECT_EQ(room->Lever(3), 2);
    EXPECT_EQ(room->Gate(3), 2);
    EXPECT_EQ(room->Gate(6), 1);
    EXPECT_TRUE(RatAt(room.get(), 2, 2));  // no change: the rat does not move
    EXPECT_EQ(room->TimerRemaining(12), -1);

    Place(3, 0, North);
    room->RunScript("LEVER", "LLEVER");  // lever 2: now nothing blocks
    EXPECT_EQ(room->Gate(3), 1);
    EXPECT_EQ(room->Gate(6), 2);
    EXPECT_EQ(room->Cell(2, 1).Sides[2 * West + 1], 1);
    EXPECT_EQ(room->TimerRemaining(12), 150);

    Place(2, 0, North);
    room->RunScript("LEVER", "RLEVER");  // lever 5 at 2 blocks again
    EXPECT_EQ(room->Gate(3), 2);
    EXPECT_EQ(room->Gate(6), 1);
}

TEST_F(RatMazeTest, RatFollowsTheCheeseAndEatsIt) {
    Place(0, 0, South);
    room->Cell(3, 0).Cheese[1] = 1;
    const int path[][2] = {{2, 1}, {3, 1}, {3, 0}};
    for (const auto& step : path) {
        MoveRat(room.get());
        EXPECT_TRUE(RatAt(room.get(), step[0], step[1])) << step[0] << step[1];
    }
    world->Say("");
    MoveRat(room.get());
    EXPECT_TRUE(RatAt(room.get(), 3, 0));
    EXPECT_FALSE(room->Cell(3, 0).HasCheese());
    EXPECT_EQ(world->MessageText, "You hear chomping sounds from somewhere nearby.");
}

TEST_F(RatMazeTest, ShortestPathPrefersNorthEastSouthWestAndAvoidsThePlayer) {
    OpenAllGates();
    room->RatX = 1;
    room->RatY = 1;
    Place(3, 3, West);
    EXPECT_EQ(room->FindPath(0, 2), South);  // south-west and west-south are both two steps
    Place(1, 2, West);
    EXPECT_EQ(room->FindPath(0, 2), West);
    Place(0, 1, West);
    room->SetGate(2, 2);
    room->SetGate(4, 2);
    EXPECT_EQ(room->FindPath(0, 2), -1);  // the player and the gates shut it off
}

TEST_F(RatMazeTest, CheeseInThePlayersCellIsPassedOverForTheNextTarget) {
    OpenAllGates();
    room->RatX = 1;
    room->RatY = 1;
    Place(0, 1, South);
    room->Cell(0, 1).Cheese[0] = 1;  // first in the scan, unreachable
    room->Cell(2, 1).Cheese[0] = 1;
    MoveRat(room.get());
    EXPECT_TRUE(RatAt(room.get(), 2, 1));
}

TEST_F(RatMazeTest, WithoutCheeseTheRatPatrolsNearThePlayer) {
    room->SetGate(5, 1);  // lever 1 pulled: the rat can leave its corner southwards
    Place(3, 3, West);    // patrol targets 11 (2,2), ...: the rat is at 11 and stays
    MoveRat(room.get());
    EXPECT_TRUE(RatAt(room.get(), 2, 2));
    Place(2, 1, South);  // targets 6 (1,1): gate 3 shut; 8 (3,1): only past the player
    MoveRat(room.get());
    EXPECT_TRUE(RatAt(room.get(), 2, 3));  // 15 (2,3)
}

TEST_F(RatMazeTest, DroppingCheeseFillsTheFirstEmptySlot) {
    Place(2, 3, West);
    for (int n = 1; n <= 4; ++n) room->RunScript("DROP_CHEESE", "");
    EXPECT_EQ(room->Cell(2, 3).Cheese[0], 1);
    EXPECT_EQ(room->Cell(2, 3).Cheese[2], 1);
    EXPECT_TRUE(Enabled("1CHEESE"));
    EXPECT_TRUE(Enabled("3CHEESE"));

    Place(3, 0, South);
    room->RunScript("DROP_CHEESE", "");
    EXPECT_FALSE(room->Cell(3, 0).HasCheese());
    EXPECT_EQ(world->MessageText,
              "You drop a cheese-ball, but it immediately vanishes through a hole in the floor.");
}

TEST_F(RatMazeTest, ABallDroppedWhereEverySlotIsFullStaysInThePack) {
    if (!world->Pack) world->Pack = std::make_unique<TPack>();
    world->CurrentRoom = room.get();
    Place(2, 3, West);
    for (uint8_t& slot : room->Cell(2, 3).Cheese) slot = 1;
    auto* ball = new TCheese("", "CHEESE", "chsbal1", TRect{0, 0, 21, 22});
    ball->Click();  // taken
    ball->Click();  // dropped here
    ASSERT_TRUE(world->PackHas("CHEESE"));
    EXPECT_EQ(Said(), LoadStr(1780));  // "There is no room here for another cheese ball."
    room->Cell(2, 3).Cheese[2] = 0;
    ball->Click();
    EXPECT_FALSE(world->PackHas("CHEESE"));
    EXPECT_EQ(room->Cell(2, 3).Cheese[2], 1);
}

TEST_F(RatMazeTest, PickingCheeseUpEmptiesTheSlotAndMakesACheeseBall) {
    Place(2, 3, West);
    room->Cell(2, 3).Cheese[1] = 1;
    room->UpdateHotSpots();
    EXPECT_TRUE(Enabled("2CHEESE"));
    room->RunScript("CHEESE", "2CHEESE");
    EXPECT_FALSE(room->Cell(2, 3).HasCheese());
    EXPECT_FALSE(Enabled("2CHEESE"));
    TQemNode* taken = world->Pack ? world->Pack->Find("CHEESE") : world->SetAsideList.Next(nullptr);
    auto* ball = dynamic_cast<TCheese*>(taken);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->ID, "CHEESE");
    EXPECT_EQ(ball->PicName.value_or(""), "chsbal1");
}

TEST_F(RatMazeTest, ResetMazeClearsCheeseAndGatesButKeepsThePlayer) {
    Place(1, 2, East);
    OpenAllGates();
    room->Cell(1, 2).Cheese[0] = 1;
    room->RatX = 0;
    room->RatBlink = true;
    ResetMaze(room.get());
    EXPECT_FALSE(room->Cell(1, 2).HasCheese());
    EXPECT_EQ(room->Gate(1), 2);
    EXPECT_TRUE(RatAt(room.get(), 2, 2));
    EXPECT_FALSE(room->RatBlink);
    EXPECT_EQ(room->PlayerX, 1);
    EXPECT_EQ(room->Facing, East);
}

TEST_F(RatMazeTest, OtherRoomsRefuseANonMazeRoom) {
    TRoom plain("HALL");
    EXPECT_THROW(ResetMaze(&plain), AdvException);
    EXPECT_THROW(RatAt(nullptr, 3, 3), AdvException);
    EXPECT_THROW(MoveRat(nullptr), AdvException);
}

TEST_F(RatMazeTest, SavedStateHoldsCellsPlayerRatAndFacing) {
    Place(1, 2, East);
    room->Cell(3, 0).LeftLever = 2;  // levers 2 and 3 pulled: gate 3 opens
    room->Cell(3, 2).RightLever = 2;
    room->ApplyLever(3);
    room->Cell(0, 2).Cheese[2] = 1;
    room->RatX = 0;
    room->RatY = 3;
    room->RatPose = 1;
    platform::MemoryStream s;
    room->SaveState(s);
    auto back = MakeRoom();
    s.Seek(0, platform::SeekOrigin::Begin);
    back->LoadState(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(back->Gate(3), 1);
    EXPECT_EQ(back->Cell(0, 2).Cheese[2], 1);
    EXPECT_EQ(back->PlayerX, 1);
    EXPECT_EQ(back->PlayerY, 2);
    EXPECT_EQ(back->RatX, 0);
    EXPECT_EQ(back->RatY, 3);
    EXPECT_EQ(back->Facing, East);
    EXPECT_EQ(back->RatPose, 0);  // the animation is not saved
    // The maze's own part: 208 bytes of cells, then five bytes, after the room's part.
    platform::MemoryStream plainRoom;
    back->TRoom::SaveState(plainRoom);
    EXPECT_EQ(s.Size() - plainRoom.Size(), 208 + 5);
}

// The two north-east levers shut the gate of the west dead end: with the rat held there long
// enough (three balls in each cell of the bottom tunnel, more than a player's one bag), a wait at
// the entrance until the rat has gone west and a walk straight on to both levers shut it in, and
// it never reaches the way out again.
TEST_F(RatMazeTest, TheNorthEastLeversShutARatEatingInTheWestDeadEndIn) {
    Place(3, 3, West);
    // A step in an absolute direction, through the box that faces it.
    auto step = [&](int Dir) {
        const int x = room->PlayerX, y = room->PlayerY;
        const char* boxes[] = {"BACK", "LEFT", "AHEAD", "RIGHT"};
        const char* box = boxes[(Dir - room->Facing + 6) % 4];
        ASSERT_TRUE(Enabled(box)) << x << "," << y << " to " << Dir;
        Go(box);
        ASSERT_NE(std::make_pair(int(room->PlayerX), int(room->PlayerY)), std::make_pair(x, y))
            << "the rat blocks " << x << "," << y << " to " << Dir;
    };
    auto drop3 = [&] {
        for (int n = 0; n < 3; ++n) room->RunScript("DROP_CHEESE", "");
    };
    for (int i = 0; i < 3; ++i) step(West);
    room->RunScript("LEVER", "RLEVER");  // lever 1 opens the gate to the rat
    drop3();
    step(East);
    drop3();
    step(East);
    drop3();
    step(East);
    for (int tick = 0; tick < 20 && !(room->RatY == 3 && room->RatX < 2); ++tick)
        MoveRat(room.get());  // the rat's own clock while the player waits
    ASSERT_TRUE(room->RatY == 3 && room->RatX < 2);

    for (int dir : {West, North, North, East, North}) step(dir);
    room->RunScript("LEVER", "LLEVER");  // lever 2
    for (int dir : {South, South}) step(dir);
    room->RunScript("LEVER", "RLEVER");  // lever 3
    EXPECT_TRUE(RatAt(room.get(), 0, 3));
    EXPECT_EQ(room->Gate(6), 2);

    for (int dir : {North, West, West, North, East}) step(dir);
    room->RunScript("LEVER", "RLEVER");  // lever 5
    // The closed gates 3 and 4 keep the rat from the way out, however long the player waits.
    auto ratOnTheWayOut = [&] {
        return (room->RatY == 0 && room->RatX < 3) || (room->RatY == 1 && room->RatX < 2);
    };
    for (int dir : {West, South, West, North}) {
        step(dir);
        for (int tick = 0; tick < 5; ++tick) {
            MoveRat(room.get());
            EXPECT_FALSE(ratOnTheWayOut()) << int(room->RatX) << "," << int(room->RatY);
        }
    }
    EXPECT_EQ(room->PlayerX, 0);
    EXPECT_EQ(room->PlayerY, 0);
}

}  // namespace
